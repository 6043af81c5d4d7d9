// The streaming classes' whole script surface from scripts: records, cells, trees, the
// manager's queries, requests and releases, and the renderers' lightmap data.

#include "tests/world/streaming_fixture.h"

namespace worldtest {
namespace {

class StreamingLuaTest : public StreamingTest {};

TEST_F(StreamingLuaTest, RecordsAndCellsReadAndWriteEveryField) {
  StartLua();
  Run(R"(
    local info = SceneObjectSerializeInfo.New()
    Record(#info.lightmapInfos .. ' ' .. #info.childLayer .. ' ' .. info.localScale:ToString())
    info.templatePath = 'world/rock.prefab'
    info.parentPath = 'WorldRoot'
    info.localPositioon = Vector3.New(1, 2, 3)
    info.localRotation = Vector3.New(0, 90, 0)
    info.localScale = Vector3.New(2, 2, 2)
    info.layer = 'Water'
    info.name = 'r'
    info:AddLightmapInfo('walls', 3, Vector4.New(0.5, 0.5, 0, 0))
    info:AddChildLayerInfo('UI')
    local l = info.lightmapInfos[1]
    l.lightmapIndex = 4
    Record(l.sceneObjectName .. ' ' .. info.lightmapInfos[1].lightmapIndex .. ' ' .. l.lightmapScaleOffset.x ..
      ' ' .. info.childLayer[1] .. ' ' .. info.localPositioon.z)
    local extra = LightmapInfo.New()
    extra.sceneObjectName = 'roof'
    extra.lightmapScaleOffset = Vector4.New(1, 1, 0.5, 0.5)
    info.lightmapInfos = { l, extra }
    info.childLayer = { 'UI', 'Water' }
    Record(#info.lightmapInfos .. ' ' .. info.lightmapInfos[2].sceneObjectName .. ' ' .. #info.childLayer)

    local cell = TreeNode.New()
    Record(tostring(cell.isEnter) .. ' ' .. cell.priority .. ' ' .. tostring(cell.isLoading) .. ' ' ..
      tostring(cell.asyncLoad) .. ' ' .. #cell.serializeInfo .. ' ' .. #cell.objects .. ' ' .. #cell.loadedTemplate ..
      ' ' .. tostring(cell.cube) .. ' ' .. tostring(cell.leftUp) .. ' ' .. tostring(cell.onSceneObjectLoad))
    cell.center = Vector3.New(5, 0, 5)
    cell.range = 2.5
    cell.priority = 7
    cell.cube = GameObject.Find('WorldRoot')
    cell.serializeInfo = { info }
    cell.onSceneObjectLoad = function(go) end
    local child = TreeNode.New()
    cell.leftUp = child
    cell.rightDown = child
    Record(tostring(cell.leftUp:equal(child)) .. ' ' .. tostring(cell.leftUp:equal(cell.rightDown)) .. ' ' ..
      tostring(cell:equal(child)) .. ' ' .. tostring(cell.leftUp == child) .. ' ' .. cell.range .. ' ' ..
      cell.cube.name .. ' ' .. cell.serializeInfo[1].name .. ' ' .. type(cell.onSceneObjectLoad))
    cell.isEnter = true
    cell.asyncLoad = false
    cell:OnEnter()
    Record(#cell.objects .. ' ' .. cell.objects[1].name .. ' ' .. cell.loadedTemplate[1] .. ' ' ..
      tostring(cell.isLoading))
    cell:OnExit()
    Record(#cell.objects .. ' ' .. #cell.loadedTemplate .. ' ' .. tostring(cell.isLoading))
    cell.leftDown = nil
  )");
  EXPECT_THAT(Records(), ::testing::ElementsAre("0 0 (0.00, 0.00, 0.00)", "walls 4 0.5 UI 3.0", "2 roof 2",
                                                "false 0.0 false true 0 0 0 nil nil nil",
                                                "true true false true 2.5 WorldRoot r function",
                                                "1 r world/rock.prefab true", "0 0 false"));
}

TEST_F(StreamingLuaTest, TreesRebuildCountTheirOwnLoadsAndWriteText) {
  StartLua();
  Run(R"(
    local empty = Z5QuadTree.New()
    Record(tostring(empty.root) .. ' [' .. empty:ToLua() .. '] ' .. Z5QuadTree.minCount)
    local tree = Z5QuadTree.CreateTree(Vector3.New(0, 0, 0), 16)
    local root = tree.root
    local a = tree:AddNode(root, 'leftUp', Vector3.New(-8, 0, -8), 8, nil)
    local b = tree:AddNode(root, 'leftDown', Vector3.New(-8, 0, 8), 8, function() end)
    local c = tree:AddNode(root, 'rightUp', Vector3.New(8, 0, -8), 8)
    local d = tree:AddNode(root, 'anything', Vector3.New(8, 0, 8), 8, nil)
    local e = tree:AddNode(root, 'rightDown', Vector3.New(9, 0, 9), 4, nil)
    Record(tostring(root.leftUp:equal(a)) .. tostring(root.leftDown:equal(b)) .. tostring(root.rightUp:equal(c)) ..
      tostring(root.rightDown:equal(e)) .. tostring(root.rightDown:equal(d)) .. ' ' .. root.rightDown.range ..
      ' ' .. type(b.onSceneObjectLoad))
    local info = tree:AddNodeSceneObjectInfo(a, 'world/rock.prefab', 'WorldRoot', Vector3.New(1, 0, 1),
      Vector3.New(0, 45, 0), Vector3.New(1, 1, 1), '', 'rock')
    Record(#a.serializeInfo .. ' ' .. a.serializeInfo[1].name .. ' ' .. info.localRotation.y .. ' ' ..
      #info.lightmapInfos .. ' ' .. #info.childLayer)
    local text = tree:printNode(a, 2, 'head\n')
    Record(text)

    local t1 = tree:AddSceneObject('world/rock.prefab')
    local t2 = tree:AddSceneObject('world/rock.prefab')
    local map = tree.templateMap
    local entry = map['world/rock.prefab']
    Record(tostring(t1 == t2) .. ' ' .. t1.name .. ' ' .. entry.name .. ' ' .. entry.refCount .. ' ' ..
      tostring(entry.template == t1) .. ' ' .. tostring(tree:AddSceneObject('world/missing.prefab')))
    tree:RemoveSceneObject('world/rock.prefab')
    Record(tree.templateMap['world/rock.prefab'].refCount)
    tree:RemoveSceneObject('world/rock.prefab')
    tree:RemoveSceneObject('never/seen.prefab')
    Record(tostring(tree.templateMap['world/rock.prefab']) .. ' ' .. Z5AssetBundleLoader.Instance:RefCount('world.ab'))

    tree:GenTree({}, Vector3.New(1, 2, 3), 32, 4)
    Record(tree.root.range .. ' ' .. tostring(tree.root.leftUp))
    tree.root = nil
    Record('[' .. tree:ToLua() .. ']')
  )");
  ASSERT_EQ(Records().size(), 9u);
  EXPECT_EQ(Records()[0], "nil [] 1");
  EXPECT_EQ(Records()[1], "truetruetruetruefalse 4.0 function");
  EXPECT_EQ(Records()[2], "1 rock 45.0 0 0");
  EXPECT_EQ(Records()[3],
            "head\n\t\tcenter ={-8,0,-8},\n\t\trange=8,\n\t\tgameObjects = {\n\t\t[1]={\n"
            "\t\t\tprefabPath =\"world/rock.prefab\",\n\t\t\tparentPath =\"WorldRoot\",\n"
            "\t\t\tlocalPosition ={1,0,1},\n\t\t\tlocalRotation ={0,45,0},\n\t\t\tlocalScale ={1,1,1},\n"
            "\t\t\tlayer =\"\",\n\t\t\tname =\"rock\",\n\t\t\tlightmapInfo ={\n\t\t\t},\n\t\t\tchildLayer ={\n"
            "\t\t\t},\n\t\t},\n\t\t},\n");
  EXPECT_EQ(Records()[4], "true rock world/rock.prefab 2 true nil");
  EXPECT_EQ(Records()[5], "1");
  // The tree's own release gives the loader nothing back: the two loads keep their use.
  EXPECT_EQ(Records()[6], "nil 1");
  EXPECT_EQ(Records()[7], "32.0 nil");
  EXPECT_EQ(Records()[8], "[]");
  EXPECT_NE(ErrorOf("Z5QuadTree.New():GenTree({ 1 }, Vector3.New(0, 0, 0), 8, 1)"), "");
  EXPECT_NE(ErrorOf("Z5QuadTree.New():AddNode(nil, 'leftUp', Vector3.New(0, 0, 0), 8, nil)"), "");
  EXPECT_THAT(ErrorOf("Z5QuadTree.New():AddSceneObject('world/note.txt')"),
              ::testing::HasSubstr("is not an object template"));
}

TEST_F(StreamingLuaTest, TheManagersQueriesRequestsAndReleases) {
  StartLua();
  Run(R"(
    local mgr = Z5QuadTreeObjMgr.Instance()
    Record(tostring(mgr == Z5QuadTreeObjMgr.instance) .. ' ' .. mgr.timeout .. ' ' .. tostring(mgr.curEnterNodes))
    mgr:setTimeout(2.5)
    local function tree(x, path)
      local t = Z5QuadTree.CreateTree(Vector3.New(x, 0, 0), 4)
      t:AddNodeSceneObjectInfo(t.root, path, 'WorldRoot', Vector3.New(x, 0, 0), Vector3.New(0, 0, 0),
        Vector3.New(1, 1, 1), '', path)
      return t
    end
    Large, Mid, Small = tree(0, 'world/rock.prefab'), tree(10, 'world/house.prefab'), tree(20, 'world/lit.prefab')
    local first = mgr:GetVisableNodes(true, Large, Mid, Small, Vector3.New(0, 0, 0), 30, 30, 30)
    Record(#first .. ' ' .. tostring(first[1]:equal(Large.root)) .. ' ' .. tostring(first[1].isEnter) .. ' ' ..
      mgr.timeout .. ' ' .. #mgr.curEnterNodes)
    local near = mgr:getNodesAtPosition(Vector3.New(0, 0, 0), Large, 30, Mid, 1, Small, 30)
    local list = { 'kept' }
    mgr:getVisableNode(Mid.root, Vector3.New(12, 0, 0), 1, list)
    mgr:getVisableNode(nil, Vector3.New(12, 0, 0), 1, list)
    Record(#near .. ' ' .. near[2].serializeInfo[1].name .. ' ' .. #list .. ' ' .. list[1] .. ' ' ..
      tostring(list[2]:equal(Mid.root)))
    local all = mgr:GetVisableNodes(false, Large, Mid, Small, Vector3.New(10, 0, 0), 30, 30, 30)
    Record(#all .. ' ' .. tostring(Large.root.isEnter) .. tostring(Mid.root.isLoading) .. tostring(Small.root.asyncLoad))
    Clones = {}
    Mid.root.onSceneObjectLoad = function(go) Clones[#Clones + 1] = go.name end
  )");
  Step(8);
  Run(R"(
    local mgr = Z5QuadTreeObjMgr.Instance()
    Record(#Clones .. ' ' .. (Clones[1] or '-') .. ' ' .. #Large.root.objects .. #Mid.root.objects .. #Small.root.objects)
    mgr:GetVisableNodes(false, nil, Mid, nil, Vector3.New(10, 0, 0), 30, 30, 30)
    Record(#Large.root.objects .. #Mid.root.objects .. #Small.root.objects .. ' ' .. tostring(Large.root.isEnter))
    mgr:RemoveAll()
    Record(#Mid.root.objects .. ' ' .. #mgr.curEnterNodes)

    local got = {}
    local info = SceneObjectSerializeInfo.New()
    info.templatePath = 'world/rock.prefab'
    mgr:AddSceneObjectSync(info, function(i, t) got[#got + 1] = 'sync ' .. tostring(i == info) .. ' ' .. t.name end)
    mgr:AddSceneObject(info, function(i, t) got[#got + 1] = 'queued ' .. t.name end)
    mgr:AddSceneObject(info)
    Got = got
    Info = info
  )");
  Step(3);
  Run(R"(
    local mgr = Z5QuadTreeObjMgr.Instance()
    Record(table.concat(Got, ', '))
    mgr:RemoveSceneObject('world/rock.prefab')
    mgr:RemoveSceneObject('world/rock.prefab')
    Record(Z5AssetBundleLoader.Instance:RefCount('world.ab'))
    mgr:RemoveSceneObject('world/rock.prefab')
    Record(Z5AssetBundleLoader.Instance:RefCount('world.ab'))
    mgr:AddSceneObjectSync(Info, nil)
    mgr:cleanAll()
    Record(Z5AssetBundleLoader.Instance:RefCount('world.ab'))
  )");
  ASSERT_EQ(Records().size(), 11u);
  EXPECT_EQ(Records()[0], "true 5.0 nil");
  EXPECT_EQ(Records()[1], "1 true false 2.5 1");
  EXPECT_EQ(Records()[2], "2 world/lit.prefab 2 kept true");
  EXPECT_EQ(Records()[3], "3 truetruetrue");
  // The function was set before the house's request arrived: the arrival reads the cell's own.
  EXPECT_EQ(Records()[4], "1 world/house.prefab 111");
  EXPECT_EQ(Records()[5], "010 false");
  EXPECT_EQ(Records()[6], "0 1");
  EXPECT_EQ(Records()[7], "sync true rock, queued rock");
  EXPECT_EQ(Records()[8], "1");
  EXPECT_EQ(Records()[9], "0");
  EXPECT_EQ(Records()[10], "0");
  EXPECT_NE(ErrorOf("Z5QuadTreeObjMgr.Instance():AddSceneObject(nil, nil)"), "");
  EXPECT_NE(ErrorOf("Z5QuadTreeObjMgr.Instance():getVisableNode(nil, Vector3.New(0, 0, 0), 1, nil)"), "");
}

TEST_F(StreamingLuaTest, RenderersCarryLightmapDataFromScenesAndScripts) {
  engine::ComponentRegistry::Add(worldRoot, "Renderer");
  StartLua();
  Run(R"(
    local r = GameObject.Find('WorldRoot'):GetComponent('Renderer')
    Record(r.lightmapIndex .. ' ' .. r.lightmapScaleOffset:ToString())
    r.lightmapIndex = 2
    r.lightmapScaleOffset = Vector4.New(0.5, 0.25, 0.125, 1)
    Record(r.lightmapIndex .. ' ' .. r.lightmapScaleOffset.y .. ' ' .. r.lightmapScaleOffset.w)
  )");
  EXPECT_THAT(Records(), ::testing::ElementsAre("-1 (1.00, 1.00, 0.00, 0.00)", "2 0.25 1.0"));
  auto templ = engine::ObjectTemplate::FromText(
      R"({"object": {"name": "lm", "components": [{"type": "Renderer", "fields": {"lightmapIndex": 3,
          "lightmapScaleOffset": [0.5, 0.5, 0.25, 0]}}]}})",
      "lm");
  engine::GameObject* go = engine::Instantiate(templ);
  auto* r = go->GetComponent<engine::Renderer>();
  EXPECT_EQ(r->lightmapIndex, 3);
  EXPECT_FLOAT_EQ(r->lightmapScaleOffset.z, 0.25f);
  auto bad = engine::ObjectTemplate::FromText(
      R"({"object": {"name": "x", "components": [{"type": "Renderer", "fields": {"lightmapScaleOffset": [1]}}]}})", "bad");
  EXPECT_THROW(engine::Instantiate(bad), engine::SceneError);
}

}  // namespace
}  // namespace worldtest
