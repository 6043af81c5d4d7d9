// Lighting: the angle conversions, blending of settings per kind, the height fog
// parameters, applying a setting (values and publish order), the main light's values,
// zones entered and left in both orders and overlapping, and the scene data.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Scene.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/render/RenderSettings.h"
#include "tests/world/world_fixture.h"
#include "world/GeoUtils.h"
#include "world/LightingData.h"
#include "world/LightmapMainLight.h"
#include "world/RenderGlobals.h"
#include "world/RenderSettingEntry.h"
#include "world/RenderSettingZone.h"
#include "world/RenderUtils.h"
#include "world/SceneLightingManager.h"

namespace worldtest {
namespace {

using engine::Color;
using engine::RenderSettings;
using engine::Shader;
using engine::Vector4;
using world::GeoUtils;
using world::RenderGlobals;
using world::RenderSettingEntry;
using world::SceneLightingManager;

void ExpectNear4(const Vector4& got, const Vector4& want, float tol = 1e-4f) {
  EXPECT_NEAR(got.x, want.x, tol) << got.ToString(5) << " vs " << want.ToString(5);
  EXPECT_NEAR(got.y, want.y, tol) << got.ToString(5) << " vs " << want.ToString(5);
  EXPECT_NEAR(got.z, want.z, tol) << got.ToString(5) << " vs " << want.ToString(5);
  EXPECT_NEAR(got.w, want.w, tol) << got.ToString(5) << " vs " << want.ToString(5);
}
void ExpectColor(const Color& got, const Color& want, float tol = 1e-4f) {
  ExpectNear4(Vector4(got.r, got.g, got.b, got.a), Vector4(want.r, want.g, want.b, want.a), tol);
}

bool Finite(const Vector4& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w);
}

// Every global value is finite.
void ExpectAllGlobalsFinite() {
  const auto& g = Shader::GlobalValues();
  for (auto& [id, v] : g.vectors) EXPECT_TRUE(Finite(v)) << Shader::PropertyName(id) << " " << v.ToString(3);
  for (auto& [id, c] : g.colors) EXPECT_TRUE(Finite(Vector4(c.r, c.g, c.b, c.a))) << Shader::PropertyName(id);
  for (auto& [id, f] : g.floats) EXPECT_TRUE(std::isfinite(f)) << Shader::PropertyName(id);
}

// ---- angles ----

TEST(AngleConversion, TheTableAndRoundTrips) {
  struct ToDir {
    float h, v;
    Vector3 want;
  };
  const float s = std::sqrt(0.5f);
  for (const ToDir& c : std::vector<ToDir>{{90, 0, {1, 0, 0}},
                                           {0, 45, {0, s, s}},
                                           {0, 0, {0, 0, 1}},
                                           {-90, 0, {-1, 0, 0}},
                                           {180, -45, {0, -s, -s}},
                                           {0, 90, {0, 1, 0}},  // straight up, not down
                                           {0, -90, {0, -1, 0}},
                                           {NAN, INFINITY, {0, 0, 1}}}) {
    SCOPED_TRACE(std::to_string(c.h) + " " + std::to_string(c.v));
    ExpectNear(GeoUtils::ConvertAnglesToDirection(c.h, c.v), c.want, 1e-5f);
  }

  struct ToAngles {
    Vector3 dir;
    float h, v;
  };
  for (const ToAngles& c : std::vector<ToAngles>{{{-1, 0, 1}, -45, 0},
                                                 {{1, 0, -1}, 135, 0},
                                                 {{0, 1, 1}, 0, 45},
                                                 {{0, 1, 0}, 0, 0},
                                                 {{0, 0, 0}, 0, 0},
                                                 {{0, -1, -1}, 180, -45},
                                                 {{0, 0, -1}, 180, 0},
                                                 {{NAN, 0, 1}, 0, 0}}) {
    SCOPED_TRACE(c.dir.ToString());
    float h = -1, v = -1;
    GeoUtils::ConvertDirectionToAngles(c.dir, h, v);
    EXPECT_NEAR(h, c.h, 1e-3f);
    EXPECT_NEAR(v, c.v, 1e-3f);
  }

  for (Vector3 d : {Vector3(1, 2, 3), Vector3(-4, -1, 0.5f), Vector3(0.1f, 5, -0.2f), Vector3(-3, 0, -3)}) {
    float h, v;
    GeoUtils::ConvertDirectionToAngles(d, h, v);
    ExpectNear(GeoUtils::ConvertAnglesToDirection(h, v), d.normalized(), 1e-4f);
  }
}

// ---- blending ----

TEST(LerpSettings, EveryKindAsTheTableSays) {
  engine::EngineScope scope;
  engine::Texture2D* texA = engine::Texture2D::Create(1, 1);
  engine::Texture2D* texB = engine::Texture2D::Create(1, 1);
  struct Case {
    const char* what;
    std::function<void(RenderSettingEntry& a, RenderSettingEntry& b)> set;
    float t;
    std::function<void(const RenderSettingEntry& r)> check;
  };
  const std::vector<Case> cases = {
      {"colour", [](auto& a, auto& b) { a.fogColor = Color(0, 0, 0, 0), b.fogColor = Color(1, 0.5f, 0.2f, 1); }, 0.5f,
       [](auto& r) { ExpectColor(r.fogColor, Color(0.5f, 0.25f, 0.1f, 0.5f)); }},
      {"colour clamped above", [](auto& a, auto& b) { a.rimLightColor = Color::black, b.rimLightColor = Color::red; },
       2.0f, [](auto& r) { ExpectColor(r.rimLightColor, Color::red); }},
      {"float", [](auto& a, auto& b) { a.fogEndDistance = 100, b.fogEndDistance = 200; }, 0.25f,
       [](auto& r) { EXPECT_FLOAT_EQ(r.fogEndDistance, 125); }},
      {"float clamped below", [](auto& a, auto& b) { a.skyExposure = 1, b.skyExposure = 3; }, -1.0f,
       [](auto& r) { EXPECT_FLOAT_EQ(r.skyExposure, 1); }},
      {"vertical angle is linear", [](auto& a, auto& b) { a.mainLightVAngle = 350, b.mainLightVAngle = 10; }, 0.5f,
       [](auto& r) { EXPECT_FLOAT_EQ(r.mainLightVAngle, 180); }},
      {"sky rotation is linear", [](auto& a, auto& b) { a.skyRotation = 350, b.skyRotation = 10; }, 0.5f,
       [](auto& r) { EXPECT_FLOAT_EQ(r.skyRotation, 180); }},
      {"main horizontal angle the short way", [](auto& a, auto& b) { a.mainLightHAngle = 350, b.mainLightHAngle = 10; },
       0.5f, [](auto& r) { EXPECT_FLOAT_EQ(r.mainLightHAngle, 360); }},
      {"rim horizontal angle the short way back", [](auto& a, auto& b) { a.rimLightHAngle = 10, b.rimLightHAngle = 350; },
       0.5f, [](auto& r) { EXPECT_FLOAT_EQ(r.rimLightHAngle, 0); }},
      {"4D vector", [](auto& a, auto& b) { a.heightFogWaveAmp = Vector4(0, 0, 0, 0), b.heightFogWaveAmp = Vector4(4, 8, 12, 16); },
       0.75f, [](auto& r) { ExpectNear4(r.heightFogWaveAmp, Vector4(3, 6, 9, 12)); }},
      {"texture switches at t 0", [&](auto& a, auto& b) { a.matcapSkin = texA, b.matcapSkin = texB; }, 0.0f,
       [&](auto& r) { EXPECT_EQ(r.matcapSkin.get(), texB); }},
      {"texture to none", [&](auto& a, auto& b) { a.dissolveTexture = texA, b.dissolveTexture = nullptr; }, 0.3f,
       [&](auto& r) { EXPECT_EQ(r.dissolveTexture.get(), nullptr); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RenderSettingEntry a, b, r;
    c.set(a, b);
    r.LerpSettings(a, b, c.t);
    c.check(r);
  }

  // Blending into one of its own inputs reads the inputs first.
  RenderSettingEntry self, end;
  self.fogStartDistance = 0;
  end.fogStartDistance = 10;
  self.LerpSettings(self, end, 0.5f);
  EXPECT_FLOAT_EQ(self.fogStartDistance, 5);
}

// Every one of the 38 fields: read from scene data, copied, and blended to the end at t 1.
TEST(RenderSettingEntryFields, AllAreReadCopiedAndBlended) {
  engine::EngineScope scope;
  const nlohmann::json all = nlohmann::json::parse(R"({
    "actorMainLightScale": [0.1, 0.2, 0.3, 0.4], "actorMainLightIntensity": 2,
    "actorSkyLightScale": [0.2, 0.2, 0.3, 0.4], "actorEquatorLightScale": [0.3, 0.2, 0.3, 0.4],
    "actorGroundLightScale": [0.4, 0.2, 0.3, 0.4], "rimLightHAngle": 10, "rimLightVAngle": 11,
    "rimLightIntensity": 12, "rimLightRange": 13, "rimLightColor": [0.5, 0.2, 0.3, 0.4],
    "matcapTexture": null, "matcapSkin": null, "matcapHair": null, "matcapFabric": null, "matcapMetal": null,
    "matcapLeather": null, "dissolveTexture": null, "actorEnvIntensity": 14,
    "mainLightColor": [0.6, 0.2, 0.3, 0.4], "mainLightIntensity": 15, "mainLightHAngle": 16, "mainLightVAngle": 17,
    "ambientSkyColor": [0.7, 0.2, 0.3, 0.4], "ambientEquatorColor": [0.8, 0.2, 0.3, 0.4],
    "ambientGroundColor": [0.9, 0.2, 0.3, 0.4], "ambientIntensity": 18, "fogColor": [0.15, 0.2, 0.3, 0.4],
    "fogStartDistance": 19, "fogEndDistance": 20, "heightFogStart": 21, "heightFogEnd": 22,
    "heightFogColor": [0.25, 0.2, 0.3, 0.4], "heightFogWaveAmp": [1, 2, 3, 4], "heightFogWaveFreq": [5, 6, 7, 8],
    "heightFogWaveSpeed": [9, 10, 11, 12], "skyTintColor": [0.35, 0.2, 0.3, 0.4], "skyExposure": 23,
    "skyRotation": 24})");
  ASSERT_EQ(all.size(), 38u);
  engine::Texture2D* tex = engine::Texture2D::Create(1, 1);
  RenderSettingEntry read;
  world::ReadRenderSettingEntry(read, all, "setting");
  read.matcapTexture = read.matcapSkin = read.matcapHair = read.matcapFabric = read.matcapMetal =
      read.matcapLeather = read.dissolveTexture = tex;

  auto same = [&](const RenderSettingEntry& a, const RenderSettingEntry& b) {
#define Z5_SAME(f) EXPECT_TRUE(a.f == b.f) << #f
    Z5_SAME(actorMainLightScale); Z5_SAME(actorMainLightIntensity); Z5_SAME(actorSkyLightScale);
    Z5_SAME(actorEquatorLightScale); Z5_SAME(actorGroundLightScale); Z5_SAME(rimLightHAngle);
    Z5_SAME(rimLightVAngle); Z5_SAME(rimLightIntensity); Z5_SAME(rimLightRange); Z5_SAME(rimLightColor);
    Z5_SAME(matcapTexture); Z5_SAME(matcapSkin); Z5_SAME(matcapHair); Z5_SAME(matcapFabric);
    Z5_SAME(matcapMetal); Z5_SAME(matcapLeather); Z5_SAME(dissolveTexture); Z5_SAME(actorEnvIntensity);
    Z5_SAME(mainLightColor); Z5_SAME(mainLightIntensity); Z5_SAME(mainLightHAngle); Z5_SAME(mainLightVAngle);
    Z5_SAME(ambientSkyColor); Z5_SAME(ambientEquatorColor); Z5_SAME(ambientGroundColor);
    Z5_SAME(ambientIntensity); Z5_SAME(fogColor); Z5_SAME(fogStartDistance); Z5_SAME(fogEndDistance);
    Z5_SAME(heightFogStart); Z5_SAME(heightFogEnd); Z5_SAME(heightFogColor); Z5_SAME(heightFogWaveAmp);
    Z5_SAME(heightFogWaveFreq); Z5_SAME(heightFogWaveSpeed); Z5_SAME(skyTintColor); Z5_SAME(skyExposure);
    Z5_SAME(skyRotation);
#undef Z5_SAME
  };
  const RenderSettingEntry fresh;
  EXPECT_FALSE(read.skyRotation == fresh.skyRotation);
  const RenderSettingEntry copy(read);
  same(copy, read);
  RenderSettingEntry blended;
  blended.LerpSettings(fresh, read, 1.0f);
  same(blended, read);
}

TEST(HeightFog, ParamsAtTheBoundaries) {
  struct Case {
    float start, end;
    Vector4 want;
  };
  for (const Case& c : std::vector<Case>{{-15, -30, {1.0f / 15, 2, 0, 0}},
                                         {-30, -15, {-1.0f / 15, -1, 0, 0}},
                                         {0, -10, {0.1f, 1, 0, 0}},
                                         {-20, -20, {0, 1, 0, 0}},  // equal heights: no height fog
                                         {0, 0, {0, 1, 0, 0}}}) {
    RenderSettingEntry e;
    e.heightFogStart = c.start;
    e.heightFogEnd = c.end;
    ExpectNear4(e.HeightFogParams(), c.want, 1e-6f);
  }
}

// ---- scenes ----

class LightingTest : public WorldTest {
 protected:
  // A manager (fog red) with a primary light child, zones A (x = 10, fog green) and B
  // (x = 14, overlapping A between 12 and 13; fog blue), and the player far away.
  void LoadScene(const std::string& extra = "") {
    engine::SceneManager::LoadSceneFromText(R"({"objects": [
      {"name": "Lighting", "components": [{"type": "SceneLightingManager", "fields": {"isActive": true,
        "sceneSetting": {"fogColor": [1, 0, 0, 1], "fogEndDistance": 100}}}],
       "children": [{"name": "primaryLight", "components": [{"type": "Light", "fields": {"type": 1}}]}]},
      {"name": "ZoneA", "transform": {"position": [10, 0, 0]}, "components": [
        {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [6, 4, 4]}},
        {"type": "RenderSettingZone", "fields": {"fadeInTime": 0.1, "fadeOutTime": 0.2, "target": "Player",
          "zoneSetting": {"fogColor": [0, 1, 0, 1], "fogEndDistance": 50}}}]},
      {"name": "ZoneB", "transform": {"position": [15, 0, 0]}, "components": [
        {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [6, 4, 4]}},
        {"type": "RenderSettingZone", "fields": {"fadeInTime": 0.1, "fadeOutTime": 0.1, "target": "Player",
          "zoneSetting": {"fogColor": [0, 0, 1, 1], "fogEndDistance": 10}}}]},
      {"name": "Player", "transform": {"position": [-50, 0, 0]}, "components": [
        {"type": "CapsuleCollider", "fields": {"radius": 0.4, "height": 2}}]})" +
                                                extra + R"(
    ]})",
                                            "lighting", "lighting");
    playerObject = engine::GameObject::Find("Player");
    zoneA = engine::GameObject::Find("ZoneA")->GetComponent<world::RenderSettingZone>();
    zoneB = engine::GameObject::Find("ZoneB")->GetComponent<world::RenderSettingZone>();
    manager = SceneLightingManager::instance();
  }
  void MoveTo(float x) { playerObject->transform()->set_position({x, 0, 0}); }
  // Frames of one fixed step each.
  static void Frames(int n) { Step(n, 0.02f); }
  static Color Fog() { return RenderSettings::fogColor; }

  engine::GameObject* playerObject = nullptr;
  world::RenderSettingZone* zoneA = nullptr;
  world::RenderSettingZone* zoneB = nullptr;
  SceneLightingManager* manager = nullptr;
};

