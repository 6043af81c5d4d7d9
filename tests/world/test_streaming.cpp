// The streaming manager and its cells: the visible-cell walk, the enter/leave difference
// across three trees, counted templates with one clone per frame, a clone's arrival
// steps, leaving before the requests drain, failed loads, RemoveAll and cleanAll.

#include <iterator>

#include "platform/engine/physics/Collider.h"
#include "tests/world/streaming_fixture.h"

namespace worldtest {
namespace {

using NodeList = Z5QuadTreeObjMgr::NodeList;

std::vector<std::string> Centres(const NodeList& cells) {
  std::vector<std::string> out;
  for (const auto& c : cells)
    out.push_back(std::to_string(static_cast<int>(c->center.x)) + "," + std::to_string(static_cast<int>(c->center.z)));
  return out;
}

std::shared_ptr<Z5QuadTree> TreeOf(std::shared_ptr<TreeNode> root) {
  auto tree = std::make_shared<Z5QuadTree>();
  tree->root = std::move(root);
  return tree;
}

// ---- the walk ----

TEST_F(StreamingTest, WalkListsOverlappingCellsWithRecordsInChildOrder) {
  // The root has no records: not listed, its children still walked.
  auto root = Cell(0, 0, 10);
  root->leftUp = Cell(-5, -5, 5, {kRock});
  root->leftDown = Cell(-5, 5, 5, {kRock});
  root->rightUp = Cell(5, -5, 5, {kRock});
  root->rightDown = Cell(5, 5, 5, {kRock});
  root->leftDown->rightUp = Cell(-2, 2, 2, {kRock});
  NodeList list;
  Z5QuadTreeObjMgr::getVisableNode(root, {0, 0, 0}, 1, list);
  EXPECT_THAT(Centres(list), ::testing::ElementsAre("-5,5", "-2,2", "-5,-5", "5,5", "5,-5"));
}

TEST_F(StreamingTest, WalkEdgeIsStrictAndPrunesTheSubtree) {
  struct Case {
    float px, pz, r;
    bool rootListed;
  };
  // The root covers 0 ± 10; the player's square is p ± r.
  const Case cases[] = {
      {12, 0, 2, false},      // |dx| = range + r exactly: not visible
      {11.99f, 0, 2, true},   // just inside
      {0, -13, 3, false},     // the same on z
      {0, 12.9f, 3, true},    //
      {-12, 0, 2, false},     // either side
      {15, 15, 4.99f, false}, // y is never read, both axes must overlap
  };
  for (const Case& c : cases) {
    auto root = Cell(0, 0, 10, {kRock});
    root->rightDown = Cell(0, 0, 100, {kRock});  // would overlap anywhere, but its parent does not
    NodeList list;
    Z5QuadTreeObjMgr::getVisableNode(root, {c.px, 1000, c.pz}, c.r, list);
    EXPECT_EQ(!list.empty(), c.rootListed) << c.px << "," << c.pz << " r " << c.r;
    EXPECT_EQ(list.size(), c.rootListed ? 2u : 0u);
  }
}

TEST_F(StreamingTest, WalkReachesACellLinkedTwiceOnce) {
  auto root = Cell(0, 0, 10, {kRock});
  root->leftUp = root;  // a cycle made by a script
  root->rightUp = Cell(1, 1, 10, {kRock});
  root->rightDown = root->rightUp;
  NodeList list;
  Z5QuadTreeObjMgr::getVisableNode(root, {0, 0, 0}, 1, list);
  EXPECT_EQ(list.size(), 2u);
  root->leftUp.reset();
}

// ---- the query ----

TEST_F(StreamingTest, FirstLoadReturnsTheLargeTreesCellsAndEntersNothing) {
  auto large = TreeOf(Cell(0, 0, 10, {kRock}));
  auto mid = TreeOf(Cell(0, 0, 10, {kHouse}));
  NodeList got = mgr->GetVisableNodes(true, large.get(), mid.get(), nullptr, {0, 0, 0}, 5, 5, 5);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], large->root);
  EXPECT_FALSE(large->root->isEnter);
  EXPECT_FALSE(large->root->isLoading);
  EXPECT_TRUE(mgr->loadRequestQueue.empty());
  EXPECT_TRUE(mgr->templateMap.empty());
  ASSERT_TRUE(mgr->curEnterNodes.has_value());
  EXPECT_EQ(mgr->curEnterNodes->size(), 1u);

