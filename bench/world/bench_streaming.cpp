// Streaming quad trees: the visible-cell query on complete trees of depth 4 to 12 at a
// fixed radius, fitted against the number of cells (the walk prunes every subtree whose
// cell misses the player's square, so it should grow with the depth: logarithmic); and a
// player walking a path through three trees of depth 10, the cost per frame of the
// query with its enter/leave difference (the clone requests queue; cloning is not
// measured).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/engine/AssetTypes.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "world/Z5QuadTree.h"
#include "world/Z5QuadTreeObjMgr.h"

namespace {

using world::TreeNode;
using world::Z5QuadTree;
using world::Z5QuadTreeObjMgr;

constexpr int kLeafLength = 8;

// The builder's layout, every cell filled: a cell of length L has its four children at
// its centre ± L/2 with range L, down to cells of length kLeafLength.
void Fill(TreeNode& cell, int length, int levelsLeft, const std::shared_ptr<world::SceneObjectSerializeInfo>& record,
          size_t& cells) {
  ++cells;
  cell.serializeInfo.push_back(record);
  if (levelsLeft <= 1) return;
  const float h = static_cast<float>(length / 2);
  const engine::Vector3 c = cell.center;
  std::shared_ptr<TreeNode>* slots[4] = {&cell.leftUp, &cell.leftDown, &cell.rightUp, &cell.rightDown};
  const float dx[4] = {-h, -h, h, h}, dz[4] = {-h, h, -h, h};
  for (int q = 0; q < 4; ++q) {
    auto child = std::make_shared<TreeNode>();
    child->center = {c.x + dx[q], c.y, c.z + dz[q]};
    child->range = static_cast<float>(length);
    *slots[q] = child;
    Fill(*child, length / 2, levelsLeft - 1, record, cells);
  }
}

// A complete tree of `depth` levels whose smallest cells have length kLeafLength.
std::shared_ptr<Z5QuadTree> CompleteTree(int depth, const std::string& templatePath, size_t& cells) {
  const int total = kLeafLength << (depth - 1);
  auto tree = Z5QuadTree::CreateTree({0, 0, 0}, total);
  auto record = std::make_shared<world::SceneObjectSerializeInfo>();
  record->templatePath = templatePath;
  cells = 0;
  Fill(*tree->root, total, depth, record, cells);
  return tree;
}

// Points spread over the world's square (a fixed sequence).
std::vector<engine::Vector3> Points(float half, int count) {
  std::vector<engine::Vector3> out;
  unsigned seed = 12345;
  for (int i = 0; i < count; ++i) {
    seed = seed * 1664525u + 1013904223u;
    const float u = static_cast<float>(seed >> 8) / 16777216.0f;
    seed = seed * 1664525u + 1013904223u;
    const float v = static_cast<float>(seed >> 8) / 16777216.0f;
    out.push_back({(u * 2 - 1) * half, 0, (v * 2 - 1) * half});
  }
  return out;
}

// The query from `points` in turn, radius 8 (a leaf cell's length).
void VisibleCells(benchmark::State& state, const std::vector<engine::Vector3>& points,
                  const std::shared_ptr<Z5QuadTree>& tree, size_t cells) {
  Z5QuadTreeObjMgr::NodeList list;
  list.reserve(256);
  size_t i = 0, listed = 0;
  for (auto _ : state) {
    list.clear();
    Z5QuadTreeObjMgr::getVisableNode(tree->root, points[i++ % points.size()], 8.0f, list);
    listed += list.size();
    benchmark::DoNotOptimize(list.data());
  }
  state.SetComplexityN(static_cast<int64_t>(cells));
  state.counters["cells"] = static_cast<double>(cells);
  state.counters["listed"] = static_cast<double>(listed) / static_cast<double>(state.iterations());
}

// A player walking across the world, 0.25 units a query (the cells it reaches stay warm).
void BM_VisibleCells(benchmark::State& state) {
  const int depth = static_cast<int>(state.range(0));
  size_t cells = 0;
  auto tree = CompleteTree(depth, "t", cells);
  const float half = static_cast<float>(kLeafLength << (depth - 1)) * 0.9f;
  std::vector<engine::Vector3> path;
  for (float t = -half; t < half; t += 0.25f) path.push_back({t, 0, t * 0.5f});
  VisibleCells(state, path, tree, cells);
}
BENCHMARK(BM_VisibleCells)->DenseRange(4, 12)->Complexity(benchmark::oLogN)->Unit(benchmark::kNanosecond);

// From points scattered over the world (each query's cells are mostly not in a cache).
void BM_VisibleCellsScattered(benchmark::State& state) {
  const int depth = static_cast<int>(state.range(0));
  size_t cells = 0;
  auto tree = CompleteTree(depth, "t", cells);
  VisibleCells(state, Points(static_cast<float>(kLeafLength << (depth - 1)), 1024), tree, cells);
}
BENCHMARK(BM_VisibleCellsScattered)->DenseRange(4, 12)->Complexity(benchmark::oLogN)->Unit(benchmark::kNanosecond);

void BM_WalkEnterLeaveDepth10(benchmark::State& state) {
  engine::Engine::Reset();
  auto* mgr = engine::GameObject::Create("host")->AddComponent<Z5QuadTreeObjMgr>();
  // A loaded template, held for the whole run: every request queues at once.
  auto templ = std::make_shared<const engine::ObjectTemplate>(
      engine::ObjectTemplate::FromText(R"({"object": {"name": "t"}})", "bench"));
  mgr->templateMap.insert_or_assign("t", world::ObjectTemplateEntry{engine::TemplateAsset::Create("t", templ), 1 << 30});
  size_t cells = 0, total = 0;
  auto large = CompleteTree(10, "t", cells);
  total += cells;
  auto mid = CompleteTree(10, "t", cells);
  total += cells;
  auto small = CompleteTree(10, "t", cells);
  total += cells;
  const float half = static_cast<float>(kLeafLength << 9);

  // Back and forth on a diagonal, 0.25 units a frame.
  float t = -half * 0.9f, dir = 1;
  size_t frames = 0, inView = 0, entered = 0;
  for (auto _ : state) {
    t += 0.25f * dir;
    if (t > half * 0.9f || t < -half * 0.9f) dir = -dir;
    const size_t queued = mgr->loadRequestQueue.size();
    auto list = mgr->GetVisableNodes(false, large.get(), mid.get(), small.get(), {t, 0, t * 0.5f}, 24, 12, 6);
    inView += list.size();
    entered += mgr->loadRequestQueue.size() - queued;
    if ((++frames & 255) == 0) {
      state.PauseTiming();
      mgr->loadRequestQueue.clear();
      state.ResumeTiming();
    }
  }
  state.counters["cells"] = static_cast<double>(total);
  state.counters["in_view"] = static_cast<double>(inView) / static_cast<double>(frames);
  state.counters["entered"] = static_cast<double>(entered) / static_cast<double>(frames);
  mgr->loadRequestQueue.clear();
  mgr->curEnterNodes.reset();
  engine::Engine::Reset();
}
BENCHMARK(BM_WalkEnterLeaveDepth10)->Unit(benchmark::kNanosecond);

}  // namespace