TEST_F(LightingTest, ApplyWritesTheSceneAndPublishesInOrder) {
  LoadScene();
  ASSERT_NE(manager, nullptr);
  engine::Material* sky = engine::Material::Create("Sky", nullptr);
  RenderSettings::skybox = sky;
  engine::Texture2D* skin = engine::Texture2D::Create(1, 1);

  RenderSettingEntry e;
  e.actorMainLightScale = Color(0.5f, 1, 1, 1);
  e.actorMainLightIntensity = 2;
  e.actorSkyLightScale = Color(1, 0.5f, 0.25f, 1);
  e.actorEnvIntensity = 4;
  e.mainLightColor = Color(1, 0.9f, 0.8f, 1);
  e.mainLightIntensity = 1.5f;
  e.mainLightHAngle = 30;
  e.mainLightVAngle = 20;
  e.ambientSkyColor = Color(0.1f, 0.2f, 0.3f, 1);
  e.ambientIntensity = 0.7f;
  e.fogColor = Color(0.3f, 0.3f, 0.3f, 1);
  e.fogStartDistance = 5;
  e.fogEndDistance = 80;
  e.rimLightColor = Color(1, 0.5f, 0, 1);
  e.rimLightIntensity = 2;
  e.rimLightRange = 0.4f;
  e.matcapSkin = skin;
  e.skyTintColor = Color(0.5f, 0.5f, 1, 1);
  e.skyExposure = 1.3f;
  e.skyRotation = 45;
  Shader::ClearGlobalWrites();
  e.ApplyToScene();

  ExpectNear4(SceneLightingManager::s_actorMainLight, Vector4(1, 2, 2, 2));
  ExpectNear4(SceneLightingManager::s_actorSkyLight, Vector4(4, 2, 1, 4));
  engine::Light* light = SceneLightingManager::s_primaryLight();
  ASSERT_NE(light, nullptr);
  EXPECT_EQ(light->gameObject()->name(), "primaryLight");
  EXPECT_FLOAT_EQ(light->intensity, 1.5f);
  ExpectNear(world::ToVec(light->transform()->forward()), GeoUtils::ConvertAnglesToDirection(30, 20));
  ExpectColor(RenderSettings::ambientSkyColor, Color(0.1f, 0.2f, 0.3f, 1));
  EXPECT_FLOAT_EQ(RenderSettings::ambientIntensity, 0.7f);
  EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance, 80);
  EXPECT_FLOAT_EQ(Shader::GetGlobalFloat(RenderGlobals::_LightMapIntensity), 0.7f);
  ExpectNear4(Shader::GetGlobalVector(RenderGlobals::_HeightFogParams), Vector4(1.0f / 15, 2, 0, 0));
  EXPECT_FLOAT_EQ(Shader::GetGlobalFloat(RenderGlobals::_FogEnd), 80);
  const Vector3 rim = GeoUtils::ConvertAnglesToDirection(90, 45);
  ExpectNear4(Shader::GetGlobalVector(RenderGlobals::_RimLightDirection), Vector4(rim.x, rim.y, rim.z, 0));
  ExpectColor(Shader::GetGlobalColor("_RimColor"), Color(2, 1, 0, 2));
  EXPECT_EQ(Shader::GetGlobalVector("_RimColor"), Vector4()) << "a colour, not a vector";
  EXPECT_EQ(Shader::GetGlobalTexture(RenderGlobals::_GMatCap0), skin);
  ExpectColor(sky->GetColor("_Tint"), Color(0.5f, 0.5f, 1, 1));
  EXPECT_FLOAT_EQ(sky->GetFloat("_Exposure"), 1.3f);
  EXPECT_FLOAT_EQ(sky->GetFloat("_Rotation"), 45);

  std::vector<std::string> order;
  for (const auto& w : Shader::GlobalWrites()) order.push_back(Shader::PropertyName(w.id));
  EXPECT_EQ(order, (std::vector<std::string>{"_LightMapIntensity", "_HeightFogParams", "_HeightFogColor",
                                             "_HeightFogWaveAmp", "_HeightFogWaveFreq", "_HeightFogWaveSpeed",
                                             "_FogEnd", "_RimLightDirection", "_RimColor", "_RimLightRange",
                                             "_GlobalMatCap", "_GMatCap0", "_GMatCap1", "_GMatCap2", "_GMatCap3",
                                             "_GMatCap4", "_GlobalDissolveTex"}));

  // Non-finite values never reach a global value.
  RenderSettingEntry bad;
  bad.heightFogStart = bad.heightFogEnd = -20;
  bad.fogEndDistance = INFINITY;
  bad.rimLightIntensity = NAN;
  bad.rimLightVAngle = NAN;
  bad.heightFogWaveAmp = Vector4(NAN, 1, 1, 1);
  bad.ApplyToScene();
  ExpectAllGlobalsFinite();
  ExpectNear4(Shader::GetGlobalVector(RenderGlobals::_HeightFogParams), Vector4(0, 1, 0, 0));
}