  // The scripts enter the first cells themselves; the next query keeps them.
  Enter(large->root, false);
  EXPECT_EQ(WorldChildren(), 1);
  got = mgr->GetVisableNodes(false, large.get(), mid.get(), nullptr, {0, 0, 0}, 5, 5, 5);
  EXPECT_EQ(got.size(), 2u);
  EXPECT_EQ(large->root->objects.size(), 1u);
  EXPECT_EQ(Count(kRock), 1);
  EXPECT_EQ(Count(kHouse), 1);
  Step(4);
  EXPECT_EQ(large->root->objects.size(), 1u);
  EXPECT_EQ(mid->root->objects.size(), 1u);
}

TEST_F(StreamingTest, QueryEntersNewCellsLeavesDroppedOnesAndKeepsThoseThatStay) {
  auto root = Cell(0, 0, 40);
  root->leftUp = Cell(-10, 0, 5, {kRock, kHouse});
  root->rightUp = Cell(10, 0, 5, {kRock});
  auto large = TreeOf(root);
  auto small = TreeOf(Cell(0, 0, 3, {kRock}));

  NodeList got = mgr->GetVisableNodes(false, large.get(), nullptr, small.get(), {-8, 0, 0}, 1, 1, 1);
  EXPECT_THAT(Centres(got), ::testing::ElementsAre("-10,0"));
  EXPECT_TRUE(root->leftUp->isEnter);
  EXPECT_TRUE(root->leftUp->isLoading);
  EXPECT_EQ(Count(kRock), 1);
  EXPECT_EQ(Count(kHouse), 1);
  Step(6);
  EXPECT_EQ(root->leftUp->objects.size(), 2u);
  const auto firstClone = root->leftUp->objects[0];

  // Between the two: both side cells visible; the left one stays and loads nothing new.
  got = mgr->GetVisableNodes(false, large.get(), nullptr, small.get(), {0, 0, 0}, 6, 1, 1);
  EXPECT_THAT(Centres(got), ::testing::ElementsAre("-10,0", "10,0", "0,0"));
  EXPECT_EQ(Count(kRock), 3);  // left 1 + right 1 + small 1
  EXPECT_EQ(root->leftUp->objects[0], firstClone);
  Step(6);
  EXPECT_EQ(WorldChildren(), 4);

  // Past the right cell: the left one and the small tree's cell leave.
  got = mgr->GetVisableNodes(false, large.get(), nullptr, small.get(), {9, 0, 0}, 1, 1, 1);
  EXPECT_THAT(Centres(got), ::testing::ElementsAre("10,0"));
  EXPECT_FALSE(root->leftUp->isEnter);
  EXPECT_FALSE(root->leftUp->isLoading);
  EXPECT_TRUE(root->leftUp->objects.empty());
  EXPECT_TRUE(root->leftUp->loadedTemplate.empty());
  EXPECT_EQ(Count(kRock), 1);
  EXPECT_EQ(Count(kHouse), 0);
  EXPECT_FALSE(mgr->templateMap.contains(kHouse));
  Step();
  EXPECT_EQ(WorldChildren(), 1);
}

TEST_F(StreamingTest, CountsBalanceToAnEmptyMapAfterEnterLeaveCycles) {
  auto a = Cell(0, 0, 5, {kRock, kRock, kHouse});
  auto b = Cell(20, 0, 5, {kRock, kLit});
  auto root = Cell(10, 0, 30);
  root->leftUp = a;
  root->rightUp = b;
  auto tree = TreeOf(root);
  // Walk back and forth, sometimes leaving before the requests drained.
  const float stops[] = {0, 20, 0, 10, 20, 0, 20, 20, 0};
  const int frames[] = {0, 1, 5, 2, 0, 3, 1, 9, 2};
  for (size_t i = 0; i < std::size(stops); ++i) {
    mgr->GetVisableNodes(false, tree.get(), nullptr, nullptr, {stops[i], 0, 0}, 1, 1, 1);
    Step(frames[i]);
  }
  mgr->RemoveAll();
  Step(12);  // the requests still queued arrive for cells that were left
  EXPECT_TRUE(mgr->loadRequestQueue.empty());
  EXPECT_TRUE(mgr->templateMap.empty());
  EXPECT_EQ(BundleUses(), 0);
  EXPECT_EQ(WorldChildren(), 0);
  EXPECT_FALSE(log.Contains(engine::LogType::Error, ""));
}

