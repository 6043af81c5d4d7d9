// The rendering data model: material and global values kept by kind, keywords, the
// global write log, camera notifications with nested renders, culling groups, command
// buffers, the frame's draw records, render settings and the lighting components' scene
// fields.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/engine/Assets.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/CullingGroup.h"
#include "platform/engine/render/Draws.h"
#include "platform/engine/render/RenderSettings.h"

using namespace engine;

namespace {

class RenderDataTest : public ::testing::Test {
 protected:
  EngineScope scope_;
  LogCapture log_;

  // A camera at the origin looking down +z, 60 degrees, aspect 16:9.
  static Camera* MakeCamera(const std::string& name, Vector3 position = {}) {
    GameObject* go = GameObject::Create(name);
    go->transform()->set_position({position.x, position.y, position.z});
    auto* c = go->AddComponent<Camera>();
    return c;
  }
};

TEST_F(RenderDataTest, MaterialValuesAreKeptByKindAndCopiedWithKeywords) {
  Shader* shader = Shader::Create("Custom/Lit");
  Material* m = Material::Create("m", shader);
  Texture2D* tex = Texture2D::Create(2, 2);
  m->SetColor("_Tint", Color(1, 0.5f, 0.25f, 1));
  m->SetVector("_Wave", Vector4(1, 2, 3, 4));
  m->SetFloat("_Exposure", 2.5f);
  m->SetTexture("_MainTex", tex);
  m->EnableKeyword("LIGHTMAP_ON");
  m->EnableKeyword("LIGHTMAP_ON");
  m->EnableKeyword("INSTANCING_ON");
  m->enableInstancing = true;

  // A colour is not a vector of the same name, and unset values read as zero.
  EXPECT_EQ(m->GetColor("_Tint"), Color(1, 0.5f, 0.25f, 1));
  EXPECT_EQ(m->GetVector("_Tint"), Vector4());
  EXPECT_EQ(m->GetFloat("_Wave"), 0.0f);
  EXPECT_TRUE(m->HasProperty("_MainTex"));
  EXPECT_FALSE(m->HasProperty("_Nothing"));
  EXPECT_EQ(m->shaderKeywords(), (std::vector<std::string>{"LIGHTMAP_ON", "INSTANCING_ON"}));

  Material* copy = Material::CreateCopy(*m);
  copy->SetFloat("_Exposure", 1.0f);
  copy->DisableKeyword("LIGHTMAP_ON");
  EXPECT_NE(copy, m);
  EXPECT_EQ(copy->shader.get(), shader);
  EXPECT_EQ(copy->GetTexture("_MainTex"), tex);
  EXPECT_EQ(copy->GetVector("_Wave"), Vector4(1, 2, 3, 4));
  EXPECT_TRUE(copy->enableInstancing);
  EXPECT_EQ(m->GetFloat("_Exposure"), 2.5f) << "the copy is its own";
  EXPECT_TRUE(m->IsKeywordEnabled("LIGHTMAP_ON"));
  EXPECT_FALSE(copy->IsKeywordEnabled("LIGHTMAP_ON"));

  EXPECT_EQ(Shader::Find("Custom/Lit"), shader);
  EXPECT_EQ(Shader::Find("Custom/None"), nullptr);
}

TEST_F(RenderDataTest, GlobalValuesKeywordsAndTheirWriteOrder) {
  Texture2D* tex = Texture2D::Create(1, 1);
  Shader::SetGlobalVector("_A", Vector4(1, 2, 3, 4));
  Shader::SetGlobalColor("_B", Color(0.1f, 0.2f, 0.3f, 1));
  Shader::SetGlobalFloat("_C", 7.0f);
  Shader::SetGlobalTexture("_D", tex);
  Shader::SetGlobalTexture("_E", nullptr);
  EXPECT_EQ(Shader::GetGlobalVector("_A"), Vector4(1, 2, 3, 4));
  EXPECT_EQ(Shader::GetGlobalVector("_B"), Vector4()) << "colours are their own kind";
  EXPECT_EQ(Shader::GetGlobalColor("_B"), Color(0.1f, 0.2f, 0.3f, 1));
  EXPECT_EQ(Shader::GetGlobalFloat("_C"), 7.0f);
  EXPECT_EQ(Shader::GetGlobalTexture("_D"), tex);
  EXPECT_TRUE(Shader::GlobalValues().Has(ShaderValueKind::Texture, Shader::PropertyToID("_E")));

  auto writes = Shader::GlobalWrites();
  ASSERT_EQ(writes.size(), 5u);
  const std::array<std::string, 5> names{"_A", "_B", "_C", "_D", "_E"};
  const std::array<ShaderValueKind, 5> kinds{ShaderValueKind::Vector, ShaderValueKind::Color, ShaderValueKind::Float,
                                             ShaderValueKind::Texture, ShaderValueKind::Texture};
  for (size_t i = 0; i < writes.size(); ++i) {
    EXPECT_EQ(Shader::PropertyName(writes[i].id), names[i]);
    EXPECT_EQ(writes[i].kind, kinds[i]);
  }
  for (size_t i = 0; i < Shader::kGlobalWriteLog + 10; ++i) Shader::SetGlobalFloat("_C", 1.0f);
  EXPECT_EQ(Shader::GlobalWrites().size(), Shader::kGlobalWriteLog) << "the log is bounded";

  Shader::EnableKeyword("_PLAYER_INTERACTIVE_ON");
  EXPECT_TRUE(Shader::IsKeywordEnabled("_PLAYER_INTERACTIVE_ON"));
  Shader::DisableKeyword("_PLAYER_INTERACTIVE_ON");
  EXPECT_FALSE(Shader::IsKeywordEnabled("_PLAYER_INTERACTIVE_ON"));

  Engine::Reset();
  EXPECT_TRUE(Shader::GlobalValues().empty());
  EXPECT_TRUE(Shader::GlobalWrites().empty());
}

TEST_F(RenderDataTest, NotificationsRunInOrderAndAllowNestedRenders) {
  Camera* main = MakeCamera("main");
  main->gameObject()->set_tag("MainCamera");
  Camera* mirror = MakeCamera("mirror");
  mirror->set_enabled(false);
  std::vector<std::string> seen;
  main->AddPainter([&](Camera& c, Surface&, const Camera::Viewport&) { seen.push_back("paint " + c.name()); });
  mirror->AddPainter([&](Camera& c, Surface&, const Camera::Viewport&) { seen.push_back("paint " + c.name()); });
  Camera::onPreCull().Add([&](Camera& c) {
    seen.push_back("cull " + c.name() + " current " + (Camera::current() ? Camera::current()->name() : "none"));
    if (&c == main) mirror->Render();  // a nested render
    if (&c == main) c.Render();        // refused: it is rendering
  });
  const int pre = Camera::onPreRender().Add([&](Camera& c) { seen.push_back("render " + c.name()); });
  Camera::onPostRender().Add([&](Camera& c) { seen.push_back("post " + c.name()); });

  Engine::Step(0.02f);
  EXPECT_EQ(seen, (std::vector<std::string>{"cull main current main", "cull mirror current mirror", "render mirror",
                                            "paint mirror", "post mirror", "render main", "paint main",
                                            "post main"}));
  EXPECT_EQ(mirror->renderCount(), 1);
  EXPECT_EQ(log_.Messages(LogType::Error).size(), 1u);

  // A handler removed during a pass is not called in it.
  seen.clear();
  Camera::onPreCull().Add([&](Camera&) { Camera::onPreRender().Remove(pre); });
  main->Render();
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "render main"), 0);
}