TEST_F(LightingTest, WithoutManagerOrLightApplySkipsThoseSteps) {
  engine::Material* sky = engine::Material::Create("Sky", nullptr);
  RenderSettings::skybox = sky;
  RenderSettingEntry e;
  e.fogColor = Color::green;
  e.ApplyToScene();
  EXPECT_EQ(SceneLightingManager::instance(), nullptr);
  EXPECT_EQ(SceneLightingManager::s_primaryLight(), nullptr);
  EXPECT_EQ(RenderSettings::fogColor, Color::green);
  EXPECT_FALSE(sky->HasProperty("_Tint")) << "the sky step needs a manager";

  // A manager without a primary light: the light step is skipped, the sky is written.
  engine::GameObject* go = engine::GameObject::Create("Lighting");
  go->AddComponent<SceneLightingManager>();
  e.ApplyToScene();
  EXPECT_EQ(SceneLightingManager::s_primaryLight(), nullptr);
  EXPECT_TRUE(sky->HasProperty("_Tint"));
}

TEST_F(LightingTest, ManagerCreationAppliesLightmapsReflectionAndEngineModes) {
  engine::Texture2D* far0 = engine::Texture2D::Create(4, 4);
  engine::GameObject* go = engine::GameObject::Create("Lighting");
  go->SetActive(false);
  auto* m = go->AddComponent<SceneLightingManager>();
  m->lightmaps = {{far0, nullptr}, {nullptr, far0}};
  m->lightmapsPresent = true;
  m->reflectionIntensity = 0.5f;
  m->isActive = false;
  go->SetActive(true);
  ASSERT_EQ(engine::LightmapSettings::lightmaps.size(), 2u);
  EXPECT_EQ(engine::LightmapSettings::lightmaps[0].lightmapColor.get(), far0);
  EXPECT_EQ(engine::LightmapSettings::lightmaps[1].lightmapDir.get(), far0);
  EXPECT_FLOAT_EQ(RenderSettings::reflectionIntensity, 0.5f);
  EXPECT_EQ(RenderSettings::ambientMode, engine::AmbientMode::Trilight);
  EXPECT_EQ(RenderSettings::defaultReflectionMode, engine::DefaultReflectionMode::Custom);
  EXPECT_TRUE(RenderSettings::fog);
  EXPECT_EQ(RenderSettings::fogMode, engine::FogMode::Linear);
  ExpectNear4(Shader::GetGlobalVector(RenderGlobals::_LightmapDecodeColor), Vector4(2, 2, 2, 1));
  EXPECT_NE(SceneLightingManager::s_currentSetting, nullptr);
  EXPECT_EQ(m->fadeTargetSetting, SceneLightingManager::s_currentSetting);
  EXPECT_EQ(m->defaultSetting, m->sceneSetting);
  m->ClearLightmaps();
  EXPECT_TRUE(engine::LightmapSettings::lightmaps.empty());

  m->SetAmbientColors(Color::red, Color::green, Color::blue, 0.5f);
  EXPECT_EQ(RenderSettings::ambientEquatorColor, Color::green);
  m->SetPrimaryLightIntensity(3);
  EXPECT_FLOAT_EQ(m->sceneSetting->mainLightIntensity, 3);

  engine::Object::DestroyImmediate(go);
  EXPECT_EQ(SceneLightingManager::_instance.get(), nullptr);
}

