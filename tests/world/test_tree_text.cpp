// The quad-tree builder and the Lua-table text: quadrants, containment, leaves, the
// loose ranges, ending for any minimum length; the golden text of a small tree, the text
// read back by Lua rebuilding the same tree, and names that must not escape their quotes.

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <limits>

#include "tests/world/streaming_fixture.h"

namespace worldtest {
namespace {

using world::SceneObjectInfo;

SceneObjectInfo Object(const std::string& name, float x, float z, float extents) {
  SceneObjectInfo o;
  o.center = {x, 0, z};
  o.extents = extents;
  o.serializeInfo = std::make_shared<SceneObjectSerializeInfo>();
  o.serializeInfo->name = name;
  return o;
}

std::vector<std::string> Names(const TreeNode& cell) {
  std::vector<std::string> out;
  for (auto& i : cell.serializeInfo) out.push_back(i->name);
  return out;
}

int Depth(const TreeNode* cell) {
  if (!cell) return 0;
  int d = 0;
  for (const TreeNode* c : {cell->leftUp.get(), cell->leftDown.get(), cell->rightUp.get(), cell->rightDown.get()})
    d = std::max(d, Depth(c));
  return d + 1;
}

size_t RecordCount(const TreeNode* cell) {
  if (!cell) return 0;
  size_t n = cell->serializeInfo.size();
  for (const TreeNode* c : {cell->leftUp.get(), cell->leftDown.get(), cell->rightUp.get(), cell->rightDown.get()})
    n += RecordCount(c);
  return n;
}

// ---- builder ----

TEST(GenTree, ObjectsGoDownIntoLooseQuadrantsUntilTheMinimumLength) {
  Z5QuadTree tree;
  // A: into leftUp and further; B: on the x line, so rightDown; E: too big for any quadrant.
  tree.GenTree({Object("A", -5, -5, 0.5f), Object("B", 0, 3, 1), Object("E", 1, -1, 9)}, {0, 0, 0}, 16, 4);
  const TreeNode& root = *tree.root;
  EXPECT_EQ(root.range, 16);
  EXPECT_THAT(Names(root), ::testing::ElementsAre("E"));
  ASSERT_TRUE(root.leftUp && root.rightDown);
  EXPECT_FALSE(root.leftDown || root.rightUp);
  EXPECT_EQ(root.leftUp->range, 16);  // a child's range is its parent's length
  EXPECT_EQ(root.leftUp->center.x, -8);
  EXPECT_EQ(root.leftUp->center.z, -8);
  EXPECT_TRUE(root.leftUp->serializeInfo.empty());
  ASSERT_TRUE(root.leftUp->rightDown);
  const TreeNode& a = *root.leftUp->rightDown;
  EXPECT_EQ(a.range, 8);
  EXPECT_EQ(a.center.x, -4);
  EXPECT_THAT(Names(a), ::testing::ElementsAre("A"));
  EXPECT_EQ(Depth(&a), 1);  // length 4 is the minimum: a leaf
  ASSERT_TRUE(root.rightDown->leftUp);
  EXPECT_EQ(root.rightDown->center.x, 8);
  EXPECT_EQ(root.rightDown->leftUp->center.z, 4);
  EXPECT_THAT(Names(*root.rightDown->leftUp), ::testing::ElementsAre("B"));
}

TEST(GenTree, CentreLinesPickRightDown) {
  for (auto [x, z] : {std::pair{0.0f, 0.0f}, {0.0f, -5.0f}, {-5.0f, 0.0f}, {3.0f, 0.0f}}) {
    Z5QuadTree tree;
    tree.GenTree({Object("o", x, z, 0.1f)}, {0, 0, 0}, 16, 8);
    EXPECT_TRUE(tree.root->rightDown) << x << "," << z;
    EXPECT_FALSE(tree.root->leftUp || tree.root->leftDown || tree.root->rightUp) << x << "," << z;
  }
}

TEST(GenTree, ALeafKeepsEverythingObjectsKeptFirstThenQuadrantOrder) {
  Z5QuadTree tree;
  tree.GenTree({Object("rd", 2, 2, 0.1f), Object("big", 1, -1, 9), Object("lu", -2, -2, 0.1f), Object("ld", -2, 2, 0.1f)},
               {0, 0, 0}, 16, 16);
  EXPECT_THAT(Names(*tree.root), ::testing::ElementsAre("big", "lu", "ld", "rd"));
  EXPECT_EQ(Depth(tree.root.get()), 1);
}

TEST(GenTree, LargeObjectsNotStrictlyInsideStay) {
  Z5QuadTree tree;
  // extents 8 = L / 2, its square reaching the quadrant cover's inner edge (x - 8 = -8).
  tree.GenTree({Object("edge", 0, -1, 8), Object("inside", 6, -6, 8)}, {0, 0, 0}, 16, 2);
  EXPECT_THAT(Names(*tree.root), ::testing::ElementsAre("edge"));
  ASSERT_TRUE(tree.root->rightUp);
  EXPECT_EQ(RecordCount(tree.root->rightUp.get()), 1u);
}

TEST(GenTree, EndsForAnyMinimumLength) {
  const int mins[] = {0, -1, -100, INT_MIN};
  const int totals[] = {0, 1, 7, -10, 1 << 20, INT_MAX};
  for (int minLength : mins)
    for (int total : totals) {
      Z5QuadTree tree;
      std::vector<SceneObjectInfo> list = {Object("point", 3, 3, 0), Object("negative", -3, 2, -1),
                                           Object("far", 1e6f, -1e6f, 0.5f)};
      tree.GenTree(list, {0, 0, 0}, total, minLength);
      EXPECT_EQ(RecordCount(tree.root.get()), 3u) << total << " " << minLength;
      EXPECT_LE(Depth(tree.root.get()), 34) << total << " " << minLength;
      EXPECT_EQ(tree.root->range, static_cast<float>(total));
    }
}

TEST(GenTree, AnEmptyListGivesARootAlone) {
  Z5QuadTree tree;
  tree.GenTree({}, {1, 2, 3}, 64, 8);
  ASSERT_TRUE(tree.root);
  EXPECT_EQ(Depth(tree.root.get()), 1);
  EXPECT_EQ(tree.root->center.y, 2);
}

// ---- text ----

std::shared_ptr<Z5QuadTree> SmallTree() {
  auto tree = Z5QuadTree::CreateTree({0, 0, 0}, 16);
  tree->AddNodeSceneObjectInfo(tree->root, "world/rock.prefab", "WorldRoot", {1.5f, 0, -2}, {0, 90, 0}, {1, 1, 1}, "",
                               "rock");
  auto lu = tree->AddNode(tree->root, "leftUp", {-8, 0, -8}, 16, {});
  auto rd = tree->AddNode(lu, "rightDown", {-4, 0, -4}, 8, {});
  auto house = tree->AddNodeSceneObjectInfo(rd, "world/house.prefab", "WorldRoot/Town", {-4.25f, 0.1f, -3},
                                            {0, -45, 0}, {2, 2, 2}, "Water", "house");
  house->AddLightmapInfo("walls", 2, {0.5f, 0.25f, 0.125f, 0});
  house->AddLightmapInfo("", 0, {1, 1, 0, 0});
  house->AddChildLayerInfo("Water");
  house->AddChildLayerInfo("UI");
  return tree;
}

TEST(ToLua, GoldenTextOfASmallTree) {
  const std::string want =
      "root =\n"
      "{\n"
      "\tcenter ={0,0,0},\n"
      "\trange=16,\n"
      "\tgameObjects = {\n"
      "\t[1]={\n"
      "\t\tprefabPath =\"world/rock.prefab\",\n"
      "\t\tparentPath =\"WorldRoot\",\n"
      "\t\tlocalPosition ={1.5,0,-2},\n"
      "\t\tlocalRotation ={0,90,0},\n"
      "\t\tlocalScale ={1,1,1},\n"
      "\t\tlayer =\"\",\n"
      "\t\tname =\"rock\",\n"
      "\t\tlightmapInfo ={\n"
      "\t\t},\n"
      "\t\tchildLayer ={\n"
      "\t\t},\n"
      "\t},\n"
      "\t},\n"
      "\tleftUp= {\n"
      "\t\tcenter ={-8,0,-8},\n"
      "\t\trange=16,\n"
      "\t\trightDown= {\n"
      "\t\t\tcenter ={-4,0,-4},\n"
      "\t\t\trange=8,\n"
      "\t\t\tgameObjects = {\n"
      "\t\t\t[1]={\n"
      "\t\t\t\tprefabPath =\"world/house.prefab\",\n"
      "\t\t\t\tparentPath =\"WorldRoot/Town\",\n"
      "\t\t\t\tlocalPosition ={-4.25,0.1,-3},\n"
      "\t\t\t\tlocalRotation ={0,-45,0},\n"
      "\t\t\t\tlocalScale ={2,2,2},\n"
      "\t\t\t\tlayer =\"Water\",\n"
      "\t\t\t\tname =\"house\",\n"
      "\t\t\t\tlightmapInfo ={\n"
      "\t\t\t\t\t[0] = {\n"
      "\t\t\t\t\t\tname = 'walls',\n"
      "\t\t\t\t\t\tlightmapIndex = 2,\n"
      "\t\t\t\t\t\tlightmapScaleOffset = {0.5,0.25,0.125,0},\n"
      "\t\t\t\t\t},\n"
      "\t\t\t\t\t[1] = {\n"
      "\t\t\t\t\t\tname = '',\n"
      "\t\t\t\t\t\tlightmapIndex = 0,\n"
      "\t\t\t\t\t\tlightmapScaleOffset = {1,1,0,0},\n"
      "\t\t\t\t\t},\n"
      "\t\t\t\t},\n"
      "\t\t\t\tchildLayer ={\n"
      "\t\t\t\t\t[0] =\"Water\",\n"
      "\t\t\t\t\t[1] =\"UI\",\n"
      "\t\t\t\t},\n"
      "\t\t\t},\n"
      "\t\t\t},\n"
      "\t\t},\n"
      "\t},\n"
      "}\n";
  EXPECT_EQ(SmallTree()->ToLua(), want);
}

TEST(ToLua, EmptyTreeCellWithoutRecordsAndPrintNodeAtADepth) {
  EXPECT_EQ(Z5QuadTree().ToLua(), "");
  auto tree = Z5QuadTree::CreateTree({0.1f, -2.5f, 1e7f}, 3);
  EXPECT_EQ(tree->ToLua(), "root =\n{\n\tcenter ={0.1,-2.5,1E+07},\n\trange=3,\n}\n");
  std::string text = "x";
  tree->printNode(tree->root.get(), 3, text);
  EXPECT_EQ(text, "x\t\t\tcenter ={0.1,-2.5,1E+07},\n\t\t\trange=3,\n");
  tree->printNode(nullptr, 1, text);
  EXPECT_EQ(text, "x\t\t\tcenter ={0.1,-2.5,1E+07},\n\t\t\trange=3,\n");
}

TEST(ToLua, QuotesEscapeOnlyWhatTheirQuoteNeeds) {
  EXPECT_EQ(Z5QuadTree::Quote("plain name/with spaces, 'apostrophes' and \xe4\xb8\xad", '"'),
            "\"plain name/with spaces, 'apostrophes' and \xe4\xb8\xad\"");
  EXPECT_EQ(Z5QuadTree::Quote("say \"hi\"", '"'), "\"say \\\"hi\\\"\"");
  EXPECT_EQ(Z5QuadTree::Quote("it's", '\''), "'it\\'s'");
  EXPECT_EQ(Z5QuadTree::Quote("a\\b\nc\rd\te", '"'), "\"a\\\\b\\nc\\rd\\te\"");
  EXPECT_EQ(Z5QuadTree::Quote(std::string("n\0" "1\x01\x7f", 5), '"'), "\"n\\0001\\001\\127\"");
  EXPECT_EQ(Z5QuadTree::Number(std::numeric_limits<float>::quiet_NaN()), "(0/0)");
  EXPECT_EQ(Z5QuadTree::Number(std::numeric_limits<float>::infinity()), "(1/0)");
  EXPECT_EQ(Z5QuadTree::Number(-std::numeric_limits<float>::infinity()), "(-1/0)");
  EXPECT_EQ(Z5QuadTree::Number(123456789.0f), "1.234568E+08");
}

TEST(ToLua, ACellLinkedTwiceIsWrittenOnceAndDeepTreesAreCut) {
  auto tree = Z5QuadTree::CreateTree({0, 0, 0}, 8);
  tree->root->leftUp = tree->root;
  const std::string text = tree->ToLua();
  EXPECT_EQ(text, "root =\n{\n\tcenter ={0,0,0},\n\trange=8,\n}\n");
  tree->root->leftUp.reset();

  engine::LogCapture log;
  std::shared_ptr<TreeNode> cell = tree->root;
  for (int i = 0; i < 300; ++i) cell = tree->AddNode(cell, "rightDown", {0, 0, 0}, 1, {});
  const std::string deep = tree->ToLua();
  const int cells = Z5QuadTree::kMaxTextDepth;  // the root and the cells under it up to the limit
  EXPECT_EQ(static_cast<int>(std::count(deep.begin(), deep.end(), '\n')), 3 + 2 * cells + 2 * (cells - 1));
  EXPECT_EQ(log.Count("left out of the text"), 1);
}

// ---- the text read back by Lua ----

constexpr const char* kRebuild = R"(
  local function vec(t) return Vector3.New(t[1], t[2], t[3]) end
  local function fill(tree, cell, t)
    for _, g in ipairs(t.gameObjects or {}) do
      local info = tree:AddNodeSceneObjectInfo(cell, g.prefabPath, g.parentPath, vec(g.localPosition),
        vec(g.localRotation), vec(g.localScale), g.layer, g.name)
      local j = 0
      while g.lightmapInfo[j] do
        local l = g.lightmapInfo[j]
        local so = l.lightmapScaleOffset
        info:AddLightmapInfo(l.name, l.lightmapIndex, Vector4.New(so[1], so[2], so[3], so[4]))
        j = j + 1
      end
      j = 0
      while g.childLayer[j] do
        info:AddChildLayerInfo(g.childLayer[j])
        j = j + 1
      end
    end
    for _, slot in ipairs({ 'leftUp', 'leftDown', 'rightUp', 'rightDown' }) do
      local c = t[slot]
      if c then fill(tree, tree:AddNode(cell, slot, vec(c.center), c.range, nil), c) end
    end
  end
  function Rebuild(t)
    local tree = Z5QuadTree.CreateTree(vec(t.center), t.range)
    fill(tree, tree.root, t)
    return tree
  end
  -- Runs the text with nothing but an empty table as its globals.
  function ReadBack(text)
    local env = {}
    local chunk = assert(load(text, 'tree', 't', env))
    chunk()
    return env.root
  end
)";

class TreeTextLuaTest : public StreamingTest {
 protected:
  void StartWith(std::shared_ptr<Z5QuadTree> t) {
    tree = std::move(t);
    lua::Bindings::Add("tree_text", [this](lua::Registrar& r) {
      r.GlobalFunction("TheTree", [this] { return tree; });
    });
    StartLua();
    Run(kRebuild);
  }
  std::shared_ptr<Z5QuadTree> tree;
};

TEST_F(TreeTextLuaTest, TheTextReadBackRebuildsTheSameTree) {
  auto built = std::make_shared<Z5QuadTree>();
  std::vector<SceneObjectInfo> list;
  const float spots[][3] = {{-20, -17, 0.5f}, {-15, -10, 3}, {-3, -1, 0.5f}, {5, 2, 3}, {19, 15, 16}, {0, 0, 0.25f}};
  int i = 0;
  for (auto& s : spots) {
    SceneObjectInfo o = Object("obj" + std::to_string(i), s[0], s[1], s[2]);
    o.serializeInfo->templatePath = i % 2 ? "world/house.prefab" : "world/rock.prefab";
    o.serializeInfo->parentPath = "WorldRoot";
    o.serializeInfo->localPositioon = {s[0], 0.5f * static_cast<float>(i), s[1]};
    o.serializeInfo->localRotation = {0, 15.0f * static_cast<float>(i), 0};
    o.serializeInfo->localScale = {1, 1.25f, 1};
    if (i % 3 == 0) o.serializeInfo->AddLightmapInfo("part", i, {0.5f, 0.5f, 0.25f, 0.75f});
    if (i % 2 == 0) o.serializeInfo->AddChildLayerInfo("Water");
    list.push_back(o);
    ++i;
  }
  built->GenTree(list, {0, 0, 0}, 64, 4);
  StartWith(built);
  auto r = Run(R"(
    local text = TheTree():ToLua()
    local again = Rebuild(ReadBack(text))
    return text, again:ToLua(), again.root.leftUp ~= nil or again.root.rightDown ~= nil
  )");
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].AsString().rfind("root =\n{\n", 0), 0u);
  EXPECT_EQ(r[1].AsString(), r[0].AsString());
  EXPECT_TRUE(r[2].AsBool());
  // The small tree too, through the rebuild and a second writing.
  tree = SmallTree();
  r = Run("local t = TheTree():ToLua() return t, Rebuild(ReadBack(t)):ToLua()");
  EXPECT_EQ(r[1].AsString(), r[0].AsString());
}