// ---- requests and arrivals ----

TEST_F(StreamingTest, OneClonePerFrameInRecordOrder) {
  for (const char* p : {kRock, kHouse, kLit}) mgr->AddSceneObjectSync(Record(p), {});  // loaded: requests queue at once
  auto cell = Cell(0, 0, 5, {kRock, kHouse, kRock, kLit});
  Enter(cell);
  EXPECT_EQ(mgr->loadRequestQueue.size(), 4u);
  EXPECT_TRUE(cell->objects.empty());
  for (size_t i = 1; i <= 4; ++i) {
    Step();
    EXPECT_EQ(cell->objects.size(), i);
  }
  Step(2);
  ASSERT_EQ(cell->objects.size(), 4u);
  std::vector<std::string> names;
  for (auto& o : cell->objects) names.push_back(o->name());
  EXPECT_THAT(names, ::testing::ElementsAre("obj0", "obj1", "obj2", "obj3"));
  EXPECT_THAT(cell->loadedTemplate, ::testing::ElementsAre(kRock, kHouse, kRock, kLit));
  EXPECT_EQ(Count(kRock), 3);
  // Entering again while loaded does nothing.
  Enter(cell);
  EXPECT_TRUE(mgr->loadRequestQueue.empty());
  EXPECT_EQ(Count(kRock), 3);
}

TEST_F(StreamingTest, TheFirstRequestOfAPathLoadsThroughTheLoader) {
  auto cell = Cell(0, 0, 5, {kRock, kHouse});
  Enter(cell);
  EXPECT_EQ(Count(kRock), 1);
  EXPECT_EQ(mgr->templateMap.at(kRock).templ.get(), nullptr);
  Step(6);
  EXPECT_EQ(cell->objects.size(), 2u);
  EXPECT_NE(mgr->templateMap.at(kRock).templ.get(), nullptr);
  EXPECT_EQ(BundleUses(), 2);  // one use per path the manager holds
  Leave(cell);
  EXPECT_EQ(BundleUses(), 0);
}

TEST_F(StreamingTest, ArrivalPlacesNamesLayersAndLightsTheClone) {
  auto cell = Cell(0, 0, 5);
  worldRoot->transform()->set_position({100, 0, 0});
  auto info = Record(kLit, "lit_one");
  info->localScale = {2, 2, 2};
  info->localRotation = {0, 90, 0};
  info->localPositioon = {1, 2, 3};
  info->layer = "Water";
  info->AddLightmapInfo("walls", 4, {0.5f, 0.5f, 0, 0});
  info->AddLightmapInfo("lit", 5, {0.25f, 0.25f, 0.5f, 0.5f});  // a later match overwrites
  info->AddLightmapInfo("roof", 6, {1, 1, 0.1f, 0.2f});
  info->AddChildLayerInfo("TransparentFX");
  info->AddChildLayerInfo("UI");
  cell->serializeInfo.push_back(info);
  engine::GameObject* handed = nullptr;
  StartLua();
  cell->onSceneObjectLoad = Run("return function(go) Record('loaded ' .. go.name .. ' under ' .. go.transform.parent.name) end")[0].AsFunction();
  Enter(cell, false);  // the immediate road: arrives inside OnEnter
  ASSERT_EQ(cell->objects.size(), 1u);
  handed = cell->objects[0].get();
  EXPECT_THAT(Records(), ::testing::ElementsAre("loaded lit_one under WorldRoot"));
  EXPECT_EQ(handed->transform()->parent(), worldRoot->transform());
  ExpectNear(world::ToVec(handed->transform()->localPosition()), {1, 2, 3});
  ExpectNear(world::ToVec(handed->transform()->localScale()), {2, 2, 2});
  ExpectNear(world::ToVec(handed->transform()->localEulerAngles()), {0, 90, 0});
  EXPECT_EQ(handed->layer(), engine::LayerMask::NameToLayer("Water"));

  auto renderer = [&](const std::string& path) {
    engine::Transform* t = path.empty() ? handed->transform() : handed->transform()->Find(path);
    return t->gameObject()->GetComponent<engine::Renderer>();
  };
  // The root is renamed after the lightmaps are set: it matched as "lit".
  EXPECT_EQ(renderer("")->lightmapIndex, 5);
  EXPECT_FLOAT_EQ(renderer("")->lightmapScaleOffset.z, 0.5f);
  EXPECT_EQ(renderer("lit_walls")->lightmapIndex, 5);
  EXPECT_EQ(renderer("lit_roof")->lightmapIndex, 6);
  EXPECT_FLOAT_EQ(renderer("lit_roof")->lightmapScaleOffset.w, 0.2f);
  EXPECT_EQ(renderer("hidden_walls")->lightmapIndex, -1);  // inactive: not visited
  EXPECT_FALSE(handed->transform()->Find("lit_roof")->gameObject()->GetComponent<engine::MeshCollider>()->enabled());
  // Direct children by index; the third keeps its layer.
  EXPECT_EQ(handed->transform()->GetChild(0)->gameObject()->layer(), 1);
  EXPECT_EQ(handed->transform()->GetChild(1)->gameObject()->layer(), 5);
  EXPECT_EQ(handed->transform()->GetChild(2)->gameObject()->layer(), 0);
}