TEST_F(LightingTest, MainLightPublishesDecodeColourAndActorLights) {
  engine::GameObject* go = engine::GameObject::Create("Sun");
  go->transform()->set_eulerAngles({90, 0, 0});  // pointing down
  auto* light = go->AddComponent<engine::Light>();
  light->color = Color(1, 0.5f, 0.25f, 1);
  light->intensity = 2;
  auto* main = go->AddComponent<world::LightmapMainLight>();
  main->bakedLightColor = {2, 0, 1};
  EXPECT_EQ(world::LightmapMainLight::instance.get(), main);
  SceneLightingManager::s_actorMainLight = Vector4(1, 2, 3, 4);
  SceneLightingManager::s_actorSkyLight = Vector4(2, 2, 2, 2);
  RenderSettings::ambientSkyColor = Color(0.5f, 0.5f, 0.5f, 1);
  RenderSettings::ambientIntensity = 2;

  Step(1);
  EXPECT_FALSE(Shader::GlobalValues().Has(engine::ShaderValueKind::Vector, RenderGlobals::_MainLightColor))
      << "the first frame only finds the light";
  Step(1);
  // A zero baked channel gives the neutral 2, never infinity.
  ExpectNear4(Shader::GetGlobalVector(RenderGlobals::_LightmapDecodeColor), Vector4(2 * 2.0f / 2, 2, 2 * 0.5f / 1, 1));
  ExpectNear4(Shader::GetGlobalVector(RenderGlobals::_MainLightColor), Vector4(2, 1, 0.5f, 2));
  ExpectNear4(Shader::GetGlobalVector(RenderGlobals::_MainLightDirection), Vector4(0, 1, 0, 0));
  ExpectNear4(world::LightmapMainLight::s_MainLightDirection, Vector4(0, 1, 0, 0));
  ExpectNear4(Shader::GetGlobalVector(RenderGlobals::_VMainLightColor), Vector4(2, 2, 1.5f, 8));
  ExpectNear4(Shader::GetGlobalVector(RenderGlobals::_VMainLightDirection), Vector4(0, 1, 0, 0));
  ExpectNear4(Shader::GetGlobalVector(RenderGlobals::_VSkyLight), Vector4(2, 2, 2, 4));
  ExpectAllGlobalsFinite();

  main->RecordLightColor();
  ExpectNear(main->bakedLightColor, {2, 1, 0.5f});

  // Without its light it sets nothing more.
  engine::Object::DestroyImmediate(light);
  Shader::ClearGlobalWrites();
  Step(2);
  EXPECT_TRUE(Shader::GlobalWrites().empty());
}

