#pragma once
// Real-time planar reflection for floor and water surfaces: before the main camera
// culls, a hidden reflection camera draws the mirrored view of the layer "PLAYER" and
// of the renderers under reflectionTarget into a square texture, which the surface's
// material gets as "_ReflectionTex" (with "_ReflectionTint" and the keyword
// "_REALTIME_REFLECTION"). The texture's size follows the stored setting "MRQuality".
// Placed by scene data (quality, reflectionTarget by object name or path,
// reflectionTint, posYOffset) or by scripts.

#include <map>
#include <memory>
#include <string>

#include "platform/engine/AssetTypes.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Texture.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/CullingGroup.h"
#include "platform/engine/render/Draws.h"

namespace world {

class ZqReflection : public engine::MonoBehaviour {
  Z5_COMPONENT(ZqReflection, engine::MonoBehaviour)
 public:
  enum class Quality : int { Fastest = 0, Low = 1, Medium = 2, High = 3, Uber = 4 };

  static constexpr const char* kQualityKey = "MRQuality";
  static constexpr const char* kKeyword = "_REALTIME_REFLECTION";
  static constexpr float kCullingRadius = 90.0f;

  // The stored quality, 3 when absent.
  static int GetQuality();
  // Stores q when no reflection component exists; else sets every live one's quality.
  static void SetQuality(int q);
  // The texture's edge for a quality: 64 to 1024 for Fastest to Uber, else 0.
  static int TextureSizeOf(Quality q);
  int reflectionTextureSize() const { return TextureSizeOf(quality); }

  Quality quality = Quality::High;
  engine::Ref<engine::GameObject> reflectionTarget;
  std::string reflectionTargetPath;  // scene data: found when enabled without a target
  float reflectionTint = 0.0f;
  float posYOffset = 0.0f;

  engine::Ref<engine::Transform> mTrans;
  engine::Ref<engine::Renderer> mRen;
  engine::Ref<engine::RenderTexture> mTex;
  int mTexSize = 0;
  // Source camera's instance id to its reflection camera.
  std::map<int, engine::Ref<engine::Camera>> mCameras;
  std::shared_ptr<engine::CommandBuffer> commandBuffer;
  std::shared_ptr<engine::CullingGroup> cullingGroup;

  static bool mIsRendering;
  static const std::string floorShaderName;
  static const std::string waterShaderName;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // The before-cull notification's work for one camera.
  void OnCameraPreCull(engine::Camera& camera);

  static void ResetStatics();

 private:
  void DestroyTexture();
  engine::Camera* ReflectionCameraFor(engine::Camera& source);

  int preCullHandler_ = 0;
};

}  // namespace world