TEST_F(StreamingTest, ChildLayersReachDirectChildrenOnlyAndAnUnknownLayerIsRefused) {
  auto cell = Cell(0, 0, 5);
  auto info = Record(kHouse, "house");
  info->parentPath = "NoSuchParent";
  info->layer = "NoSuchLayer";
  for (const char* l : {"Water", "UI", "Ignore Raycast", "Water"}) info->AddChildLayerInfo(l);
  cell->serializeInfo.push_back(info);
  Enter(cell, false);
  ASSERT_EQ(cell->objects.size(), 1u);
  engine::GameObject* house = cell->objects[0].get();
  EXPECT_EQ(house->transform()->parent(), nullptr);  // no parent found: a root
  EXPECT_EQ(house->layer(), 3);                       // kept, with the engine's error
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "The layer needs to be in the range [0...31]"));
  EXPECT_EQ(house->transform()->Find("walls")->gameObject()->layer(), 4);
  EXPECT_EQ(house->transform()->Find("roof")->gameObject()->layer(), 5);
  EXPECT_EQ(house->transform()->Find("roof/chimney")->gameObject()->layer(), 3);
  EXPECT_EQ(house->transform()->Find("door")->gameObject()->layer(), 2);
}

TEST_F(StreamingTest, RequestsOfALeftCellCloneNothingAndGiveTheirReferencesBack) {
  auto cell = Cell(0, 0, 5, {kRock, kHouse});
  Enter(cell);
  EXPECT_EQ(Count(kRock), 1);
  Leave(cell);  // before the loads end
  Step(5);
  EXPECT_TRUE(cell->objects.empty());
  EXPECT_TRUE(cell->loadedTemplate.empty());
  EXPECT_TRUE(mgr->templateMap.empty());
  EXPECT_EQ(WorldChildren(), 0);
  EXPECT_EQ(BundleUses(), 0);
}

TEST_F(StreamingTest, ACellLeftAndEnteredAgainBeforeItsRequestsDrainClonesOnce) {
  auto cell = Cell(0, 0, 5, {kRock, kHouse, kLit});
  // Loaded templates first, so the requests queue at once.
  mgr->AddSceneObjectSync(Record(kRock), {});
  mgr->AddSceneObjectSync(Record(kHouse), {});
  mgr->AddSceneObjectSync(Record(kLit), {});
  Enter(cell);
  EXPECT_EQ(mgr->loadRequestQueue.size(), 3u);
  Step();  // one clone of the first entry
  Leave(cell);
  Enter(cell);
  Leave(cell);
  Enter(cell);
  EXPECT_EQ(mgr->loadRequestQueue.size(), 2u + 3u + 3u);
  Step(10);
  EXPECT_EQ(cell->objects.size(), 3u);
  EXPECT_EQ(WorldChildren(), 3);
  EXPECT_THAT(cell->loadedTemplate, ::testing::ElementsAre(kRock, kHouse, kLit));
  EXPECT_EQ(Count(kRock), 2);  // the script's own one and the cell's
  Leave(cell);
  EXPECT_EQ(Count(kRock), 1);
  EXPECT_EQ(Count(kHouse), 1);
}

