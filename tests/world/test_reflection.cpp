// The planar reflection (texture sizes by quality, the reflection camera's matrices,
// what it draws, when it renders and when it lets go), the screen grab behind the UI,
// the sky box, the spinning objects and the particle rotation.

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Settings.h"
#include "platform/engine/render/FrameBuffer.h"
#include "platform/engine/render/QualitySettings.h"
#include "resources/bind_resources.h"
#include "tests/world/world_fixture.h"
#include "world/ParticleRotatate.h"
#include "world/RenderGlobals.h"
#include "world/ScreenGrabForUI.h"
#include "world/SkyBox.h"
#include "world/ZqReflection.h"
#include "world/rotation.h"

namespace worldtest {
namespace {

using engine::Camera;
using engine::Matrix4x4;
using engine::Vector4;
using world::RenderGlobals;
using world::ZqReflection;

constexpr int kPlayerLayer = 9;

bool Finite(const Matrix4x4& m) {
  for (float f : m.m)
    if (!std::isfinite(f)) return false;
  return true;
}

engine::Material* MaterialOf(const std::string& shader) {
  return engine::Material::Create(shader + " material", engine::Shader::Create(shader));
}

engine::Renderer* RendererOn(engine::GameObject* go, engine::Material* m) {
  auto* r = go->AddComponent<engine::Renderer>();
  if (m) r->sharedMaterials.emplace_back(m);
  return r;
}

class ReflectionTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    resources::Register();  // the renderer's scene data
    engine::LayerMask::SetLayerName(kPlayerLayer, "PLAYER");
    MakeRig();
    // The main camera at the origin looking along +z, a little above the water.
    camera->transform()->set_position({0, 1, 0});
  }

  // "Scenery" with renderers "Rock" and "Tree" (and an inactive "Hidden"); the surface
  // "Water" at y 0, 6 ahead, reflecting the scenery.
  ZqReflection* MakeSurface(const std::string& shader = ZqReflection::waterShaderName, bool withTarget = true,
                            Vector3 at = {0, 0, 6}) {
    scenery = engine::GameObject::Create("Scenery");
    for (const char* name : {"Rock", "Tree", "Hidden"}) {
      auto* child = engine::GameObject::Create(name);
      child->transform()->SetParent(scenery->transform(), false);
      RendererOn(child, MaterialOf("Custom/Standard"));
      if (std::string(name) == "Hidden") child->SetActive(false);
    }
    water = engine::GameObject::Create("Water");
    water->transform()->set_position(world::ToGlm(at));
    water->SetActive(false);
    material = MaterialOf(shader);
    surfaceRenderer = RendererOn(water, material);
    auto* r = water->AddComponent<ZqReflection>();
    if (withTarget) r->reflectionTarget = scenery;
    r->reflectionTint = 0.5f;
    water->SetActive(true);
    return r;
  }

  engine::RenderTexture* ReflectionTex() const {
    return dynamic_cast<engine::RenderTexture*>(material->GetTexture(RenderGlobals::_ReflectionTex));
  }

  static std::vector<engine::DrawRecord> DrawsFor(const Camera* c) {
    std::vector<engine::DrawRecord> out;
    for (const auto& d : engine::Graphics::FrameDraws())
      if (d.camera.get() == c) out.push_back(d);
    return out;
  }

  engine::GameObject* scenery = nullptr;
  engine::GameObject* water = nullptr;
  engine::Material* material = nullptr;
  engine::Renderer* surfaceRenderer = nullptr;
};

// ---- quality and texture sizes ----

TEST_F(ReflectionTest, TheTextureSizeFollowsTheStoredQuality) {
  struct Case {
    int q, size;
  };
  for (const Case& c : std::vector<Case>{{-4, 0}, {-1, 0}, {0, 64}, {1, 128}, {2, 256}, {3, 512}, {4, 1024},
                                         {5, 0}, {1000, 0}})
    EXPECT_EQ(ZqReflection::TextureSizeOf(static_cast<ZqReflection::Quality>(c.q)), c.size) << c.q;

  EXPECT_FALSE(engine::Settings::HasKey("MRQuality"));
  EXPECT_EQ(ZqReflection::GetQuality(), 3);
  ZqReflection* r = MakeSurface();
  EXPECT_EQ(r->quality, ZqReflection::Quality::High);
  Step(2);
  ASSERT_NE(r->mTex.get(), nullptr);
  EXPECT_EQ(r->mTex->width(), 512);
  EXPECT_EQ(r->mTex->height(), 512);
  EXPECT_EQ(r->mTex->depth(), 16);
  EXPECT_TRUE(r->mTex->isPowerOfTwo);
  EXPECT_EQ(r->mTex->name(), "__MirrorReflection" + std::to_string(r->GetInstanceID()));

  for (const Case& c : std::vector<Case>{{0, 64}, {4, 1024}}) {
    engine::Settings::SetInt("MRQuality", c.q);
    engine::Object::DestroyImmediate(water);
    ZqReflection* again = MakeSurface();
    Step(2);
    ASSERT_NE(again->mTex.get(), nullptr) << c.q;
    EXPECT_EQ(again->mTex->width(), c.size);
    EXPECT_EQ(again->reflectionTextureSize(), c.size);
    r = again;
  }
}