TEST_F(LightingTest, AZoneFadesInWhileTheTargetStaysAndOutWhenItLeaves) {
  LoadScene();
  engine::Texture2D* skin = engine::Texture2D::Create(1, 1);
  zoneA->zoneSetting->matcapSkin = skin;
  Frames(2);
  ExpectColor(Fog(), Color::red);

  MoveTo(10);
  Frames(1);  // enters: the fade starts with the first stay
  ExpectColor(Fog(), Color::red);
  std::vector<float> green;
  for (int i = 0; i < 6; ++i) {
    Frames(1);
    green.push_back(Fog().g);
    if (i == 0) {
      EXPECT_EQ(Shader::GetGlobalTexture(RenderGlobals::_GMatCap0), skin) << "textures switch at once";
    }
  }
  for (size_t i = 0; i < 5; ++i) EXPECT_NEAR(green[i], 0.2f * static_cast<float>(i + 1), 1e-3f) << i;
  ExpectColor(Fog(), Color::green);  // the last step reaches the target exactly
  EXPECT_FLOAT_EQ(Shader::GetGlobalFloat(RenderGlobals::_FogEnd), 50);
  EXPECT_EQ(manager->currentZone.get(), zoneA);

  // Leaving fades back to the scene setting over the fade-out time.
  MoveTo(-50);
  Frames(1);
  EXPECT_NEAR(Fog().r, 0.1f, 1e-3f);
  EXPECT_EQ(Shader::GetGlobalTexture(RenderGlobals::_GMatCap0), nullptr);
  Frames(10);
  ExpectColor(Fog(), Color::red);
  EXPECT_EQ(manager->currentZone.get(), zoneA) << "the current zone stays";
}

