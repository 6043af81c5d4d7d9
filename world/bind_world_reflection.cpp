// The script surface and scene data of the reflection and the small scene effects, and
// the engine values they work on: renderers' switch and material, materials' textures,
// the quality level and particle systems' start rotation.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/AssetTypes.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Scene.h"
#include "platform/engine/render/CullingGroup.h"
#include "platform/engine/render/Draws.h"
#include "platform/engine/render/QualitySettings.h"
#include "platform/lua/Lua.h"
#include "world/ParticleRotatate.h"
#include "world/ScreenGrabForUI.h"
#include "world/SkyBox.h"
#include "world/ZqReflection.h"
#include "world/bind_world.h"
#include "world/rotation.h"

namespace world {

namespace {

void BindEngineValues(lua::Registrar& r) {
  using namespace engine;
  r.Class<Renderer>("Renderer")
      .Property("enabled", [](const Renderer& x) { return x.enabled; }, [](Renderer& x, bool on) { x.enabled = on; })
      .Property("isVisible", [](const Renderer& x) { return x.isVisible(); })
      .Property("sharedMaterial", [](const Renderer& x) { return x.sharedMaterial(); },
                [](Renderer& x, Material* m) {
                  if (x.sharedMaterials.empty())
                    x.sharedMaterials.emplace_back(m);
                  else
                    x.sharedMaterials.front() = m;
                });
  r.Class<Material>("Material")
      .Method("GetTexture", [](const Material& m, int id) { return m.GetTexture(id); })
      .Method("GetTexture", [](const Material& m, std::string name) { return m.GetTexture(name); });
  r.StaticClass("QualitySettings")
      .StaticMethod("GetQualityLevel", [] { return QualitySettings::GetQualityLevel(); })
      .StaticMethod("SetQualityLevel", [](int level) { QualitySettings::SetQualityLevel(level); })
      .StaticMethod("SetQualityLevel", [](int level, bool expensive) { QualitySettings::SetQualityLevel(level, expensive); })
      .StaticProperty("names", [] { return QualitySettings::names(); });
  r.Class<ParticleSystem>("ParticleSystem")
      .Base<Component>()
      .Field("startRotation3D", &ParticleSystem::startRotation3D)
      .Field("startRotation", &ParticleSystem::startRotation)
      .Field("startRotationX", &ParticleSystem::startRotationX)
      .Field("startRotationY", &ParticleSystem::startRotationY)
      .Field("startRotationZ", &ParticleSystem::startRotationZ);
  r.Class<CommandBuffer>("CommandBuffer")
      .Property("name", [](const CommandBuffer& b) { return b.name; })
      .Property("sizeInBytes", [](const CommandBuffer& b) { return b.sizeInBytes(); });
  r.Class<CullingGroup>("CullingGroup")
      .Property("enabled", [](const CullingGroup& g) { return g.enabled; })
      .Property("targetCamera", [](const CullingGroup& g) { return g.targetCamera(); })
      .Method("IsVisible", [](const CullingGroup& g, int index) { return g.IsVisible(index); });
}

void BindEffects(lua::Registrar& r) {
  using Z = ZqReflection;
  r.Class<Z>("ZqReflection")
      .Base<engine::MonoBehaviour>()
      .Enum("Quality", {{"Fastest", 0}, {"Low", 1}, {"Medium", 2}, {"High", 3}, {"Uber", 4}})
      .StaticMethod("GetQuality", [] { return Z::GetQuality(); })
      .StaticMethod("SetQuality", [](int q) { Z::SetQuality(q); })
      .StaticProperty("mIsRendering", [] { return Z::mIsRendering; })
      .StaticProperty("floorShaderName", [] { return Z::floorShaderName; })
      .StaticProperty("waterShaderName", [] { return Z::waterShaderName; })
      .Property("reflectionTextureSize", [](const Z& z) { return z.reflectionTextureSize(); })
      .Property("quality", [](const Z& z) { return static_cast<int>(z.quality); },
                [](Z& z, int q) { z.quality = static_cast<Z::Quality>(q); })
      .Property("reflectionTarget", [](const Z& z) { return z.reflectionTarget.get(); },
                [](Z& z, engine::GameObject* go) { z.reflectionTarget = go; })
      .Field("reflectionTint", &Z::reflectionTint)
      .Field("posYOffset", &Z::posYOffset)
      .Property("mTrans", [](const Z& z) { return z.mTrans.get(); })
      .Property("mRen", [](const Z& z) { return z.mRen.get(); })
      .Property("mTex", [](const Z& z) { return z.mTex.get(); })
      .Property("mTexSize", [](const Z& z) { return z.mTexSize; })
      .Property("commandBuffer", [](const Z& z) { return z.commandBuffer; })
      .Property("cullingGroup", [](const Z& z) { return z.cullingGroup; })
      // The reflection cameras, in the order of their source cameras' ids.
      .Property("mCameras", [](const Z& z) {
        std::vector<engine::Camera*> out;
        for (const auto& [id, c] : z.mCameras)
          if (c) out.push_back(c.get());
        return out;
      });

  using G = ScreenGrabForUI;
  r.Class<G>("ScreenGrabForUI")
      .Base<engine::MonoBehaviour>()
      .Constructor([] { return engine::GameObject::Create("ScreenGrabForUI")->AddComponent<G>(); })
      .Property("m_Camera", [](const G& g) { return g.m_Camera.get(); })
      .Property("cameraCullingMask", [](const G& g) { return g.cameraCullingMask; })
      .Property("screenRT", [](const G& g) { return g.screenRT.get(); })
      .Property("bScreenCaptured", [](const G& g) { return g.bScreenCaptured; });

  r.Class<SkyBox>("SkyBox")
      .Base<engine::MonoBehaviour>()
      .Property("mainCamera", [](const SkyBox& s) { return s.mainCamera.get(); });

  r.Class<rotation>("rotation")
      .Base<engine::MonoBehaviour>()
      .StaticMethod("SetRorate", [](int rate) { rotation::SetRorate(rate); })
      .StaticProperty("rorate", [] { return rotation::rorate; }, [](int rate) { rotation::rorate = rate; });

  using P = ParticleRotatate;
  r.Class<P>("ParticleRotatate")
      .Base<engine::MonoBehaviour>()
      .Field("updatePerFrame", &P::updatePerFrame)
      .Field("followRotation", &P::followRotation)
      .Property("mParticle", [](const P& p) {
        std::vector<engine::ParticleSystem*> out;
        for (const auto& ps : p.mParticle)
          if (ps) out.push_back(ps.get());
        return out;
      });
}

}  // namespace

void BindReflection(lua::Registrar& r) {
  BindEngineValues(r);
  BindEffects(r);
}

void RegisterReflection() {
  using R = engine::ComponentRegistry;
  engine::RegisterParticleComponents();
  R::Register<ZqReflection>("ZqReflection")
      .Field("quality", [](ZqReflection& z, const nlohmann::json& v) {
        z.quality = static_cast<ZqReflection::Quality>(R::Convert<int>(v, "quality"));
      })
      .Field("reflectionTarget", &ZqReflection::reflectionTargetPath)
      .Field("reflectionTint", &ZqReflection::reflectionTint)
      .Field("posYOffset", &ZqReflection::posYOffset);
  R::Register<ScreenGrabForUI>("ScreenGrabForUI");
  R::Register<SkyBox>("SkyBox");
  R::Register<rotation>("rotation");
  R::Register<ParticleRotatate>("ParticleRotatate")
      .Field("updatePerFrame", &ParticleRotatate::updatePerFrame)
      .Field("followRotation", &ParticleRotatate::followRotation);
}

void ResetReflectionStatics() {
  ZqReflection::ResetStatics();
  rotation::ResetStatics();
}

}  // namespace world