TEST_F(ReflectionTest, SetQualityStoresWithoutComponentsAndOtherwiseSetsTheLiveOnes) {
  ZqReflection::SetQuality(1);
  EXPECT_EQ(engine::Settings::GetInt("MRQuality", -1), 1);
  EXPECT_EQ(ZqReflection::GetQuality(), 1);
  ZqReflection* r = MakeSurface();
  EXPECT_EQ(r->reflectionTextureSize(), 128);
  Step(2);
  ASSERT_NE(r->mTex.get(), nullptr);
  engine::RenderTexture* small = r->mTex.get();
  EXPECT_EQ(small->width(), 128);

  ZqReflection::SetQuality(4);
  EXPECT_EQ(engine::Settings::GetInt("MRQuality", -1), 1);  // not stored while a component lives
  EXPECT_EQ(r->quality, ZqReflection::Quality::Uber);
  engine::Ref<engine::RenderTexture> old(small);
  Step();
  EXPECT_FALSE(old);  // the old texture is destroyed
  ASSERT_NE(r->mTex.get(), nullptr);
  EXPECT_EQ(r->mTex->width(), 1024);
  EXPECT_EQ(ReflectionTex(), r->mTex.get());
}

// A quality outside the table (an edited setting) gives no texture and no failure.
TEST_F(ReflectionTest, AQualityOutsideTheTableRendersNothing) {
  engine::Settings::SetInt("MRQuality", 7);
  ZqReflection* r = MakeSurface();
  Step(3);
  EXPECT_EQ(r->mTex.get(), nullptr);
  EXPECT_TRUE(r->mCameras.empty());
  EXPECT_FALSE(ZqReflection::mIsRendering);
  EXPECT_TRUE(log.Messages(engine::LogType::Error).empty());
}

// ---- the reflection render ----