TEST_F(StreamingTest, TwoRequestsDuringOneLoadStartTwoLoadsAndQueueBoth) {
  int calls = 0;
  auto callback = [&](const std::shared_ptr<SceneObjectSerializeInfo>&, engine::TemplateAsset* t) {
    EXPECT_NE(t, nullptr);
    ++calls;
  };
  mgr->AddSceneObject(Record(kRock), callback);
  mgr->AddSceneObject(Record(kRock), callback);
  EXPECT_EQ(Count(kRock), 2);
  EXPECT_EQ(mgr->templateMap.at(kRock).templ.get(), nullptr);  // still loading
  EXPECT_EQ(loader->asyncLoadingList.at(kRock).size(), 2u);     // both loads joined by the loader
  Step(4);
  EXPECT_EQ(calls, 2);
  EXPECT_NE(mgr->templateMap.at(kRock).templ.get(), nullptr);
  // A third request finds the template and queues at once.
  mgr->AddSceneObject(Record(kRock), callback);
  EXPECT_EQ(mgr->loadRequestQueue.size(), 1u);
  EXPECT_EQ(Count(kRock), 3);
}

TEST_F(StreamingTest, SyncRequestWhileAQueuedLoadIsUnderWayGetsNoTemplate) {
  std::vector<bool> got;
  mgr->AddSceneObject(Record(kRock), {});
  mgr->AddSceneObjectSync(Record(kRock), [&](const auto&, engine::TemplateAsset* t) { got.push_back(t != nullptr); });
  mgr->AddSceneObjectSync(Record(kHouse), [&](const auto&, engine::TemplateAsset* t) { got.push_back(t != nullptr); });
  EXPECT_THAT(got, ::testing::ElementsAre(false, true));
  EXPECT_EQ(Count(kRock), 2);
  EXPECT_EQ(Count(kHouse), 1);
}

TEST_F(StreamingTest, ATemplateThatDoesNotLoadLeavesNoCountAndNoClone) {
  auto cell = Cell(0, 0, 5, {kMissing, kRock});
  Enter(cell);
  EXPECT_TRUE(log.Contains(engine::LogType::Warning, std::string("load asset is null :") + kMissing));
  Step(5);
  EXPECT_TRUE(log.Contains(engine::LogType::Warning, std::string("no prefab:") + kMissing));
  EXPECT_EQ(cell->objects.size(), 1u);
  EXPECT_THAT(cell->loadedTemplate, ::testing::ElementsAre(kRock));
  EXPECT_FALSE(mgr->templateMap.contains(kMissing));
  // The next entry tries again; the immediate road fails the same way.
  Leave(cell);
  cell->asyncLoad = false;
  cell->isEnter = true;
  cell->OnEnter();
  EXPECT_EQ(log.Count(std::string("no prefab:") + kMissing), 2);
  EXPECT_FALSE(mgr->templateMap.contains(kMissing));
  Leave(cell);
  EXPECT_TRUE(mgr->templateMap.empty());
  EXPECT_EQ(BundleUses(), 0);
}

TEST_F(StreamingTest, AnAssetThatIsNoTemplateIsAnError) {
  // Immediate: raised to the caller, nothing stored, the loader's use given back.
  EXPECT_THAT(testfx::ErrorText([&] { mgr->AddSceneObjectSync(Record(kNote), {}); }),
              ::testing::HasSubstr("is not an object template"));
  EXPECT_FALSE(mgr->templateMap.contains(kNote));
  EXPECT_EQ(BundleUses(), 0);
  // Queued: raised in the load's end, no request queued, no count kept.
  int calls = 0;
  mgr->AddSceneObject(Record(kNote), [&](const auto&, engine::TemplateAsset*) { ++calls; });
  Step(4);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(mgr->loadRequestQueue.empty());
  EXPECT_FALSE(mgr->templateMap.contains(kNote));
  EXPECT_TRUE(log.Contains(engine::LogType::Exception, std::string("the asset at ") + kNote));
  EXPECT_EQ(BundleUses(), 0);
}