TEST_F(RenderDataTest, CullingGroupsComputeVisibilityAndBandsAtTheirCameraCull) {
  Camera* cam = MakeCamera("cam");
  Camera* other = MakeCamera("other");
  CullingGroup group;
  group.set_targetCamera(cam);
  group.SetDistanceReferencePoint(cam->transform());
  group.SetBoundingDistances({10.0f, 50.0f});
  group.SetBoundingSpheres({
      BoundingSphere({0, 0, 5}, 1),      // ahead, near
      BoundingSphere({0, 0, -5}, 1),     // behind
      BoundingSphere({0, 0, 30}, 1),     // ahead, second band
      BoundingSphere({0, 0, 100}, 1),    // ahead, beyond the bands
      BoundingSphere(Vector4(2, 0, 11, 2)),  // packed: its near edge is 9.2 away
  });
  int cullsBefore = 0;
  Camera::onPreRender().Add([&](Camera& c) {
    if (&c == cam) cullsBefore = group.cullCount();
  });
  other->Render();
  EXPECT_EQ(group.cullCount(), 0) << "another camera does not cull the group";
  cam->Render();
  EXPECT_EQ(cullsBefore, 1) << "culled before the before-render notification";

  EXPECT_TRUE(group.IsVisible(0));
  EXPECT_FALSE(group.IsVisible(1));
  EXPECT_EQ(group.GetDistance(0), 0);
  EXPECT_EQ(group.GetDistance(2), 1);
  EXPECT_EQ(group.GetDistance(3), 2);
  EXPECT_EQ(group.GetDistance(4), 0);
  EXPECT_FALSE(group.IsVisible(99));
  EXPECT_EQ(group.GetDistance(-1), 2);

  std::vector<int> out(8, -1);
  EXPECT_EQ(group.QueryIndices(true, 0, out), 2);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[1], 4);
  // The output bounds the query.
  std::array<int, 1> one{-1};
  EXPECT_EQ(group.QueryIndices(true, one), 1);
  EXPECT_EQ(one[0], 0);
  EXPECT_EQ(group.QueryIndices(true, std::span<int>()), 0);
  EXPECT_EQ(group.QueryIndices(true, out, 3), 2) << "from the first index on";

  // Only the counted spheres take part; a count past the spheres is clamped.
  group.SetBoundingSphereCount(1);
  EXPECT_EQ(group.QueryIndices(true, out), 1);
  group.SetBoundingSphereCount(1000);
  EXPECT_EQ(group.boundingSphereCount(), 5);
  group.SetBoundingSphereCount(0);
  cam->Render();
  EXPECT_EQ(group.QueryIndices(true, out), 0);

  group.Dispose();
  const int culls = group.cullCount();
  cam->Render();
  EXPECT_EQ(group.cullCount(), culls);
}