TEST_F(ReflectionTest, TheMainCameraDrawsTheMirroredSceneryIntoTheMaterialsTexture) {
  ZqReflection* r = MakeSurface();
  const int handlersBefore = Camera::onPreCull().count();
  bool inverted = false;
  int reflRenders = 0;
  Camera::onPreRender().Add([&](Camera& c) {
    if (c.name().rfind("Mirror Refl Camera", 0) == 0) {
      inverted = engine::GL::invertCulling();
      ++reflRenders;
      EXPECT_TRUE(ZqReflection::mIsRendering);
    }
  });
  Step();  // the culling group has not culled yet: nothing seen
  EXPECT_EQ(r->mTex.get(), nullptr);
  Step();
  ASSERT_NE(r->mTex.get(), nullptr);
  EXPECT_EQ(ReflectionTex(), r->mTex.get());
  EXPECT_FLOAT_EQ(material->GetFloat(RenderGlobals::_ReflectionTint), 0.5f);
  EXPECT_TRUE(material->IsKeywordEnabled("_REALTIME_REFLECTION"));

  ASSERT_EQ(r->mCameras.size(), 1u);
  Camera* refl = r->mCameras.begin()->second.get();
  ASSERT_NE(refl, nullptr);
  EXPECT_EQ(r->mCameras.begin()->first, cameraComponent->GetInstanceID());
  EXPECT_EQ(refl->gameObject()->name(), "Mirror Refl Camera id" + std::to_string(r->GetInstanceID()) + " for " +
                                            std::to_string(cameraComponent->GetInstanceID()));
  EXPECT_EQ(refl->gameObject()->hideFlags(), 61);
  EXPECT_FALSE(refl->enabled());
  EXPECT_EQ(refl->renderCount(), 1);
  EXPECT_EQ(reflRenders, 1);
  EXPECT_TRUE(inverted);
  EXPECT_FALSE(engine::GL::invertCulling());
  EXPECT_FALSE(ZqReflection::mIsRendering);
  EXPECT_EQ(refl->cullingMask, 1 << kPlayerLayer);
  EXPECT_EQ(refl->targetTexture.get(), r->mTex.get());
  EXPECT_EQ(refl->depthTextureMode, engine::DepthTextureNone);
  EXPECT_EQ(refl->renderingPath, engine::RenderingPath::Forward);
  EXPECT_FLOAT_EQ(refl->fieldOfView, cameraComponent->fieldOfView);
  EXPECT_FLOAT_EQ(refl->aspect(), cameraComponent->aspect());
  EXPECT_EQ(Camera::onPreCull().count(), handlersBefore);

  // The command buffer after the opaque pass draws the active scenery, first pass.
  ASSERT_EQ(refl->GetCommandBuffers(engine::CameraEvent::AfterForwardOpaque).size(), 1u);
  auto draws = DrawsFor(refl);
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[0].renderer->gameObject()->name(), "Rock");
  EXPECT_EQ(draws[1].renderer->gameObject()->name(), "Tree");
  EXPECT_EQ(draws[0].pass, 0);
  EXPECT_EQ(draws[0].submesh, 0);
  EXPECT_EQ(draws[0].material.get(), draws[0].renderer->sharedMaterial());

  // The texture is cleared with the source camera's background.
  cameraComponent->clearFlags = engine::CameraClearFlags::SolidColor;
  cameraComponent->backgroundColor = engine::Color(1, 0, 0, 1);
  Step();
  EXPECT_EQ(engine::FrameBuffer::Of(r->mTex.get()).GetPixel(10, 10), engine::Color32(255, 0, 0, 255));
  EXPECT_EQ(refl->renderCount(), 2);  // once a frame, one camera kept
  EXPECT_EQ(r->mCameras.size(), 1u);
  EXPECT_TRUE(log.Messages(engine::LogType::Error).empty());
}

TEST_F(ReflectionTest, TheReflectionCameraSeesTheMirrorImageAndClipsAtThePlane) {
  ZqReflection* r = MakeSurface(ZqReflection::waterShaderName, true, {0, 0, 6});
  r->posYOffset = 0.25f;  // the mirror plane at y 0.25
  camera->transform()->set_rotation(world::ToGlm(engine::Quaternion::Euler(20, 10, 0)));
  Step(2);
  ASSERT_EQ(r->mCameras.size(), 1u);
  Camera* refl = r->mCameras.begin()->second.get();
  const Matrix4x4 mainView = cameraComponent->worldToCameraMatrix();
  const Matrix4x4 view = refl->worldToCameraMatrix();
  const Matrix4x4 proj = refl->projectionMatrix();
  ASSERT_TRUE(Finite(view));
  ASSERT_TRUE(Finite(proj));
  for (Vector3 p : {Vector3(0, 3, 10), Vector3(-2, 1, 4), Vector3(5, 0.25f, 20)}) {
    const Vector3 mirrored(p.x, 0.5f - p.y, p.z);
    ExpectNear(view.MultiplyPoint3x4(p), mainView.MultiplyPoint3x4(mirrored), 1e-4f);
  }
  // Points on the plane lie on the oblique near plane (clip z / w = -1); points above
  // it are in front of it, points below behind.
  auto ndcZ = [&](Vector3 p) {
    const Vector3 v = view.MultiplyPoint3x4(p);
    const Vector4 c = proj * Vector4(v.x, v.y, v.z, 1.0f);
    return c.z / c.w;
  };
  EXPECT_NEAR(ndcZ({0, 0.25f, 10}), -1.0f, 1e-3f);
  EXPECT_NEAR(ndcZ({3, 0.25f, 30}), -1.0f, 1e-3f);
  EXPECT_GT(ndcZ({0, 2, 10}), -1.0f);
  EXPECT_LT(ndcZ({0, -2, 10}), -1.0f);
  // The rest of the projection is the source camera's.
  const Matrix4x4 source = cameraComponent->projectionMatrix();
  for (int row : {0, 1, 3})
    for (int col = 0; col < 4; ++col) EXPECT_FLOAT_EQ(proj(row, col), source(row, col));
}