TEST_F(LightingTest, StayingDoesNotRestartAndLeavingAnotherZoneChangesNothing) {
  LoadScene();
  MoveTo(10);
  Frames(3);
  const float elapsed = manager->_fadeTime;
  EXPECT_GT(elapsed, 0.0f);
  Frames(1);
  EXPECT_GT(manager->_fadeTime, elapsed) << "the stay does not restart the fade";

  manager->StartRenderSettingFadeOut(zoneB);
  EXPECT_EQ(manager->fadeTargetSetting, zoneA->zoneSetting) << "B is not the current zone";

  // Disabling the current zone fades out as well.
  Frames(5);
  zoneA->set_enabled(false);
  EXPECT_EQ(manager->fadeTargetSetting, manager->defaultSetting);
}

TEST_F(LightingTest, ZoneWithoutFadeTimeStartsNoBlend) {
  LoadScene();
  zoneA->fadeInTime = 0;
  MoveTo(10);
  Frames(5);
  EXPECT_EQ(manager->currentZone.get(), zoneA);
  ExpectColor(Fog(), Color::red);  // its setting is never applied
}

TEST_F(LightingTest, ZonesInBothOrdersAndOverlapping) {
  LoadScene();
  // A, then straight into B (not overlapping A at x = 17).
  MoveTo(10);
  Frames(8);
  ExpectColor(Fog(), Color::green);
  MoveTo(17);
  Frames(8);
  ExpectColor(Fog(), Color::blue);
  EXPECT_EQ(manager->currentZone.get(), zoneB);
  // Back into A: B's exit fades towards the scene, then A's stay takes over.
  MoveTo(8);
  Frames(10);
  ExpectColor(Fog(), Color::green);
  EXPECT_EQ(manager->currentZone.get(), zoneA);

  // In the overlap both zones ask every step; the later zone in the world wins and the
  // blend approaches it.
  MoveTo(12.5f);
  Frames(120);
  EXPECT_EQ(manager->currentZone.get(), zoneB);
  EXPECT_NEAR(Fog().b, 1.0f, 0.02f);
  // Leaving the overlap into A alone settles on A.
  MoveTo(9);
  Frames(15);
  ExpectColor(Fog(), Color::green, 1e-3f);
  ExpectAllGlobalsFinite();
}