TEST_F(RenderDataTest, CommandBuffersAndDrawsAreRecordedForTheFrame) {
  Camera* cam = MakeCamera("cam");
  Mesh* mesh = Mesh::Create("quad");
  Material* mat = Material::Create("grass", nullptr);
  auto buffer = std::make_shared<CommandBuffer>();
  buffer->name = "reflection";
  buffer->DrawMesh(mesh, Matrix4x4::Translate({1, 2, 3}), mat);
  cam->AddCommandBuffer(CameraEvent::BeforeForwardOpaque, buffer);
  EXPECT_EQ(cam->GetCommandBuffers(CameraEvent::BeforeForwardOpaque).size(), 1u);

  std::vector<Matrix4x4> matrices(3, Matrix4x4::identity);
  MaterialPropertyBlock block;
  block.SetVectorArray("_PackedInfo", {Vector4(1, 0, 0, 0), Vector4(2, 0, 0, 0)});

  // Refused: instancing is off on the material, then more instances than matrices.
  Graphics::DrawMeshInstanced(mesh, 0, mat, matrices, 3, &block);
  mat->enableInstancing = true;
  Graphics::DrawMeshInstanced(mesh, 0, mat, matrices, 4, &block);
  Graphics::DrawMeshInstanced(mesh, 0, mat, matrices, 2, &block, ShadowCastingMode::Off, false);
  EXPECT_EQ(log_.Messages(LogType::Error).size(), 2u);
  SystemInfo::set_supportsInstancing(false);
  Graphics::DrawMeshInstanced(mesh, 0, mat, matrices, 2);
  EXPECT_EQ(log_.Messages(LogType::Error).size(), 3u);
  SystemInfo::set_supportsInstancing(true);
  Graphics::DrawMesh(mesh, Matrix4x4::identity, mat, 1, cam, 0, nullptr, false, false, false);
  cam->Render();

  const auto& draws = Graphics::FrameDraws();
  ASSERT_EQ(draws.size(), 3u);
  EXPECT_EQ(draws[0].kind, DrawRecord::Kind::MeshInstanced);
  EXPECT_EQ(draws[0].count, 2);
  EXPECT_EQ(draws[0].matrices.size(), 2u);
  EXPECT_TRUE(draws[0].hasProperties);
  EXPECT_EQ(draws[0].properties.GetVectorArray(Shader::PropertyToID("_PackedInfo")).size(), 2u);
  EXPECT_EQ(draws[0].castShadows, ShadowCastingMode::Off);
  EXPECT_FALSE(draws[0].receiveShadows);
  EXPECT_EQ(draws[1].layer, 1);
  EXPECT_EQ(draws[1].camera.get(), cam);
  EXPECT_FALSE(draws[1].useLightProbes);
  EXPECT_EQ(draws[2].commandBuffer, "reflection");
  EXPECT_EQ(draws[2].camera.get(), cam);

  // A new frame starts a new list.
  Engine::Step(0.02f);
  EXPECT_EQ(Graphics::FrameDraws().size(), 1u) << "the command buffer again, at the frame's render";
  cam->RemoveCommandBuffer(CameraEvent::BeforeForwardOpaque, buffer.get());
  Engine::Step(0.02f);
  EXPECT_TRUE(Graphics::FrameDraws().empty());
}