TEST_F(ReflectionTest, OnlyTheMainCameraTriggersAReflection) {
  ZqReflection* r = MakeSurface();
  cameraComponent->set_enabled(false);  // the main camera gone: nobody triggers
  auto* other = engine::GameObject::Create("Second")->AddComponent<Camera>();
  Step(3);
  other->Render();
  EXPECT_EQ(r->mTex.get(), nullptr);
  EXPECT_TRUE(r->mCameras.empty());
  EXPECT_EQ(other->renderCount(), 4);
}

// A reflection camera that renders starts no reflection of its own: with two surfaces
// each reflection camera renders once a frame, and a render asked of a camera already
// rendering is refused.
TEST_F(ReflectionTest, ReflectionRendersDoNotNest) {
  ZqReflection* a = MakeSurface();
  engine::GameObject* waterA = water;
  engine::Material* materialA = material;
  ZqReflection* b = MakeSurface(ZqReflection::floorShaderName, true, {3, 0, 8});
  int mainRenders = 0;
  Camera::onPreRender().Add([&](Camera& c) {
    if (&c == cameraComponent) ++mainRenders;
    if (c.name().rfind("Mirror Refl Camera", 0) == 0) cameraComponent->Render();  // refused
  });
  Step(3);
  ASSERT_EQ(a->mCameras.size(), 1u);
  ASSERT_EQ(b->mCameras.size(), 1u);
  EXPECT_EQ(a->mCameras.begin()->second->renderCount(), 2);
  EXPECT_EQ(b->mCameras.begin()->second->renderCount(), 2);
  EXPECT_EQ(mainRenders, 3);
  EXPECT_EQ(log.Count("asked to render while it is rendering"), 4);
  EXPECT_NE(a->mTex.get(), b->mTex.get());
  EXPECT_NE(materialA->GetTexture(RenderGlobals::_ReflectionTex), material->GetTexture(RenderGlobals::_ReflectionTex));
  EXPECT_TRUE(waterA->activeSelf());
}