TEST_F(LightingTest, ANewSceneBlendsFromTheLastSettingOfTheProcess) {
  LoadScene();
  MoveTo(10);
  Frames(10);
  ExpectColor(Fog(), Color::green);
  auto current = SceneLightingManager::s_currentSetting;

  LoadScene();
  EXPECT_EQ(SceneLightingManager::s_currentSetting, current) << "kept across scenes";
  ExpectColor(Fog(), Color::red);  // the new scene's own setting applied
  MoveTo(17);
  Frames(2);  // enter, then the first blend step from green (the process's last) to blue
  ExpectColor(Fog(), Color(0, 0.8f, 0.2f, 1), 1e-3f);
}

TEST_F(LightingTest, SceneDataErrorsNameTheField) {
  const std::string bad = R"({"objects": [{"name": "L", "components": [{"type": "SceneLightingManager",
      "fields": {"sceneSetting": {"fogColour": [1, 0, 0]}}}]}]})";
  try {
    engine::SceneManager::LoadSceneFromText(bad, "bad", "bad");
    ADD_FAILURE() << "no error";
  } catch (const engine::SceneError& e) {
    EXPECT_NE(std::string(e.what()).find("fogColour"), std::string::npos) << e.what();
  }
  const std::string badVector = R"({"objects": [{"name": "Z", "components": [{"type": "RenderSettingZone",
      "fields": {"zoneSetting": {"heightFogWaveAmp": [1, 2]}}}]}]})";
  EXPECT_THROW(engine::SceneManager::LoadSceneFromText(badVector, "bad", "bad"), engine::SceneError);
  const std::string lightmaps = R"({"objects": [{"name": "L", "components": [{"type": "SceneLightingManager",
      "fields": {"lightmaps": [{"lightmapFar": "none.png", "lightmapNear": null}], "primaryLight": "Sun",
      "skyboxMaterial": null, "reflectionMap": null}}]}]})";
  engine::SceneManager::LoadSceneFromText(lightmaps, "ok", "ok");
  ASSERT_EQ(engine::LightmapSettings::lightmaps.size(), 1u) << "unknown textures are none";
  EXPECT_EQ(engine::LightmapSettings::lightmaps[0].lightmapColor.get(), nullptr);
}

TEST_F(LightingTest, UtilitiesAndRenderGlobals) {
  EXPECT_EQ(Shader::PropertyName(RenderGlobals::_RimLightColor), "_RimColor");
  EXPECT_EQ(Shader::PropertyName(RenderGlobals::_HeightFogParams), "_HeightFogParams");
  EXPECT_EQ(RenderGlobals::shaderLOD.size(), 5u);
  EXPECT_FLOAT_EQ(RenderGlobals::defaultLODDistance[17], 0.001f);
  engine::Shader* env = engine::Shader::Create("Z5General/Standard Vegetation");
  engine::Shader* lod = engine::Shader::Create("Z5General LOD/Standard Vegetation LOD");
  engine::Shader* other = engine::Shader::Create("Custom/Water");
  EXPECT_EQ(RenderGlobals::GetLODShader(engine::Material::Create("a", env)), lod);
  EXPECT_EQ(RenderGlobals::GetLODShader(engine::Material::Create("b", other)), other);
  EXPECT_EQ(RenderGlobals::GetLODShader(nullptr), nullptr);

  EXPECT_NEAR(world::RenderUtils::LinearToGamma(0.5f), 0.7354f, 1e-3f);
  EXPECT_FLOAT_EQ(world::RenderUtils::LinearToGamma(0), 0);
  EXPECT_NEAR(world::RenderUtils::GammaToLinear(0.5f), 0.2140f, 1e-3f);
  engine::Material* m1 = engine::Material::Create("m1", nullptr);
  engine::Material* m2 = engine::Material::Create("m2", nullptr);
  m1->set_shaderKeywords({"A", "B"});
  m2->set_shaderKeywords({"B", "A"});
  EXPECT_TRUE(world::RenderUtils::IsKeyWordActive(m1, "A"));
  EXPECT_FALSE(world::RenderUtils::IsKeyWordActive(nullptr, "A"));
  EXPECT_TRUE(world::SceneRenderUtils::IsKeywordsTheSame(m1, m2));
  EXPECT_TRUE(world::SceneRenderUtils::IsKeywordsTheSame(nullptr, nullptr));
  EXPECT_FALSE(world::SceneRenderUtils::IsKeywordsTheSame(m1, nullptr));
  m2->set_shaderKeywords({"A"});
  EXPECT_FALSE(world::SceneRenderUtils::IsKeywordsTheSame(m1, m2));

  RenderSettings::fogColor = Color::cyan;
  auto e = world::SceneRenderUtils::CreateRenderSettingFromScene();
  EXPECT_EQ(e->fogColor, Color::cyan);
  EXPECT_FLOAT_EQ(e->heightFogStart, -15) << "no manager: the entry's own height fog";

  // The capture reads the light's direction back as angles.
  LoadScene();
  manager->heightFogStart = -100;
  RenderSettingEntry applied;
  applied.mainLightHAngle = -60;
  applied.mainLightVAngle = 30;
  applied.ApplyToScene();
  RenderSettingEntry captured;
  captured.CopyValueFromScene();
  EXPECT_NEAR(captured.mainLightHAngle, -60, 1e-3f);
  EXPECT_NEAR(captured.mainLightVAngle, 30, 1e-3f);
  EXPECT_FLOAT_EQ(captured.heightFogStart, -100);
  EXPECT_FLOAT_EQ(captured.actorEnvIntensity, 0) << "the manager's authoring value";
}

