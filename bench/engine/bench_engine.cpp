// The frame loop's cost against plain virtual calls, and the cost of resuming routines.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"

namespace {

constexpr int kCount = 10000;

class Counter : public engine::MonoBehaviour {
  Z5_COMPONENT(Counter, engine::MonoBehaviour)
 public:
  void Update() override { ++ticks; }
  long ticks = 0;
};

struct PlainBase {
  virtual ~PlainBase() = default;
  virtual void Update() = 0;
};
struct Plain : PlainBase {
  void Update() override { ++ticks; }
  long ticks = 0;
};

// One frame of the engine with 10,000 active components that only have Update.
void BM_FrameWithComponents(benchmark::State& state) {
  engine::EngineScope scope;
  engine::Time::set_fixedDeltaTime(1.0f);  // no fixed steps in a 1/60 s frame
  for (int i = 0; i < kCount; ++i) engine::GameObject::Create("c")->AddComponent<Counter>();
  engine::Engine::Step(1.0f / 60.0f);  // Start runs once
  for (auto _ : state) engine::Engine::Step(1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_FrameWithComponents)->Unit(benchmark::kMicrosecond);

// The same count of virtual calls in a plain loop.
void BM_PlainVirtualCalls(benchmark::State& state) {
  std::vector<std::unique_ptr<PlainBase>> objects;
  for (int i = 0; i < kCount; ++i) objects.push_back(std::make_unique<Plain>());
  for (auto _ : state) {
    for (auto& o : objects) o->Update();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_PlainVirtualCalls)->Unit(benchmark::kMicrosecond);

class Waiter : public engine::MonoBehaviour {
  Z5_COMPONENT(Waiter, engine::MonoBehaviour)
 public:
  long resumes = 0;
  engine::Routine Loop() {
    for (;;) {
      co_await engine::NextFrame{};
      ++resumes;
    }
  }
};

// One frame in which 10,000 routines resume after a next-frame wait (frame overhead
// of a single object included).
void BM_ResumeRoutines(benchmark::State& state) {
  engine::EngineScope scope;
  engine::Time::set_fixedDeltaTime(1.0f);
  auto* owner = engine::GameObject::Create("owner")->AddComponent<Waiter>();
  for (int i = 0; i < kCount; ++i) owner->StartCoroutine(owner->Loop());
  engine::Engine::Step(1.0f / 60.0f);
  for (auto _ : state) engine::Engine::Step(1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_ResumeRoutines)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// Tearing down a scene of N objects, each with a behaviour: as siblings under one root,
// and as roots. The time per object stays flat as N grows (linear teardown).
class Leaf : public engine::MonoBehaviour {
  Z5_COMPONENT(Leaf, engine::MonoBehaviour)
 public:
  void OnDestroy() override { ++destroyed; }
  static inline long destroyed = 0;
};

void BuildScene(int count, bool underOneRoot) {
  engine::GameObject* root = underOneRoot ? engine::GameObject::Create("root") : nullptr;
  for (int i = 0; i < count; ++i) {
    engine::GameObject* go = engine::GameObject::Create("leaf");
    if (root) go->transform()->SetParent(root->transform(), false);
    go->AddComponent<Leaf>();
  }
}

void Teardown(benchmark::State& state, bool underOneRoot) {
  const int count = static_cast<int>(state.range(0));
  engine::EngineScope scope;
  for (auto _ : state) {
    state.PauseTiming();
    BuildScene(count, underOneRoot);
    state.ResumeTiming();
    engine::Engine::Reset();
  }
  state.SetItemsProcessed(state.iterations() * count);
  state.SetComplexityN(count);
}

void BM_TeardownSiblings(benchmark::State& state) { Teardown(state, true); }
BENCHMARK(BM_TeardownSiblings)->RangeMultiplier(4)->Range(10000, 160000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_TeardownRoots(benchmark::State& state) { Teardown(state, false); }
BENCHMARK(BM_TeardownRoots)->RangeMultiplier(4)->Range(10000, 160000)->Unit(benchmark::kMillisecond)->Complexity();

// One object destroyed at once among N siblings, the first of them.
void BM_DestroyOneAmongSiblings(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  engine::EngineScope scope;
  BuildScene(count, true);
  for (auto _ : state) {
    state.PauseTiming();
    engine::GameObject* go = engine::GameObject::Create("one");
    go->transform()->SetParent(engine::GameObject::Find("root")->transform(), false);
    go->transform()->SetSiblingIndex(0);
    state.ResumeTiming();
    engine::Object::DestroyImmediate(go);
  }
  state.SetComplexityN(count);
}
BENCHMARK(BM_DestroyOneAmongSiblings)
    ->RangeMultiplier(4)
    ->Range(10000, 160000)
    ->Iterations(2000)  // the paused set-up moves every sibling
    ->Unit(benchmark::kMicrosecond)
    ->Complexity();