TEST_F(ReflectionTest, TheTextureGoesWhileTheSurfaceDoesNotQualifyAndComesBack) {
  ZqReflection* r = MakeSurface();
  Step(2);
  ASSERT_NE(r->mTex.get(), nullptr);
  struct Case {
    const char* what;
    std::function<void()> spoil, mend;
  };
  const std::vector<Case> cases = {
      {"low engine quality", [] { engine::QualitySettings::SetQualityLevel(1); },
       [] { engine::QualitySettings::SetQualityLevel(2); }},
      {"renderer disabled", [&] { surfaceRenderer->enabled = false; }, [&] { surfaceRenderer->enabled = true; }},
      {"not on a drawn layer", [&] { cameraComponent->cullingMask = 1 << kPlayerLayer; },
       [&] { cameraComponent->cullingMask = -1; }},
      // The camera far away, looking away from the surface.
      {"out of the culling sphere's view",
       [&] {
         camera->transform()->set_position({0, 1, -200});
         camera->transform()->set_eulerAngles({0, 180, 0});
       },
       [&] {
         camera->transform()->set_position({0, 1, 0});
         camera->transform()->set_eulerAngles({0, 0, 0});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Ref<engine::RenderTexture> before(r->mTex.get());
    c.spoil();
    Step(2);
    EXPECT_EQ(r->mTex.get(), nullptr);
    EXPECT_FALSE(before);
    c.mend();
    Step(2);
    EXPECT_NE(r->mTex.get(), nullptr);
  }
}

TEST_F(ReflectionTest, ASurfaceThatCannotReflectDisablesItsComponent) {
  struct Case {
    const char* what;
    std::string shader;
    bool target;
    bool renderer;
  };
  const int handlers = Camera::onPreCull().count();
  for (const Case& c : std::vector<Case>{{"another shader", "Custom/Standard Environment", true, true},
                                         {"no reflection target", ZqReflection::waterShaderName, false, true},
                                         {"no renderer", ZqReflection::waterShaderName, true, false}}) {
    SCOPED_TRACE(c.what);
    ZqReflection* r = nullptr;
    if (c.renderer) {
      r = MakeSurface(c.shader, c.target);
    } else {
      auto* go = engine::GameObject::Create("Bare");
      go->SetActive(false);
      r = go->AddComponent<ZqReflection>();
      r->reflectionTarget = go;
      go->SetActive(true);
    }
    EXPECT_FALSE(r->enabled());
    EXPECT_EQ(r->cullingGroup, nullptr);
    EXPECT_EQ(Camera::onPreCull().count(), handlers);
    r->set_enabled(true);  // again: disabled again, nothing left subscribed
    EXPECT_FALSE(r->enabled());
    EXPECT_EQ(Camera::onPreCull().count(), handlers);
    Step(2);
    EXPECT_EQ(r->mTex.get(), nullptr);
  }
  EXPECT_TRUE(log.Messages(engine::LogType::Error).empty());
}

TEST_F(ReflectionTest, DisablingLetsGoOfEverything) {
  const int handlers = Camera::onPreCull().count();
  ZqReflection* r = MakeSurface();
  Step(2);
  ASSERT_EQ(r->mCameras.size(), 1u);
  engine::Ref<engine::RenderTexture> tex(r->mTex.get());
  engine::Ref<engine::GameObject> reflObject(r->mCameras.begin()->second->gameObject());
  std::weak_ptr<engine::CommandBuffer> buffer = r->commandBuffer;
  r->set_enabled(false);
  EXPECT_FALSE(tex);
  EXPECT_FALSE(reflObject);  // destroyed at once
  EXPECT_TRUE(r->mCameras.empty());
  EXPECT_TRUE(buffer.expired());
  EXPECT_EQ(r->cullingGroup, nullptr);
  EXPECT_FALSE(material->IsKeywordEnabled("_REALTIME_REFLECTION"));
  EXPECT_EQ(Camera::onPreCull().count(), handlers);
  Step(2);
  EXPECT_EQ(r->mTex.get(), nullptr);

  r->set_enabled(true);
  Step(2);
  ASSERT_NE(r->mTex.get(), nullptr);
  EXPECT_TRUE(material->IsKeywordEnabled("_REALTIME_REFLECTION"));
  EXPECT_EQ(r->mCameras.size(), 1u);
}

TEST_F(ReflectionTest, ADegeneratePlaneNeverReachesAMatrix) {
  ZqReflection* r = MakeSurface();
  r->posYOffset = NAN;
  r->reflectionTint = INFINITY;
  Step(3);
  for (auto& [id, c] : r->mCameras) {
    EXPECT_TRUE(Finite(c->worldToCameraMatrix()));
    EXPECT_TRUE(Finite(c->projectionMatrix()));
    EXPECT_EQ(c->renderCount(), 0);
  }
  EXPECT_TRUE(std::isfinite(material->GetFloat(RenderGlobals::_ReflectionTint)));
  EXPECT_FALSE(ZqReflection::mIsRendering);
  EXPECT_FALSE(engine::GL::invertCulling());
  r->posYOffset = 0;
  Step();
  ASSERT_EQ(r->mCameras.size(), 1u);
  EXPECT_EQ(r->mCameras.begin()->second->renderCount(), 1);
}

// A main camera made after the surface (or replacing the first) is followed.
TEST_F(ReflectionTest, ANewMainCameraIsFollowed) {
  engine::Object::DestroyImmediate(camera);
  ZqReflection* r = MakeSurface();
  Step(2);
  EXPECT_EQ(r->mTex.get(), nullptr);
  auto* go = engine::GameObject::Create("Camera2");
  go->set_tag("MainCamera");
  go->transform()->set_position({0, 1, 0});
  Camera* second = go->AddComponent<Camera>();
  Step(3);
  ASSERT_NE(r->mTex.get(), nullptr);
  ASSERT_EQ(r->mCameras.size(), 1u);
  EXPECT_EQ(r->mCameras.begin()->first, second->GetInstanceID());
}

TEST_F(ReflectionTest, SceneDataConfiguresTheReflection) {
  engine::SceneManager::LoadSceneFromText(R"({"objects": [
      {"name": "Cam", "tag": "MainCamera", "transform": {"position": [0, 1, 0]}, "components": [{"type": "Camera"}]},
      {"name": "Props", "children": [{"name": "Rock", "components": [{"type": "Renderer"}]}]},
      {"name": "Pool", "transform": {"position": [0, 0, 6]}, "components": [{"type": "Renderer"},
        {"type": "ZqReflection", "fields": {"quality": 1, "reflectionTarget": "Props", "reflectionTint": 0.75,
          "posYOffset": 0.1}}]}]})",
                                          "reflection", "reflection");
  auto* pool = engine::GameObject::Find("Pool");
  auto* r = pool->GetComponent<ZqReflection>();
  ASSERT_NE(r, nullptr);
  EXPECT_FALSE(r->enabled());  // no material yet
  EXPECT_EQ(r->quality, ZqReflection::Quality::High);  // the stored setting wins
  EXPECT_FLOAT_EQ(r->reflectionTint, 0.75f);
  EXPECT_FLOAT_EQ(r->posYOffset, 0.1f);
  EXPECT_EQ(r->reflectionTargetPath, "Props");
  engine::Material* m = MaterialOf(ZqReflection::floorShaderName);
  pool->GetComponent<engine::Renderer>()->sharedMaterials = {m};
  engine::GameObject::Find("Props/Rock")->GetComponent<engine::Renderer>()->sharedMaterials = {
      MaterialOf("Custom/Standard")};
  r->set_enabled(true);
  EXPECT_EQ(r->reflectionTarget.get(), engine::GameObject::Find("Props"));
  Step(2);
  ASSERT_NE(r->mTex.get(), nullptr);
  EXPECT_EQ(m->GetTexture(RenderGlobals::_ReflectionTex), r->mTex.get());
  EXPECT_FLOAT_EQ(m->GetFloat(RenderGlobals::_ReflectionTint), 0.75f);
}