// ---- scripts ----

TEST_F(LightingTest, ScriptsSetAndReadTheRenderValues) {
  StartLua();
  LoadScene();
  Run(R"(
    local d = GeoUtils.ConvertAnglesToDirection(90, 0)
    Record(string.format('%.3f %.3f %.3f', d.x, d.y, d.z))
    local h, v = GeoUtils.ConvertDirectionToAngles(Vector3.New(1, 0, -1))
    Record(string.format('%.1f %.1f', h, v))

    Shader.SetGlobalVector('_X', Vector4.New(1, 2, 3, 4))
    Shader.SetGlobalVector(Shader.PropertyToID('_Y'), Vector4.New(5, 6, 7, 8))
    Shader.SetGlobalColor('_C', Color.New(1, 0, 0, 1))
    Shader.SetGlobalFloat('_F', 2.5)
    Shader.EnableKeyword('_PLAYER_INTERACTIVE_ON')
    Record(Shader.GetGlobalVector('_X'):ToString() .. ' ' .. Shader.GetGlobalVector('_Y'):ToString() .. ' ' ..
      Shader.GetGlobalColor('_C'):ToString() .. ' ' .. Shader.GetGlobalFloat('_F') .. ' ' ..
      tostring(Shader.IsKeywordEnabled('_PLAYER_INTERACTIVE_ON')))
    Shader.DisableKeyword('_PLAYER_INTERACTIVE_ON')

    local m = Material.New(Shader.Find('none'))
    m:SetColor('_Tint', Color.New(0, 1, 0, 1))
    m:SetFloat('_Exposure', 1.5)
    m:SetVector('_V', Vector4.New(1, 1, 1, 1))
    m:EnableKeyword('LIGHTMAP_ON')
    m.enableInstancing = true
    local copy = Material.New(m)
    Record(copy:GetColor('_Tint'):ToString() .. ' ' .. copy:GetFloat('_Exposure') .. ' ' ..
      tostring(copy:IsKeywordEnabled('LIGHTMAP_ON')) .. ' ' .. tostring(copy.enableInstancing) .. ' ' ..
      #copy.shaderKeywords .. ' ' .. tostring(copy:HasProperty('_V')))

    local light = GameObject.Find('Lighting/primaryLight'):GetComponent('Light')
    Record(light.type .. ' ' .. light.intensity .. ' ' .. tostring(light.type == LightType.Directional))
    RenderSettings.fogColor = Color.New(0.5, 0.5, 0.5, 1)
    RenderSettings.ambientIntensity = 0.25
    Record(RenderSettings.fogColor:ToString() .. ' ' .. RenderSettings.ambientIntensity .. ' ' ..
      RenderSettings.fogEndDistance .. ' ' .. tostring(RenderSettings.fog) .. ' ' .. RenderSettings.fogMode .. ' ' ..
      RenderSettings.ambientMode)
    local data = LightmapData.New()
    data.lightmapColor = Texture2D.New(2, 2)
    LightmapSettings.lightmaps = { data }
    Record('lightmaps ' .. #LightmapSettings.lightmaps)
  )");
  ASSERT_EQ(Records().size(), 7u);
  EXPECT_EQ(Records()[0], "1.000 0.000 0.000");
  EXPECT_EQ(Records()[1], "135.0 0.0");
  EXPECT_EQ(Records()[2], "(1.00, 2.00, 3.00, 4.00) (5.00, 6.00, 7.00, 8.00) RGBA(1.000, 0.000, 0.000, 1.000) 2.5 true");
  EXPECT_EQ(Records()[3], "RGBA(0.000, 1.000, 0.000, 1.000) 1.5 true true 1 true");
  EXPECT_EQ(Records()[4], "1 1.0 true");
  EXPECT_EQ(Records()[5], "RGBA(0.500, 0.500, 0.500, 1.000) 0.25 100.0 true 1 1");
  EXPECT_EQ(Records()[6], "lightmaps 1");
  EXPECT_FALSE(Shader::IsKeywordEnabled("_PLAYER_INTERACTIVE_ON"));
  EXPECT_TRUE(log.Messages(engine::LogType::Error).empty());
}

}  // namespace
}  // namespace worldtest