TEST_F(RenderDataTest, LightsAndSkyComponentsComeFromSceneData) {
  SceneManager::LoadSceneFromText(R"({"objects": [
    {"name": "sun", "components": [{"type": "Light", "fields": {"type": 1, "color": [1, 0.9, 0.8],
      "intensity": 1.5, "shadows": 2}}]},
    {"name": "cam", "components": [{"type": "Camera"}, {"type": "Skybox", "fields": {"material": null}}]}
  ]})", "inline", "lit");
  Light* sun = GameObject::Find("sun")->GetComponent<Light>();
  ASSERT_NE(sun, nullptr);
  EXPECT_EQ(sun->type, LightType::Directional);
  EXPECT_EQ(sun->color, Color(1, 0.9f, 0.8f, 1));
  EXPECT_FLOAT_EQ(sun->intensity, 1.5f);
  EXPECT_EQ(sun->shadows, LightShadows::Soft);
  EXPECT_NE(GameObject::Find("cam")->GetComponent<Skybox>(), nullptr);

  // A number past a double's range is a scene error, not a crash.
  EXPECT_THROW(SceneManager::LoadSceneFromText(R"({"objects": [{"name": "sun", "components": [{"type": "Light",
    "fields": {"intensity": 1e999}}]}]})", "inline", "lit"), SceneError);
  EXPECT_THROW(ObjectTemplate::FromText(R"({"object": {"name": "x", "transform": {"position": [1e400, 0, 0]}}})", "t"),
               SceneError);

  RenderSettings::fogColor = Color::red;
  LightmapSettings::lightmaps.push_back({});
  Engine::Reset();
  EXPECT_EQ(RenderSettings::fogColor, Color(0.5f, 0.5f, 0.5f, 1));
  EXPECT_TRUE(LightmapSettings::lightmaps.empty());
}

}  // namespace