// ---- the screen grab ----

class ScreenGrabTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    auto* go = engine::GameObject::Create("UICamera");
    cam = go->AddComponent<Camera>();
    cam->cullingMask = 0x30;
    cam->targetTexture = engine::RenderTexture::Create(8, 8);
    cam->clearFlags = engine::CameraClearFlags::Nothing;
    cam->AddPainter([this](Camera&, engine::Surface& s, const Camera::Viewport& vp) {
      s.Fill(vp.x, vp.y, vp.width, vp.height, paint);
    });
  }
  engine::Color32 Shown() { return engine::FrameBuffer::Of(cam->targetTexture.get()).GetPixel(4, 4); }

  Camera* cam = nullptr;
  engine::Color32 paint{255, 0, 0, 255};
};

TEST_F(ScreenGrabTest, TheFirstFrameIsKeptUntilDisabledAndAFreshOneAfterReEnabling) {
  const int temporaries = engine::RenderTexture::LiveTemporaryCount();
  auto* grab = cam->gameObject()->AddComponent<world::ScreenGrabForUI>();
  EXPECT_EQ(grab->m_Camera.get(), cam);
  EXPECT_EQ(grab->cameraCullingMask, 0x30);
  ASSERT_NE(grab->screenRT.get(), nullptr);
  EXPECT_EQ(grab->screenRT->width(), 8);
  EXPECT_EQ(engine::RenderTexture::LiveTemporaryCount(), temporaries + 1);
  EXPECT_FALSE(grab->bScreenCaptured);
  Step();
  EXPECT_TRUE(grab->bScreenCaptured);
  EXPECT_EQ(cam->cullingMask, 0);
  EXPECT_EQ(Shown(), engine::Color32(255, 0, 0, 255));
  paint = {0, 0, 255, 255};
  Step(2);
  EXPECT_EQ(Shown(), engine::Color32(255, 0, 0, 255));  // frozen

  grab->set_enabled(false);
  EXPECT_EQ(cam->cullingMask, 0x30);
  EXPECT_FALSE(grab->bScreenCaptured);
  EXPECT_EQ(engine::RenderTexture::LiveTemporaryCount(), temporaries);
  Step();
  EXPECT_EQ(Shown(), engine::Color32(0, 0, 255, 255));

  grab->set_enabled(true);
  Step();
  paint = {0, 255, 0, 255};
  Step();
  EXPECT_EQ(Shown(), engine::Color32(0, 0, 255, 255));  // the fresh frame
  grab->set_enabled(false);
  Step();
  EXPECT_EQ(Shown(), engine::Color32(0, 255, 0, 255));
  EXPECT_TRUE(log.Messages(engine::LogType::Error).empty());
  EXPECT_TRUE(log.Messages(engine::LogType::Warning).empty());
}

TEST_F(ScreenGrabTest, WithoutACameraItDoesNothing) {
  auto* grab = engine::GameObject::Create("NoCamera")->AddComponent<world::ScreenGrabForUI>();
  Step(2);
  EXPECT_EQ(grab->screenRT.get(), nullptr);
  grab->set_enabled(false);
  // Its camera destroyed while grabbing: disabling still gives the texture back.
  const int temporaries = engine::RenderTexture::LiveTemporaryCount();
  auto* g2 = cam->gameObject()->AddComponent<world::ScreenGrabForUI>();
  Step();
  engine::Object::DestroyImmediate(cam);
  g2->set_enabled(false);
  EXPECT_EQ(engine::RenderTexture::LiveTemporaryCount(), temporaries);
  Step();
  EXPECT_TRUE(log.Messages(engine::LogType::Error).empty());
}

