// Image effects replacing a camera's output, a set view matrix, renderers' visibility and
// the quality levels.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/AssetTypes.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/FrameBuffer.h"
#include "platform/engine/render/QualitySettings.h"

using namespace engine;

namespace {

class RenderEffectsTest : public ::testing::Test {
 protected:
  EngineScope scope_;
};

TEST_F(RenderEffectsTest, ImageEffectsChainFromWhatTheCameraDrewToItsTarget) {
  Screen::SetResolution(6, 4);
  Camera* cam = GameObject::Create("Cam")->AddComponent<Camera>();
  cam->clearFlags = CameraClearFlags::SolidColor;
  cam->backgroundColor = Color(1, 0, 0, 1);
  std::vector<std::string> seen;
  // The first turns red into green on its way to a temporary, the second passes it on.
  const int first = cam->AddImageEffect([&](RenderTexture* src, RenderTexture* dst) {
    seen.push_back("first " + std::to_string(src->width()) + "x" + std::to_string(src->height()) + " " +
                   std::to_string(FrameBuffer::Of(src).GetPixel(1, 1).r) + " to temporary " +
                   std::to_string(dst && dst->isTemporary()));
    FrameBuffer::Of(dst).Clear(Color32(0, 255, 0, 255));
  });
  cam->AddImageEffect([&](RenderTexture* src, RenderTexture* dst) {
    seen.push_back("second to screen " + std::to_string(dst == nullptr));
    Graphics::Blit(src, dst);
  });
  const int temporaries = RenderTexture::LiveTemporaryCount();
  Engine::Step(0.016f);
  EXPECT_EQ(seen, (std::vector<std::string>{"first 6x4 255 to temporary 1", "second to screen 1"}));
  EXPECT_EQ(FrameBuffer::Screen().GetPixel(3, 2), Color32(0, 255, 0, 255));
  EXPECT_EQ(RenderTexture::LiveTemporaryCount(), temporaries);

  // Without effects the camera draws its target directly again.
  cam->RemoveImageEffect(first);
  cam->RemoveImageEffect(first + 1);
  EXPECT_EQ(cam->imageEffectCount(), 0);
  Engine::Step(0.016f);
  EXPECT_EQ(FrameBuffer::Screen().GetPixel(3, 2), Color32(255, 0, 0, 255));

  // The texture it drew into goes with the camera.
  cam->AddImageEffect([](RenderTexture* src, RenderTexture* dst) { Graphics::Blit(src, dst); });
  Engine::Step(0.016f);
  Ref<RenderTexture> source(cam->ImageEffectSource());
  ASSERT_TRUE(source);
  Object::DestroyImmediate(cam);
  EXPECT_FALSE(source);
}

TEST_F(RenderEffectsTest, ASetViewMatrixReplacesTheTransformsUntilReset) {
  Camera* cam = GameObject::Create("Cam")->AddComponent<Camera>();
  cam->transform()->set_position({0, 0, -10});
  const Vector3 p(0, 0, 0);
  EXPECT_NEAR(cam->WorldToViewportPoint(p).z, 10.0f, 1e-4f);
  cam->set_worldToCameraMatrix(Matrix4x4::WorldToCamera({0, 0, -4}, Quaternion::identity));
  EXPECT_NEAR(cam->WorldToViewportPoint(p).z, 4.0f, 1e-4f);
  cam->transform()->set_position({0, 0, -20});  // the transform no longer counts
  EXPECT_NEAR(cam->WorldToViewportPoint(p).z, 4.0f, 1e-4f);
  cam->ResetWorldToCameraMatrix();
  EXPECT_NEAR(cam->WorldToViewportPoint(p).z, 20.0f, 1e-4f);
  EXPECT_FALSE(GL::invertCulling());
}

TEST_F(RenderEffectsTest, ARendererIsVisibleOnALayerAnEnabledCameraDraws) {
  GameObject* go = GameObject::Create("Thing");
  go->set_layer(3);
  auto* r = go->AddComponent<Renderer>();
  EXPECT_FALSE(r->isVisible());  // no camera
  Camera* cam = GameObject::Create("Cam")->AddComponent<Camera>();
  EXPECT_TRUE(r->isVisible());
  cam->cullingMask = ~(1 << 3);
  EXPECT_FALSE(r->isVisible());
  cam->cullingMask = 1 << 3;
  r->enabled = false;
  EXPECT_FALSE(r->isVisible());
  r->enabled = true;
  go->SetActive(false);
  EXPECT_FALSE(r->isVisible());
  go->SetActive(true);
  cam->set_enabled(false);
  EXPECT_FALSE(r->isVisible());
}

TEST_F(RenderEffectsTest, QualityLevelsClampAndResetToMedium) {
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
  EXPECT_EQ(QualitySettings::names().size(), 6u);
  for (auto [set, got] : std::vector<std::pair<int, int>>{{4, 4}, {-3, 0}, {9, 5}, {0, 0}}) {
    QualitySettings::SetQualityLevel(set);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), got) << set;
  }
  Engine::Reset();
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
}

}  // namespace