TEST_F(TreeTextLuaTest, NamesWithQuotesLineBreaksAndBracketsRoundTripWithoutRunningAnything) {
  const std::vector<std::string> names = {
      "say \"hi\"",
      "two\nlines\r\n",
      "]]",
      "x\", layer = os.exit(1), y = \"",
      "\\\"); Record('pwned') --",
      std::string("nul\0byte\x01\x1f\x7f", 12),
      "tab\there 'single' \xe4\xb8\xad\xe6\x96\x87",
  };
  auto t = Z5QuadTree::CreateTree({0, 0, 0}, 8);
  for (const auto& n : names) {
    auto info = t->AddNodeSceneObjectInfo(t->root, n, n, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, n, n);
    info->AddLightmapInfo("' .. Record('pwned') .. '" + n, 1, {1, 1, 0, 0});
    info->AddChildLayerInfo(n);
  }
  StartWith(t);
  auto r = Run(R"(
    local root = ReadBack(TheTree():ToLua())
    local out = {}
    for k, g in ipairs(root.gameObjects) do
      out[#out + 1] = g.name
      assert(g.prefabPath == g.name and g.parentPath == g.name and g.layer == g.name and g.childLayer[0] == g.name)
      assert(g.lightmapInfo[0].name == "' .. Record('pwned') .. '" .. g.name)
    end
    return table.unpack(out)
  )");
  ASSERT_EQ(r.size(), names.size());
  for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(r[i].AsString(), names[i]) << i;
  EXPECT_TRUE(Records().empty());
  // Plain names stay as they are.
  const std::string text = t->ToLua();
  EXPECT_NE(text.find("name =\"]]\","), std::string::npos);
  EXPECT_NE(text.find("name =\"tab\\there 'single' \xe4\xb8\xad\xe6\x96\x87\","), std::string::npos);
}

TEST_F(TreeTextLuaTest, NaNAndInfinitiesReadBackAsNumbers) {
  auto t = Z5QuadTree::CreateTree({0, 0, 0}, 8);
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  auto info = t->AddNodeSceneObjectInfo(t->root, "p", "", {nan, inf, -inf}, {0, 0, 0}, {1, 1, 1}, "", "n");
  info->AddLightmapInfo("", 0, {nan, inf, -inf, 1});
  StartWith(t);
  auto r = Run(R"(
    local g = ReadBack(TheTree():ToLua()).gameObjects[1]
    local p, so = g.localPosition, g.lightmapInfo[0].lightmapScaleOffset
    return p[1] ~= p[1], p[2] == math.huge, p[3] == -math.huge, so[1] ~= so[1], so[2], so[4]
  )");
  ASSERT_EQ(r.size(), 6u);
  EXPECT_TRUE(r[0].AsBool());
  EXPECT_TRUE(r[1].AsBool());
  EXPECT_TRUE(r[2].AsBool());
  EXPECT_TRUE(r[3].AsBool());
  EXPECT_TRUE(std::isinf(r[4].AsNumber()));
  EXPECT_EQ(r[5].AsNumber(), 1);
}

}  // namespace
}  // namespace worldtest