// ---- the sky box, the spin and the particles ----

TEST_F(WorldTest, TheSkyBoxKeepsOverTheMainCamera) {
  MakeRig();
  camera->transform()->set_position({3, 5, 7});
  auto* sky = engine::GameObject::Create("Sky");
  sky->transform()->set_position({0, 100, 0});
  sky->AddComponent<world::SkyBox>();
  Step();
  ExpectNear(world::ToVec(sky->transform()->position()), {3, 100, 7});
  camera->transform()->set_position({-4, 50, 2});
  Step();
  ExpectNear(world::ToVec(sky->transform()->position()), {-4, 100, 2});
  engine::Object::DestroyImmediate(camera);
  Step();
  ExpectNear(world::ToVec(sky->transform()->position()), {-4, 100, 2});
  EXPECT_TRUE(log.Messages(engine::LogType::Error).empty());
}

TEST_F(WorldTest, SpinningObjectsShareTheRateAndANegativeRateSpinsBack) {
  EXPECT_EQ(world::rotation::rorate, 15);
  auto* a = engine::GameObject::Create("A");
  a->transform()->set_eulerAngles({0, 0, 90});  // its own vertical axis lies along world x
  auto* b = engine::GameObject::Create("B");
  a->AddComponent<world::rotation>();
  b->AddComponent<world::rotation>();
  Step(60);
  ExpectNear(world::ToVec(b->transform()->eulerAngles()), {0, 15, 0}, 1e-2f);
  ExpectNear(world::ToVec(a->transform()->up()), world::ToVec(glm::vec3(-1, 0, 0)), 1e-4f);
  world::rotation::SetRorate(-15);
  Step(120);
  ExpectNear(world::ToVec(b->transform()->eulerAngles()), {0, 345, 0}, 1e-2f);
}

TEST_F(WorldTest, ParticlesTakeTheObjectsRotationWhenAsked) {
  engine::RegisterParticleComponents();
  auto* go = engine::GameObject::Create("Fx");
  go->transform()->set_eulerAngles({10, 20, 30});
  auto* own = go->AddComponent<engine::ParticleSystem>();
  auto* child = engine::GameObject::Create("Sparks");
  child->transform()->SetParent(go->transform(), false);
  auto* sparks = child->AddComponent<engine::ParticleSystem>();
  auto* pr = go->AddComponent<world::ParticleRotatate>();
  ASSERT_EQ(pr->mParticle.size(), 2u);
  auto* late = engine::GameObject::Create("Late");
  late->transform()->SetParent(go->transform(), false);
  auto* lateSystem = late->AddComponent<engine::ParticleSystem>();

  Step();
  EXPECT_FLOAT_EQ(own->startRotationY, 0.0f);  // not every frame unless asked
  pr->updatePerFrame = true;
  engine::Object::DestroyImmediate(child);
  Step();
  const float k = 3.14159265f / 180.0f;
  EXPECT_NEAR(own->startRotationX, 10 * k, 1e-4f);
  EXPECT_NEAR(own->startRotationY, 20 * k, 1e-4f);
  EXPECT_NEAR(own->startRotationZ, 30 * k, 1e-4f);
  EXPECT_FLOAT_EQ(lateSystem->startRotationY, 0.0f);  // collected once, before it came
  (void)sparks;

  pr->set_enabled(false);
  pr->set_enabled(true);
  EXPECT_EQ(pr->mParticle.size(), 2u);
  pr->followRotation = false;
  Step();
  ExpectNear(world::ToVec(go->transform()->eulerAngles()), {0, 0, 0}, 1e-4f);
  EXPECT_TRUE(log.Messages(engine::LogType::Error).empty());
}

// ---- scripts ----