TEST_F(StreamingTest, AFailingRequestEndsAloneAndTheQueueGoesOn) {
  mgr->AddSceneObjectSync(Record(kRock), {});
  std::vector<int> ran;
  mgr->AddSceneObject(Record(kRock), [&](const auto&, engine::TemplateAsset*) {
    ran.push_back(1);
    throw std::runtime_error("boom");
  });
  mgr->AddSceneObject(Record(kRock), [&](const auto&, engine::TemplateAsset*) { ran.push_back(2); });
  Step();
  EXPECT_THAT(ran, ::testing::ElementsAre(1));
  EXPECT_TRUE(log.Contains(engine::LogType::Exception, "boom"));
  Step();
  EXPECT_THAT(ran, ::testing::ElementsAre(1, 2));
  Step();
  EXPECT_EQ(ran.size(), 2u);
}

TEST_F(StreamingTest, RemoveSceneObjectGivesTheLoaderItsUseBackAtZero) {
  mgr->AddSceneObjectSync(Record(kRock), {});
  mgr->AddSceneObjectSync(Record(kRock), {});
  EXPECT_EQ(BundleUses(), 1);
  mgr->RemoveSceneObject(kRock);
  EXPECT_EQ(BundleUses(), 1);
  mgr->RemoveSceneObject(kRock);
  EXPECT_EQ(BundleUses(), 0);
  EXPECT_TRUE(mgr->templateMap.empty());
  mgr->RemoveSceneObject(kRock);  // not in the map: nothing
  mgr->RemoveSceneObject("never/seen.prefab");
  EXPECT_EQ(BundleUses(), 0);
}

TEST_F(StreamingTest, RemoveAllLeavesTheCurrentSetAndCleanAllReleasesEveryPathOnce) {
  auto tree = TreeOf(Cell(0, 0, 5, {kRock, kHouse}));
  tree->root->rightDown = Cell(1, 1, 5, {kLit});
  mgr->GetVisableNodes(false, tree.get(), nullptr, nullptr, {0, 0, 0}, 1, 1, 1);
  Step(8);
  EXPECT_EQ(WorldChildren(), 3);
  mgr->RemoveAll();
  EXPECT_FALSE(tree->root->isEnter);
  EXPECT_FALSE(tree->root->isLoading);
  EXPECT_EQ(mgr->curEnterNodes->size(), 2u);  // the set itself stays
  Step();
  EXPECT_EQ(WorldChildren(), 0);
  EXPECT_TRUE(mgr->templateMap.empty());

  mgr->AddSceneObjectSync(Record(kRock), {});
  mgr->AddSceneObjectSync(Record(kHouse), {});
  EXPECT_EQ(BundleUses(), 2);
  mgr->cleanAll();
  EXPECT_EQ(BundleUses(), 0);
  EXPECT_EQ(mgr->templateMap.size(), 2u);  // the map and its counts stay
  EXPECT_EQ(Count(kRock), 1);
}

TEST_F(StreamingTest, TheHostsHookAddsTheManagerAndItIsTheInstance) {
  engine::GameObject* go = engine::GameObject::Create("GameMain");
  engine::Component* c = host::hooks::AddStreamingManager(go);
  ASSERT_NE(dynamic_cast<Z5QuadTreeObjMgr*>(c), nullptr);
  EXPECT_EQ(go->GetComponent("Z5QuadTreeObjMgr"), c);
  EXPECT_EQ(Z5QuadTreeObjMgr::Instance(), c);
  engine::Object::DestroyImmediate(go);
  EXPECT_EQ(Z5QuadTreeObjMgr::Instance(), nullptr);
}

TEST_F(StreamingTest, EnteringWithoutAManagerIsAnError) {
  engine::Object::DestroyImmediate(mgr->gameObject());
  auto cell = Cell(0, 0, 5, {kRock});
  EXPECT_THAT(testfx::ErrorText([&] { cell->OnEnter(); }), ::testing::HasSubstr("no Z5QuadTreeObjMgr"));
  EXPECT_FALSE(cell->isLoading);
  cell->OnExit();  // nothing to give back
}

}  // namespace
}  // namespace worldtest
