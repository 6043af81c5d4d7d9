// The world builder: the object list's checks, objects sorted into their trees, and the
// files it writes (the trees' text, as the writer gives it).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/TreeBuild.h"

namespace {

namespace fs = std::filesystem;
using tools::tree::ParseObjectList;
using tools::tree::TreeError;

std::string ErrorOf(const std::string& json) {
  try {
    ParseObjectList(json, "list.json");
  } catch (const TreeError& e) {
    return e.what();
  }
  return "";
}

TEST(TreeBuild, ObjectsGoToTheirTreesWithTheirRecords) {
  auto trees = ParseObjectList(R"({
    "trees": [{"name": "large", "center": [1, 2, 3], "totalLength": 64, "minLength": 32},
              {"name": "small", "totalLength": 16, "minLength": 4}],
    "objects": [
      {"tree": "small", "name": "rock", "template": "world/rock.prefab", "parent": "WorldRoot",
       "position": [-3, 0, 2], "rotation": [0, 45, 0], "extents": 0.5, "layer": "Water",
       "lightmaps": [{"name": "rock", "index": 2, "scaleOffset": [0.5, 0.5, 0, 0]}, {"index": 1}],
       "childLayers": ["UI"]},
      {"tree": "large", "name": "hill", "template": "world/hill.prefab", "center": [5, 0, 5], "extents": 20},
      {"tree": "small", "name": "bush", "template": "world/bush.prefab"}]})");
  ASSERT_EQ(trees.size(), 2u);
  EXPECT_EQ(trees[0].name, "large");
  EXPECT_EQ(trees[0].center.z, 3);
  EXPECT_EQ(trees[0].totalLength, 64);
  ASSERT_EQ(trees[0].objects.size(), 1u);
  EXPECT_EQ(trees[0].objects[0].center.x, 5);  // given apart from the position
  EXPECT_EQ(trees[0].objects[0].serializeInfo->localScale.y, 1);
  ASSERT_EQ(trees[1].objects.size(), 2u);
  const auto& rock = *trees[1].objects[0].serializeInfo;
  EXPECT_EQ(trees[1].objects[0].center.x, -3);  // the position
  EXPECT_EQ(trees[1].objects[0].extents, 0.5f);
  EXPECT_EQ(rock.templatePath, "world/rock.prefab");
  EXPECT_EQ(rock.parentPath, "WorldRoot");
  EXPECT_EQ(rock.localRotation.y, 45);
  EXPECT_EQ(rock.layer, "Water");
  ASSERT_EQ(rock.lightmapInfos.size(), 2u);
  EXPECT_EQ(rock.lightmapInfos[0]->lightmapIndex, 2);
  EXPECT_EQ(rock.lightmapInfos[1]->sceneObjectName, "");
  EXPECT_EQ(rock.lightmapInfos[1]->lightmapScaleOffset.x, 1);
  EXPECT_THAT(rock.childLayer, ::testing::ElementsAre("UI"));
  EXPECT_EQ(trees[1].objects[1].serializeInfo->name, "bush");
}

TEST(TreeBuild, RefusesBadLists) {
  struct Case {
    const char* json;
    const char* fault;
  };
  const Case cases[] = {
      {"not json", "not JSON"},
      {R"({"objects": []})", "expects {\"trees\""},
      {R"({"trees": [{"name": "../x", "totalLength": 8, "minLength": 1}]})", "not a plain name"},
      {R"({"trees": [{"name": "a", "totalLength": 8, "minLength": 1}, {"name": "a", "totalLength": 8, "minLength": 1}]})",
       "given twice"},
      {R"({"trees": [{"name": "a", "totalLength": 8.5, "minLength": 1}]})", "32-bit integer"},
      {R"({"trees": [{"name": "a", "totalLength": 4294967296, "minLength": 1}]})", "32-bit integer"},
      {R"({"trees": [{"name": "a", "minLength": 1}]})", "has no \"totalLength\""},
      {R"({"trees": [{"name": "a", "totalLength": 8, "minLength": 1}], "objects": [{"tree": "b", "name": "o", "template": "t"}]})",
       "names no tree"},
      {R"({"trees": [{"name": "a", "totalLength": 8, "minLength": 1}], "objects": [{"tree": "a", "template": "t"}]})",
       "has no \"name\""},
      {R"({"trees": [{"name": "a", "totalLength": 8, "minLength": 1}],
          "objects": [{"tree": "a", "name": "o", "template": "t", "position": [1, 2]}]})",
       "position expects 3 numbers"},
      {R"({"trees": [{"name": "a", "totalLength": 8, "minLength": 1}],
          "objects": [{"tree": "a", "name": "o", "template": "t", "lightmaps": [{"index": 0, "scaleOffset": [1, 1, 0]}]}]})",
       "scaleOffset expects 4 numbers"},
      {R"({"trees": [{"name": "a", "totalLength": 8, "minLength": 1}],
          "objects": [{"tree": "a", "name": "o", "template": "t", "childLayers": [1]}]})",
       "list of texts"},
  };
  for (const Case& c : cases) {
    const std::string e = ErrorOf(c.json);
    EXPECT_THAT(e, ::testing::HasSubstr(c.fault)) << c.json;
    EXPECT_THAT(e, ::testing::StartsWith("list.json: ")) << c.json;
  }
}

TEST(TreeBuild, WritesOneTextPerTree) {
  const fs::path out = fs::temp_directory_path() / ("z5tree_" + std::to_string(::getpid()));
  fs::remove_all(out);
  auto trees = ParseObjectList(R"({
    "trees": [{"name": "one", "totalLength": 8, "minLength": 8}, {"name": "two", "totalLength": 8, "minLength": 1}],
    "objects": [{"tree": "one", "name": "say \"x\"", "template": "t.prefab"}]})");
  auto files = tools::tree::Build(trees, (out / "world").string());
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0], (out / "world" / "one.lua").string());
  std::ifstream in(files[0], std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), tools::tree::TreeText(trees[0]));
  EXPECT_EQ(text.str().rfind("root =\n{\n\tcenter ={0,0,0},\n\trange=8,\n\tgameObjects = {\n", 0), 0u);
  EXPECT_NE(text.str().find("name =\"say \\\"x\\\"\","), std::string::npos);
  EXPECT_TRUE(fs::exists(out / "world" / "two.lua"));
  fs::remove_all(out);
}

}  // namespace
