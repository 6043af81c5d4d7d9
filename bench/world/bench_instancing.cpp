// Frames of instanced scenery and grass: 40 instance groups of 500 placements each over
// a 400 x 400 field and a grass field of 400 clump groups of 25 clumps, seen by the main
// camera while it turns fast (every group refreshed each frame), steps slowly (one group
// in five), or stays still after one refresh (culling paused, the last sets drawn). Each
// iteration is one whole engine frame; the counters give the instances and clumps drawn
// per frame.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Draws.h"
#include "world/GrassGroupManager.h"
#include "world/InstanceGroup.h"
#include "world/InstanceGroupManager.h"

namespace {

using engine::Matrix4x4;
using engine::Vector3;
using engine::Vector4;

constexpr int kGroups = 40;
constexpr int kPerGroup = 500;
constexpr int kGrassGroups = 400;
constexpr int kClumps = 25;

float Next(unsigned& seed) {
  seed = seed * 1664525u + 1013904223u;
  return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
}

engine::Mesh* MakeMesh() {
  engine::Mesh* m = engine::Mesh::Create("blade");
  m->set_vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  m->set_triangles({0, 1, 2});
  return m;
}

engine::Transform* BuildScene() {
  engine::Engine::Reset();
  engine::Screen::SetResolution(160, 90);
  engine::GameObject* cam = engine::GameObject::Create("Camera");
  cam->set_tag("MainCamera");
  cam->AddComponent<engine::Camera>();
  cam->transform()->set_position({0, 2, 0});
  engine::Mesh* mesh = MakeMesh();
  unsigned seed = 7;

  engine::GameObject* groups = engine::GameObject::Create("Instances");
  groups->SetActive(false);
  groups->AddComponent<world::InstanceGroupManager>();
  for (int g = 0; g < kGroups; ++g) {
    auto* group = groups->AddComponent<world::InstanceGroup>();
    group->mesh = mesh;
    group->realMaterial = engine::Material::Create("rock", nullptr);
    group->instanceCount = kPerGroup;
    for (int i = 0; i < kPerGroup; ++i) {
      const Vector3 p{Next(seed) * 400 - 200, 0, Next(seed) * 400 - 200};
      group->mat44.push_back(Matrix4x4::Translate(p));
      group->packedSpheres.push_back(Vector4(p.x, p.y, p.z, 1));
    }
  }
  groups->SetActive(true);

  engine::GameObject* grassObject = engine::GameObject::Create("Grass");
  grassObject->SetActive(false);
  auto* grass = grassObject->AddComponent<world::GrassGroupManager>();
  grass->grassMesh = mesh;
  grass->grassMaterial = engine::Material::Create("grass", nullptr);
  for (int g = 0; g < kGrassGroups; ++g) {
    const Vector3 c{Next(seed) * 200 - 100, 0, Next(seed) * 200 - 100};
    world::GrassGroupInfo info;
    info.grassCount = kClumps;
    for (int i = 0; i < kClumps; ++i) {
      info.mat44.push_back(Matrix4x4::Translate({c.x + Next(seed) * 4 - 2, 0, c.z + Next(seed) * 4 - 2}));
      info.packedInfo.push_back(Vector4(Next(seed), 1, 0, 0));
    }
    grass->grassGroupInfos.push_back(std::move(info));
    grass->packedSpheres.push_back(Vector4(c.x, c.y, c.z, 3));
  }
  grassObject->SetActive(true);
  return cam->transform();
}

// 0: turning fast, 1: stepping slowly, 2: still.
void BM_InstancingFrame(benchmark::State& state) {
  engine::Transform* cam = BuildScene();
  const int mode = static_cast<int>(state.range(0));
  long instances = 0, clumps = 0, frames = 0;
  float yaw = 0;
  if (mode == 2) {  // one refresh, so the groups keep a visible set while still
    cam->set_eulerAngles({0, 20, 0});
    engine::Engine::Step(1.0f / 60.0f);
  }
  for (auto _ : state) {
    if (mode == 0) {
      yaw += 20;
      cam->set_eulerAngles({0, yaw, 0});
    } else if (mode == 1) {
      cam->set_position(cam->position() + glm::vec3(0.5f, 0, 0));
    }
    engine::Engine::Step(1.0f / 60.0f);
    for (const engine::DrawRecord& d : engine::Graphics::FrameDraws())
      (d.material && d.material->name() == "grass" ? clumps : instances) += d.count;
    ++frames;
  }
  state.counters["instances/frame"] = frames ? static_cast<double>(instances) / static_cast<double>(frames) : 0;
  state.counters["clumps/frame"] = frames ? static_cast<double>(clumps) / static_cast<double>(frames) : 0;
  state.SetLabel(mode == 0 ? "turning" : mode == 1 ? "stepping" : "still");
  engine::Engine::Reset();
}
BENCHMARK(BM_InstancingFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