TEST_F(ReflectionTest, ScriptsReachEveryMember) {
  StartLua();
  Run(R"(
    ZqReflection.SetQuality(ZqReflection.Quality.Medium)
    Record('quality ' .. ZqReflection.GetQuality() .. ' ' .. ZqReflection.Quality.Uber)
    Record(ZqReflection.floorShaderName .. '|' .. ZqReflection.waterShaderName .. '|' ..
      tostring(ZqReflection.mIsRendering))
    local scenery = GameObject.New('Props')
    local rock = scenery:AddComponent('Renderer')
    rock.sharedMaterial = Material.New(Shader.Find('Custom/Standard'))
    local water = GameObject.New('Pool')
    water.transform.position = Vector3.New(0, 0, 6)
    local ren = water:AddComponent('Renderer')
    local r = water:AddComponent('ZqReflection')
    Record('without material: ' .. tostring(r.enabled))
    POOL = r
  )");
  // The water shader comes from a bundle in a game; here from code.
  engine::Material* m = MaterialOf(ZqReflection::waterShaderName);
  auto* pool = engine::GameObject::Find("Pool");
  pool->GetComponent<engine::Renderer>()->sharedMaterials = {m};
  Run(R"(
    local r = POOL
    r.reflectionTarget = GameObject.Find('Props')
    r.reflectionTint = 0.25
    r.posYOffset = 0.5
    r.quality = ZqReflection.Quality.Low
    r.enabled = true
    Record('size ' .. r.reflectionTextureSize .. ' ' .. tostring(r.enabled) .. ' ' .. tostring(r.mRen.isVisible) ..
      ' ' .. r.mTrans.gameObject.name .. ' ' .. tostring(r.mTex))
  )");
  Step(2);
  Run(R"(
    local r = POOL
    local mat = r.mRen.sharedMaterial
    Record('tex ' .. r.mTexSize .. ' ' .. r.mTex.width .. ' ' .. tostring(mat:GetTexture('_ReflectionTex') == r.mTex) ..
      ' ' .. mat:GetFloat('_ReflectionTint') .. ' ' .. tostring(mat:IsKeywordEnabled('_REALTIME_REFLECTION')) ..
      ' cameras ' .. #r.mCameras)
    Record('buffer ' .. tostring(r.commandBuffer.sizeInBytes > 0) .. ', group ' ..
      tostring(r.cullingGroup:IsVisible(0)) .. ' ' .. r.cullingGroup.targetCamera.gameObject.name)
    GROUP = r.cullingGroup
    r.enabled = false
    Record('off: ' .. tostring(r.commandBuffer) .. ' ' .. tostring(r.cullingGroup) .. ' ' ..
      tostring(GROUP.enabled) .. ' ' .. tostring(GROUP:IsVisible(0)))
    r.enabled = true
    rotation.SetRorate(-15)
    Record('rate ' .. rotation.rorate)
    local spin = GameObject.New('Spin'):AddComponent('rotation')
    local sky = GameObject.New('Sky'):AddComponent('SkyBox')
    local grab = ScreenGrabForUI.New()
    Record('grab ' .. tostring(grab.m_Camera) .. ' ' .. tostring(grab.bScreenCaptured) .. ' ' ..
      grab.cameraCullingMask .. ' ' .. tostring(grab.screenRT))
    local fx = GameObject.New('Fx')
    local ps = fx:AddComponent('ParticleSystem')
    local pr = fx:AddComponent('ParticleRotatate')
    pr.updatePerFrame = true
    pr.followRotation = true
    Record('fx ' .. #pr.mParticle .. ' ' .. tostring(ps.startRotation3D))
    QualitySettings.SetQualityLevel(1)
    Record('level ' .. QualitySettings.GetQualityLevel() .. ' ' .. QualitySettings.names[6])
    QualitySettings.SetQualityLevel(2, true)
  )");
  Step();
  Run("Record('sky camera ' .. GameObject.Find('Sky'):GetComponent('SkyBox').mainCamera.gameObject.name)");
  std::vector<std::string> want = {
      "quality 2 4",
      "Z5/General/Standard Environment_Floor|Z6/Water(RealTime Reflection)|false",
      "without material: false",
      "size 128 true true Pool nil",
      "tex 128 128 true 0.25 true cameras 1",
      "buffer true, group true Camera",
      "off: nil nil true true",
      "rate -15",
      "grab nil false 0 nil",
      "fx 1 false",
      "level 1 Ultra",
      "sky camera Camera",
  };
  EXPECT_EQ(Records(), want);
  EXPECT_EQ(engine::Settings::GetInt("MRQuality", -1), 2);

  EXPECT_THAT(ErrorOf("ZqReflection.SetQuality(1.5)"), testing::HasSubstr("SetQuality"));
  EXPECT_THAT(ErrorOf("rotation.SetRorate('fast')"), testing::HasSubstr("SetRorate"));
  EXPECT_THAT(ErrorOf("ZqReflection.SetQuality()"), testing::HasSubstr("SetQuality"));
  EXPECT_TRUE(log.Messages(engine::LogType::Error).empty());
}

}  // namespace
}  // namespace worldtest
