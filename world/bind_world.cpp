// The world subsystem's script surface and start-up registration. One wrapper per class;
// each converts arguments and forwards. Also the engine types the world's scripts set up
// and check: cameras, colliders and layers, physics casts, meshes, textures and curves,
// the lightmap data of renderers, materials' values, shader globals and keywords, lights
// and render settings.

#include "world/bind_world.h"

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "host/Hooks.h"
#include "host/LuaScript.h"
#include "platform/engine/AnimationCurve.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ImageEncode.h"
#include "platform/engine/Ray.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Texture.h"
#include "platform/engine/Transform.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/FrameBuffer.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/RenderSettings.h"
#include "platform/engine/ui/UIFields.h"
#include "platform/lua/Lua.h"
#include "world/CameraHelper.h"
#include "world/CameraShaker.h"
#include "world/CaptureCamera.h"
#include "world/CaptureTool.h"
#include "world/Z5QuadTree.h"
#include "world/Z5QuadTreeObjMgr.h"
#include "world/GeoUtils.h"
#include "world/InputManagerExtend.h"
#include "world/LightingData.h"
#include "world/LightmapMainLight.h"
#include "world/SceneLightingManager.h"
#include "world/Z6Camera.h"
#include "world/bind_nameboards.h"

namespace world {

namespace {

using engine::Quaternion;
using engine::Vector3;

// ---- engine types ----

std::string Bytes(const std::vector<std::uint8_t>& b) { return std::string(b.begin(), b.end()); }

engine::QueryTriggerInteraction Qti(std::optional<int> q) {
  return static_cast<engine::QueryTriggerInteraction>(q.value_or(0));
}

using HitResult = std::tuple<bool, std::optional<engine::RaycastHit>>;
HitResult HitOf(bool found, const engine::RaycastHit& hit) {
  if (!found) return {false, std::nullopt};
  return {true, hit};
}

void BindValues(lua::Registrar& r) {
  using engine::Rect;
  r.Class<Rect>("Rect")
      .Constructor<>()
      .Constructor<float, float, float, float>()
      .Field("x", &Rect::x)
      .Field("y", &Rect::y)
      .Field("width", &Rect::width)
      .Field("height", &Rect::height)
      .Property("xMin", [](const Rect& v) { return v.xMin(); })
      .Property("yMin", [](const Rect& v) { return v.yMin(); })
      .Property("xMax", [](const Rect& v) { return v.xMax(); })
      .Property("yMax", [](const Rect& v) { return v.yMax(); })
      .Method("ToString", [](const Rect& v) { return v.ToString(); });

  using engine::Ray;
  r.Class<Ray>("Ray")
      .Constructor<>()
      .Constructor([](const Vector3& origin, const Vector3& direction) { return Ray(origin, direction); })
      .Property("origin", [](const Ray& v) { return v.origin; }, [](Ray& v, const Vector3& o) { v.origin = o; })
      .Property("direction", [](const Ray& v) { return v.direction; },
                [](Ray& v, const Vector3& d) { v.direction = d.normalized(); })
      .Method("GetPoint", [](const Ray& v, float d) { return v.GetPoint(d); })
      .Method("ToString", [](const Ray& v) { return v.ToString(); });

  using engine::Keyframe;
  r.Class<Keyframe>("Keyframe")
      .Constructor<>()
      .Constructor<float, float>()
      .Constructor<float, float, float, float>()
      .Field("time", &Keyframe::time)
      .Field("value", &Keyframe::value)
      .Field("inTangent", &Keyframe::inTangent)
      .Field("outTangent", &Keyframe::outTangent);

  using engine::AnimationCurve;
  r.Class<AnimationCurve>("AnimationCurve")
      .Constructor<>()
      .Constructor([](std::vector<Keyframe> keys) { return AnimationCurve(std::move(keys)); })
      .StaticMethod<&AnimationCurve::Linear>("Linear")
      .StaticMethod<&AnimationCurve::EaseInOut>("EaseInOut")
      .StaticMethod<&AnimationCurve::Constant>("Constant")
      .Method("Evaluate", [](const AnimationCurve& c, float t) { return c.Evaluate(t); })
      .Method("AddKey", [](AnimationCurve& c, float t, float v) { return c.AddKey(t, v); })
      .Method("AddKey", [](AnimationCurve& c, const Keyframe& k) { return c.AddKey(k); })
      .Method("RemoveKey", [](AnimationCurve& c, int i) { c.RemoveKey(i); })
      .Property("length", [](const AnimationCurve& c) { return c.length(); })
      .Property("keys", [](const AnimationCurve& c) { return c.keys(); },
                [](AnimationCurve& c, std::vector<Keyframe> keys) { c.set_keys(std::move(keys)); });

  using engine::RaycastHit;
  r.Class<RaycastHit>("RaycastHit")
      .Constructor<>()
      .Property("point", [](const RaycastHit& h) { return h.point; })
      .Property("normal", [](const RaycastHit& h) { return h.normal; })
      .Property("distance", [](const RaycastHit& h) { return h.distance; })
      .Property("collider", [](const RaycastHit& h) { return h.collider; })
      .Property("transform", [](const RaycastHit& h) { return h.transform(); })
      .Property("rigidbody", [](const RaycastHit& h) { return h.rigidbody(); })
      .Property("triangleIndex", [](const RaycastHit& h) { return h.triangleIndex; });
}

void BindTransformAxes(lua::Registrar& r) {
  using engine::Transform;
  r.Class<Transform>("Transform")
      .Property("right", [](const Transform& t) { return ToVec(t.right()); })
      .Property("up", [](const Transform& t) { return ToVec(t.up()); })
      .Method("TransformPoint", [](const Transform& t, const Vector3& p) { return ToVec(t.TransformPoint(ToGlm(p))); })
      .Method("InverseTransformPoint",
              [](const Transform& t, const Vector3& p) { return ToVec(t.InverseTransformPoint(ToGlm(p))); });
}

void BindPhysics(lua::Registrar& r) {
  using namespace engine;
  r.Enum("QueryTriggerInteraction", {{"UseGlobal", 0}, {"Ignore", 1}, {"Collide", 2}});

  r.Class<Collider>("Collider")
      .Base<Behaviour>()
      .Property("isTrigger", [](const Collider& c) { return c.isTrigger(); },
                [](Collider& c, bool on) { c.set_isTrigger(on); })
      .Property("attachedRigidbody", [](const Collider& c) { return c.attachedRigidbody(); });
  r.Class<BoxCollider>("BoxCollider")
      .Base<Collider>()
      .Property("center", [](const BoxCollider& c) { return c.center(); },
                [](BoxCollider& c, const Vector3& v) { c.set_center(v); })
      .Property("size", [](const BoxCollider& c) { return c.size(); },
                [](BoxCollider& c, const Vector3& v) { c.set_size(v); });
  r.Class<SphereCollider>("SphereCollider")
      .Base<Collider>()
      .Property("center", [](const SphereCollider& c) { return c.center(); },
                [](SphereCollider& c, const Vector3& v) { c.set_center(v); })
      .Property("radius", [](const SphereCollider& c) { return c.radius(); },
                [](SphereCollider& c, float v) { c.set_radius(v); });
  r.Class<CapsuleCollider>("CapsuleCollider")
      .Base<Collider>()
      .Property("center", [](const CapsuleCollider& c) { return c.center(); },
                [](CapsuleCollider& c, const Vector3& v) { c.set_center(v); })
      .Property("radius", [](const CapsuleCollider& c) { return c.radius(); },
                [](CapsuleCollider& c, float v) { c.set_radius(v); })
      .Property("height", [](const CapsuleCollider& c) { return c.height(); },
                [](CapsuleCollider& c, float v) { c.set_height(v); })
      .Property("direction", [](const CapsuleCollider& c) { return c.direction(); },
                [](CapsuleCollider& c, int v) { c.set_direction(v); });
  r.Class<MeshCollider>("MeshCollider")
      .Base<Collider>()
      .Property("sharedMesh", [](const MeshCollider& c) { return c.sharedMesh(); },
                [](MeshCollider& c, Mesh* m) { c.set_sharedMesh(m); });
  r.Class<Rigidbody>("Rigidbody")
      .Base<Component>()
      .Field("mass", &Rigidbody::mass)
      .Field("drag", &Rigidbody::drag)
      .Field("angularDrag", &Rigidbody::angularDrag)
      .Field("useGravity", &Rigidbody::useGravity)
      .Field("isKinematic", &Rigidbody::isKinematic)
      .Field("constraints", &Rigidbody::constraints)
      .Field("velocity", &Rigidbody::velocity)
      .Property("freezeRotation", [](const Rigidbody& b) { return b.freezeRotation(); },
                [](Rigidbody& b, bool on) { b.set_freezeRotation(on); });
  r.Enum("RigidbodyConstraints", {{"None", 0},
                                  {"FreezePositionX", 2},
                                  {"FreezePositionY", 4},
                                  {"FreezePositionZ", 8},
                                  {"FreezeRotationX", 16},
                                  {"FreezeRotationY", 32},
                                  {"FreezeRotationZ", 64},
                                  {"FreezePosition", 14},
                                  {"FreezeRotation", 112},
                                  {"FreezeAll", 126}});

  r.Class<Mesh>("Mesh")
      .Base<Object>()
      .Constructor([] { return Mesh::Create(); })
      .Property("vertices", [](const Mesh& m) { return m.vertices(); },
                [](Mesh& m, std::vector<Vector3> v) { m.set_vertices(std::move(v)); })
      .Property("triangles", [](const Mesh& m) { return m.triangles(); },
                [](Mesh& m, std::vector<int> t) { m.set_triangles(std::move(t)); })
      .Property("vertexCount", [](const Mesh& m) { return m.vertexCount(); })
      .Method("RecalculateBounds", [](Mesh& m) { m.RecalculateBounds(); })
      .Method("Clear", [](Mesh& m) { m.Clear(); });

  using P = std::optional<float>;
  using I = std::optional<int>;
  auto ray = [](const Vector3& o, const Vector3& d, P max, I mask, I q) {
    RaycastHit hit;
    bool found = Physics::Raycast(o, d, &hit, max.value_or(Mathf::Infinity),
                                  mask.value_or(Physics::DefaultRaycastLayers), Qti(q));
    return HitOf(found, hit);
  };
  r.StaticClass("Physics")
      .Constant("DefaultRaycastLayers", Physics::DefaultRaycastLayers)
      .Constant("AllLayers", Physics::AllLayers)
      .Constant("IgnoreRaycastLayer", Physics::IgnoreRaycastLayer)
      .StaticProperty("queriesHitTriggers", [] { return Physics::queriesHitTriggers(); },
                      [](bool on) { Physics::set_queriesHitTriggers(on); })
      .StaticProperty("queriesHitBackfaces", [] { return Physics::queriesHitBackfaces(); },
                      [](bool on) { Physics::set_queriesHitBackfaces(on); })
      .StaticMethod("Raycast", ray)
      .StaticMethod("Raycast",
                    [ray](const Ray& rr, P max, I mask, I q) { return ray(rr.origin, rr.direction, max, mask, q); })
      .StaticMethod("RaycastAll",
                    [](const Vector3& o, const Vector3& d, P max, I mask, I q) {
                      return Physics::RaycastAll(o, d, max.value_or(Mathf::Infinity),
                                                 mask.value_or(Physics::DefaultRaycastLayers), Qti(q));
                    })
      .StaticMethod("RaycastAll",
                    [](const Ray& rr, P max, I mask, I q) {
                      return Physics::RaycastAll(rr.origin, rr.direction, max.value_or(Mathf::Infinity),
                                                 mask.value_or(Physics::DefaultRaycastLayers), Qti(q));
                    })
      .StaticMethod("Linecast",
                    [](const Vector3& a, const Vector3& b, I mask, I q) {
                      RaycastHit hit;
                      bool found = Physics::Linecast(a, b, &hit, mask.value_or(Physics::DefaultRaycastLayers), Qti(q));
                      return HitOf(found, hit);
                    })
      .StaticMethod("SphereCast",
                    [](const Vector3& o, float radius, const Vector3& d, P max, I mask, I q) {
                      RaycastHit hit;
                      bool found = Physics::SphereCast(o, radius, d, &hit, max.value_or(Mathf::Infinity),
                                                       mask.value_or(Physics::DefaultRaycastLayers), Qti(q));
                      return HitOf(found, hit);
                    })
      .StaticMethod("SphereCastAll",
                    [](const Vector3& o, float radius, const Vector3& d, P max, I mask, I q) {
                      return Physics::SphereCastAll(o, radius, d, max.value_or(Mathf::Infinity),
                                                    mask.value_or(Physics::DefaultRaycastLayers), Qti(q));
                    })
      .StaticMethod("CapsuleCast",
                    [](const Vector3& p1, const Vector3& p2, float radius, const Vector3& d, P max, I mask, I q) {
                      RaycastHit hit;
                      bool found = Physics::CapsuleCast(p1, p2, radius, d, &hit, max.value_or(Mathf::Infinity),
                                                        mask.value_or(Physics::DefaultRaycastLayers), Qti(q));
                      return HitOf(found, hit);
                    })
      .StaticMethod("OverlapSphere",
                    [](const Vector3& c, float radius, I mask, I q) {
                      return Physics::OverlapSphere(c, radius, mask.value_or(Physics::AllLayers), Qti(q));
                    })
      .StaticMethod("OverlapBox",
                    [](const Vector3& c, const Vector3& half, std::optional<Quaternion> rot, I mask, I q) {
                      return Physics::OverlapBox(c, half, rot.value_or(Quaternion::identity),
                                                 mask.value_or(Physics::AllLayers), Qti(q));
                    })
      .StaticMethod("OverlapCapsule",
                    [](const Vector3& a, const Vector3& b, float radius, I mask, I q) {
                      return Physics::OverlapCapsule(a, b, radius, mask.value_or(Physics::AllLayers), Qti(q));
                    })
      .StaticMethod("CheckSphere",
                    [](const Vector3& c, float radius, I mask, I q) {
                      return Physics::CheckSphere(c, radius, mask.value_or(Physics::DefaultRaycastLayers), Qti(q));
                    })
      .StaticMethod("CheckBox",
                    [](const Vector3& c, const Vector3& half, std::optional<Quaternion> rot, I mask, I q) {
                      return Physics::CheckBox(c, half, rot.value_or(Quaternion::identity),
                                               mask.value_or(Physics::DefaultRaycastLayers), Qti(q));
                    })
      .StaticMethod("CheckCapsule",
                    [](const Vector3& a, const Vector3& b, float radius, I mask, I q) {
                      return Physics::CheckCapsule(a, b, radius, mask.value_or(Physics::DefaultRaycastLayers), Qti(q));
                    })
      .StaticMethod("SyncTransforms", [] { Physics::SyncTransforms(); });

  r.StaticClass("LayerMask")
      .StaticMethod("NameToLayer", [](std::string name) { return LayerMask::NameToLayer(name); })
      .StaticMethod("LayerToName", [](int layer) { return LayerMask::LayerToName(layer); })
      .StaticMethod("GetMask", [](lua::Args names) {
        std::vector<std::string> list;
        for (const lua::Value& v : names) {
          if (!v.IsString()) lua::RaiseError("LayerMask.GetMask: expected layer names");
          list.push_back(v.AsString());
        }
        return LayerMask::GetMask(list);
      });
}

// The engine's texture limits: a side outside 0..16384 is an error to the script.
void CheckTextureSize(const char* what, int w, int h) {
  if (w < 0 || h < 0 || w > CaptureCamera::kMaxPictureSide || h > CaptureCamera::kMaxPictureSide)
    lua::RaiseError(std::string(what) + ": Texture has out of range width / height (" + std::to_string(w) + " x " +
                    std::to_string(h) + ")");
}

void BindRendering(lua::Registrar& r) {
  using namespace engine;
  r.Enum("TextureFormat", {{"Alpha8", 1}, {"RGB24", 3}, {"RGBA32", 4}, {"ARGB32", 5}});
  r.Enum("CameraClearFlags", {{"Skybox", 1}, {"SolidColor", 2}, {"Depth", 3}, {"Nothing", 4}});

  r.Class<Texture>("Texture")
      .Base<Object>()
      .Property("width", [](const Texture& t) { return t.width(); })
      .Property("height", [](const Texture& t) { return t.height(); })
      .Property("filterMode", [](const Texture& t) { return static_cast<int>(t.filterMode); },
                [](Texture& t, int m) { t.filterMode = static_cast<FilterMode>(m); })
      .Property("wrapMode", [](const Texture& t) { return static_cast<int>(t.wrapMode); },
                [](Texture& t, int m) { t.wrapMode = static_cast<TextureWrapMode>(m); });
  r.Class<Texture2D>("Texture2D")
      .Base<Texture>()
      .Constructor([](int w, int h) {
        CheckTextureSize("Texture2D", w, h);
        return Texture2D::Create(w, h);
      })
      .Constructor([](int w, int h, int format, bool) {
        CheckTextureSize("Texture2D", w, h);
        return Texture2D::Create(w, h, static_cast<TextureFormat>(format));
      })
      .Property("format", [](const Texture2D& t) { return static_cast<int>(t.format()); })
      .Method("GetPixel", [](const Texture2D& t, int x, int y) { return t.GetPixel(x, y); })
      .Method("SetPixel", [](Texture2D& t, int x, int y, const Color& c) { t.SetPixel(x, y, Color32(c)); })
      .Method("Apply", [](Texture2D& t) { t.Apply(); })
      .Method("Apply", [](Texture2D& t, bool) { t.Apply(); })
      .Method("ReadPixels", [](Texture2D& t, const Rect& source, int x, int y) { ReadPixels(t, source, x, y); })
      .Method("ReadPixels", [](Texture2D& t, const Rect& source, int x, int y, bool) { ReadPixels(t, source, x, y); })
      .Method("EncodeToJPG", [](const Texture2D& t) { return Bytes(ImageConversion::EncodeToJPG(t)); })
      .Method("EncodeToJPG", [](const Texture2D& t, int q) { return Bytes(ImageConversion::EncodeToJPG(t, q)); })
      .Method("EncodeToPNG", [](const Texture2D& t) { return Bytes(ImageConversion::EncodeToPNG(t)); });
  r.Class<RenderTexture>("RenderTexture")
      .Base<Texture>()
      .Constructor([](int w, int h, int depth) {
        CheckTextureSize("RenderTexture", w, h);
        return RenderTexture::Create(w, h, depth);
      })
      .StaticMethod("GetTemporary",
                    [](int w, int h) {
                      CheckTextureSize("RenderTexture.GetTemporary", w, h);
                      return RenderTexture::GetTemporary(w, h);
                    })
      .StaticMethod("GetTemporary",
                    [](int w, int h, int depth) {
                      CheckTextureSize("RenderTexture.GetTemporary", w, h);
                      return RenderTexture::GetTemporary(w, h, depth);
                    })
      .StaticMethod("ReleaseTemporary", [](RenderTexture* rt) { RenderTexture::ReleaseTemporary(rt); })
      .StaticProperty("active", [] { return RenderTexture::active(); },
                      [](RenderTexture* rt) { RenderTexture::set_active(rt); })
      .Property("depth", [](const RenderTexture& t) { return t.depth(); });

  r.Class<Camera>("Camera")
      .Base<Behaviour>()
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("orthographic", &Camera::orthographic)
      .Field("orthographicSize", &Camera::orthographicSize)
      .Field("depth", &Camera::depth)
      .Field("cullingMask", &Camera::cullingMask)
      .Property("clearFlags", [](const Camera& c) { return static_cast<int>(c.clearFlags); },
                [](Camera& c, int f) { c.clearFlags = static_cast<CameraClearFlags>(f); })
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("rect", &Camera::rect)
      .Property("targetTexture", [](const Camera& c) { return c.targetTexture.get(); },
                [](Camera& c, RenderTexture* rt) { c.targetTexture = rt; })
      .Property("aspect", [](const Camera& c) { return c.aspect(); }, [](Camera& c, float a) { c.set_aspect(a); })
      .Property("pixelRect", [](const Camera& c) { return c.pixelRect(); })
      .Property("pixelWidth", [](const Camera& c) { return c.pixelWidth(); })
      .Property("pixelHeight", [](const Camera& c) { return c.pixelHeight(); })
      .Method("ResetAspect", [](Camera& c) { c.ResetAspect(); })
      .Method("WorldToScreenPoint", [](const Camera& c, const Vector3& p) { return c.WorldToScreenPoint(p); })
      .Method("ScreenToWorldPoint", [](const Camera& c, const Vector3& p) { return c.ScreenToWorldPoint(p); })
      .Method("WorldToViewportPoint", [](const Camera& c, const Vector3& p) { return c.WorldToViewportPoint(p); })
      .Method("ViewportToWorldPoint", [](const Camera& c, const Vector3& p) { return c.ViewportToWorldPoint(p); })
      .Method("ScreenToViewportPoint", [](const Camera& c, const Vector3& p) { return c.ScreenToViewportPoint(p); })
      .Method("ViewportToScreenPoint", [](const Camera& c, const Vector3& p) { return c.ViewportToScreenPoint(p); })
      .Method("ScreenPointToRay", [](const Camera& c, const Vector3& p) { return c.ScreenPointToRay(p); })
      .Method("ViewportPointToRay", [](const Camera& c, const Vector3& p) { return c.ViewportPointToRay(p); })
      .Method("Render", [](Camera& c) { c.Render(); })
      .StaticProperty("main", [] { return Camera::main(); })
      .StaticProperty("current", [] { return Camera::current(); })
      .StaticProperty("allCamerasCount", [] { return Camera::allCamerasCount(); })
      .StaticProperty("allCameras", [] { return Camera::allCameras(); });

  r.StaticClass("Screen")
      .StaticProperty("width", [] { return Screen::width; })
      .StaticProperty("height", [] { return Screen::height; })
      .StaticProperty("dpi", [] { return Screen::dpi; });
}


// ---- lighting: materials' values, shader globals and keywords, lights, render settings ----

void BindLighting(lua::Registrar& r) {
  using namespace engine;
  r.Class<Vector4>("Vector4")
      .Constructor<>()
      .Constructor<float, float, float>()
      .Constructor<float, float, float, float>()
      .Field("x", &Vector4::x)
      .Field("y", &Vector4::y)
      .Field("z", &Vector4::z)
      .Field("w", &Vector4::w)
      .Property("magnitude", [](const Vector4& v) { return v.magnitude(); })
      .Method("ToString", [](const Vector4& v) { return v.ToString(); })
      .Method("ToString", [](const Vector4& v, int decimals) { return v.ToString(decimals); })
      .StaticProperty("zero", [] { return Vector4::zero; })
      .StaticProperty("one", [] { return Vector4::one; });
  r.Class<Color>("Color")
      .Method("ToString", [](const Color& c) { return c.ToString(); })
      .Method("ToString", [](const Color& c, int decimals) { return c.ToString(decimals); })
      .StaticProperty("white", [] { return Color::white; })
      .StaticProperty("black", [] { return Color::black; });

  using S = Shader;
  r.Class<Shader>("Shader")
      .Base<Object>()
      .StaticMethod("PropertyToID", [](std::string name) { return S::PropertyToID(name); })
      .StaticMethod("Find", [](std::string name) { return S::Find(name); })
      .StaticMethod("SetGlobalFloat", [](int id, float v) { S::SetGlobalFloat(id, v); })
      .StaticMethod("SetGlobalFloat", [](std::string name, float v) { S::SetGlobalFloat(name, v); })
      .StaticMethod("SetGlobalInt", [](int id, int v) { S::SetGlobalInt(id, v); })
      .StaticMethod("SetGlobalInt", [](std::string name, int v) { S::SetGlobalInt(name, v); })
      .StaticMethod("SetGlobalColor", [](int id, const Color& v) { S::SetGlobalColor(id, v); })
      .StaticMethod("SetGlobalColor", [](std::string name, const Color& v) { S::SetGlobalColor(name, v); })
      .StaticMethod("SetGlobalVector", [](int id, const Vector4& v) { S::SetGlobalVector(id, v); })
      .StaticMethod("SetGlobalVector", [](std::string name, const Vector4& v) { S::SetGlobalVector(name, v); })
      .StaticMethod("SetGlobalTexture", [](int id, Texture* t) { S::SetGlobalTexture(id, t); })
      .StaticMethod("SetGlobalTexture", [](std::string name, Texture* t) { S::SetGlobalTexture(name, t); })
      .StaticMethod("GetGlobalFloat", [](int id) { return S::GetGlobalFloat(id); })
      .StaticMethod("GetGlobalFloat", [](std::string name) { return S::GetGlobalFloat(name); })
      .StaticMethod("GetGlobalInt", [](int id) { return S::GetGlobalInt(id); })
      .StaticMethod("GetGlobalInt", [](std::string name) { return S::GetGlobalInt(S::PropertyToID(name)); })
      .StaticMethod("GetGlobalColor", [](int id) { return S::GetGlobalColor(id); })
      .StaticMethod("GetGlobalColor", [](std::string name) { return S::GetGlobalColor(name); })
      .StaticMethod("GetGlobalVector", [](int id) { return S::GetGlobalVector(id); })
      .StaticMethod("GetGlobalVector", [](std::string name) { return S::GetGlobalVector(name); })
      .StaticMethod("GetGlobalTexture", [](int id) { return S::GetGlobalTexture(id); })
      .StaticMethod("GetGlobalTexture", [](std::string name) { return S::GetGlobalTexture(name); })
      .StaticMethod("EnableKeyword", [](std::string k) { S::EnableKeyword(k); })
      .StaticMethod("DisableKeyword", [](std::string k) { S::DisableKeyword(k); })
      .StaticMethod("IsKeywordEnabled", [](std::string k) { return S::IsKeywordEnabled(k); });

  using M = Material;
  r.Class<Material>("Material")
      .Base<Object>()
      .Constructor([](Shader* shader) { return M::Create(shader ? shader->name() : std::string(), shader); })
      .Constructor([](Material* source) -> Material* {
        if (!source) lua::RaiseError("Material.New: the source material is missing");
        return M::CreateCopy(*source);
      })
      .Property("shader", [](const M& m) { return m.shader.get(); },
                [](M& m, Shader* s) {
                  m.shader = s;
                  if (s) m.shaderName = s->name();
                })
      .Property("enableInstancing", [](const M& m) { return m.enableInstancing; },
                [](M& m, bool on) { m.enableInstancing = on; })
      .Property("shaderKeywords", [](const M& m) { return m.shaderKeywords(); },
                [](M& m, std::vector<std::string> k) { m.set_shaderKeywords(k); })
      .Method("EnableKeyword", [](M& m, std::string k) { m.EnableKeyword(k); })
      .Method("DisableKeyword", [](M& m, std::string k) { m.DisableKeyword(k); })
      .Method("IsKeywordEnabled", [](const M& m, std::string k) { return m.IsKeywordEnabled(k); })
      .Method("HasProperty", [](const M& m, int i) { return m.HasProperty(i); })
      .Method("HasProperty", [](const M& m, std::string n) { return m.HasProperty(n); })
      .Method("SetFloat", [](M& m, int i, float v) { m.SetFloat(i, v); })
      .Method("SetFloat", [](M& m, std::string n, float v) { m.SetFloat(n, v); })
      .Method("GetFloat", [](const M& m, int i) { return m.GetFloat(i); })
      .Method("GetFloat", [](const M& m, std::string n) { return m.GetFloat(n); })
      .Method("SetInt", [](M& m, int i, int v) { m.SetInt(i, v); })
      .Method("SetInt", [](M& m, std::string n, int v) { m.SetInt(n, v); })
      .Method("GetInt", [](const M& m, int i) { return m.GetInt(i); })
      .Method("GetInt", [](const M& m, std::string n) { return m.GetInt(S::PropertyToID(n)); })
      .Method("SetColor", [](M& m, int i, const Color& v) { m.SetColor(i, v); })
      .Method("SetColor", [](M& m, std::string n, const Color& v) { m.SetColor(n, v); })
      .Method("GetColor", [](const M& m, int i) { return m.GetColor(i); })
      .Method("GetColor", [](const M& m, std::string n) { return m.GetColor(n); })
      .Method("SetVector", [](M& m, int i, const Vector4& v) { m.SetVector(i, v); })
      .Method("SetVector", [](M& m, std::string n, const Vector4& v) { m.SetVector(n, v); })
      .Method("GetVector", [](const M& m, int i) { return m.GetVector(i); })
      .Method("GetVector", [](const M& m, std::string n) { return m.GetVector(n); })
      .Method("SetTexture", [](M& m, int i, Texture* t) { m.SetTexture(i, t); })
      .Method("SetTexture", [](M& m, std::string n, Texture* t) { m.SetTexture(n, t); });

  r.Enum("LightType", {{"Spot", 0}, {"Directional", 1}, {"Point", 2}, {"Area", 3}});
  r.Enum("LightShadows", {{"None", 0}, {"Hard", 1}, {"Soft", 2}});
  r.Class<Light>("Light")
      .Base<Behaviour>()
      .Property("type", [](const Light& l) { return static_cast<int>(l.type); },
                [](Light& l, int t) { l.type = static_cast<LightType>(t); })
      .Field("color", &Light::color)
      .Field("intensity", &Light::intensity)
      .Field("range", &Light::range)
      .Field("spotAngle", &Light::spotAngle)
      .Field("bounceIntensity", &Light::bounceIntensity)
      .Field("cullingMask", &Light::cullingMask)
      .Property("shadows", [](const Light& l) { return static_cast<int>(l.shadows); },
                [](Light& l, int s) { l.shadows = static_cast<LightShadows>(s); });
  r.Class<Skybox>("Skybox")
      .Base<Behaviour>()
      .Property("material", [](const Skybox& s) { return s.material.get(); },
                [](Skybox& s, Material* m) { s.material = m; });

  using RS = RenderSettings;
  r.Enum("AmbientMode", {{"Skybox", 0}, {"Trilight", 1}, {"Flat", 3}, {"Custom", 4}});
  r.Enum("FogMode", {{"Linear", 1}, {"Exponential", 2}, {"ExponentialSquared", 3}});
  r.Enum("DefaultReflectionMode", {{"Skybox", 0}, {"Custom", 1}});
  r.StaticClass("RenderSettings")
      .StaticProperty("ambientMode", [] { return static_cast<int>(RS::ambientMode); },
                      [](int m) { RS::ambientMode = static_cast<AmbientMode>(m); })
      .StaticProperty("ambientSkyColor", [] { return RS::ambientSkyColor; },
                      [](const Color& c) { RS::ambientSkyColor = c; })
      .StaticProperty("ambientEquatorColor", [] { return RS::ambientEquatorColor; },
                      [](const Color& c) { RS::ambientEquatorColor = c; })
      .StaticProperty("ambientGroundColor", [] { return RS::ambientGroundColor; },
                      [](const Color& c) { RS::ambientGroundColor = c; })
      .StaticProperty("ambientLight", [] { return RS::ambientLight(); }, [](const Color& c) { RS::set_ambientLight(c); })
      .StaticProperty("ambientIntensity", [] { return RS::ambientIntensity; }, [](float v) { RS::ambientIntensity = v; })
      .StaticProperty("fog", [] { return RS::fog; }, [](bool on) { RS::fog = on; })
      .StaticProperty("fogMode", [] { return static_cast<int>(RS::fogMode); },
                      [](int m) { RS::fogMode = static_cast<FogMode>(m); })
      .StaticProperty("fogColor", [] { return RS::fogColor; }, [](const Color& c) { RS::fogColor = c; })
      .StaticProperty("fogDensity", [] { return RS::fogDensity; }, [](float v) { RS::fogDensity = v; })
      .StaticProperty("fogStartDistance", [] { return RS::fogStartDistance; },
                      [](float v) { RS::fogStartDistance = v; })
      .StaticProperty("fogEndDistance", [] { return RS::fogEndDistance; }, [](float v) { RS::fogEndDistance = v; })
      .StaticProperty("skybox", [] { return RS::skybox.get(); }, [](Material* m) { RS::skybox = m; })
      .StaticProperty("customReflection", [] { return RS::customReflection.get(); },
                      [](Texture* t) { RS::customReflection = t; })
      .StaticProperty("reflectionIntensity", [] { return RS::reflectionIntensity; },
                      [](float v) { RS::reflectionIntensity = v; })
      .StaticProperty("defaultReflectionMode", [] { return static_cast<int>(RS::defaultReflectionMode); },
                      [](int m) { RS::defaultReflectionMode = static_cast<DefaultReflectionMode>(m); });

  r.Class<LightmapData>("LightmapData")
      .Constructor<>()
      .Property("lightmapColor", [](const LightmapData& d) { return d.lightmapColor.get(); },
                [](LightmapData& d, Texture2D* t) { d.lightmapColor = t; })
      .Property("lightmapDir", [](const LightmapData& d) { return d.lightmapDir.get(); },
                [](LightmapData& d, Texture2D* t) { d.lightmapDir = t; });
  r.StaticClass("LightmapSettings")
      .StaticProperty("lightmaps", [] { return LightmapSettings::lightmaps; },
                      [](std::vector<LightmapData> list) { LightmapSettings::lightmaps = std::move(list); });

  r.StaticClass("GeoUtils")
      .StaticMethod("ConvertAnglesToDirection",
                    [](float h, float v) { return GeoUtils::ConvertAnglesToDirection(h, v); })
      .StaticMethod("ConvertDirectionToAngles", [](const Vector3& d) {
        float h = 0, v = 0;
        GeoUtils::ConvertDirectionToAngles(d, h, v);
        return std::make_tuple(h, v);
      });
}

// ---- the world's classes ----

void BindZ6Camera(lua::Registrar& r) {
  r.Enum("Z6CameraMode", {{"e_Default", 1}, {"e_ForwardToTarget", 2}, {"e_AutoRuning", 3}});
  using C = Z6Camera;
  using engine::GameObject;
  r.StaticClass("Z6Camera")
      .StaticField("cameraMode", &C::cameraMode)
      .StaticField("is3DViewMode", &C::is3DViewMode)
      .StaticField("defaultX", &C::defaultX)
      .StaticField("defaultY2D", &C::defaultY2D)
      .StaticField("defaultY3D", &C::defaultY3D)
      .StaticField("maxDistance", &C::maxDistance)
      .StaticField("minDistance", &C::minDistance)
      .StaticField("yMinLimit", &C::yMinLimit)
      .StaticField("yMaxLimit", &C::yMaxLimit)
      .StaticField("returnInterval", &C::returnInterval)
      .StaticField("returnTimer", &C::returnTimer)
      .StaticField("xSpeedScale", &C::xSpeedScale)
      .StaticField("ySpeedScale", &C::ySpeedScale)
      .StaticField("zoomRate", &C::zoomRate)
      .StaticField("defaultDistance2D", &C::defaultDistance2D)
      .StaticField("defaultDistance3D", &C::defaultDistance3D)
      .StaticField("desiredDistance", &C::desiredDistance)
      .StaticField("currentDistance", &C::currentDistance)
      .StaticField("correctDistance", &C::correctDistance)
      .StaticField("targetHeight", &C::targetHeight)
      .StaticField("currentPosition", &C::currentPosition)
      .StaticField("currentRotation", &C::currentRotation)
      .StaticField("currentForward", &C::currentForward)
      .StaticField("currentRight", &C::currentRight)
      .StaticField("roleTran", &C::roleTran)
      .StaticField("targetTran", &C::targetTran)
      .StaticField("parentTran", &C::parentTran)
      .StaticField("cameraTran", &C::cameraTran)
      .StaticField("terrainMask", &C::terrainMask)
      .StaticField("eulerX", &C::eulerX)
      .StaticField("eulerY", &C::eulerY)
      .StaticField("oldEulerX", &C::oldEulerX)
      .StaticField("oldEulerY", &C::oldEulerY)
      .StaticField("resolutionFactor", &C::resolutionFactor)
      .StaticField("SetLuaCameraModeFunc", &C::SetLuaCameraModeFunc)
      .StaticField("SetLuaCameraDataFunc", &C::SetLuaCameraDataFunc)
      .StaticField("resetXRotationSpeed", &C::resetXRotationSpeed)
      .StaticMethod("DoUpdate", [](float dt) { C::DoUpdate(dt); })
      .StaticMethod("SetCameraConfigData",
                    [](float defaultX, float defaultY2D, float defaultY3D, float defaultDistance2D,
                       float defaultDistance3D, float defaultTargetHeight, float maxDistance, float minDistance,
                       float resetXRotationSpeed, float resetYRotationSpeed, float yMinLimit, float yMaxLimit,
                       float returnInterval, float xSpeedScale, float ySpeedScale, float zoomRate, float zoomDampening,
                       int terrainMask, lua::Function modeFunc, lua::Function dataFunc) {
                      C::SetCameraConfigData(defaultX, defaultY2D, defaultY3D, defaultDistance2D, defaultDistance3D,
                                             defaultTargetHeight, maxDistance, minDistance, resetXRotationSpeed,
                                             resetYRotationSpeed, yMinLimit, yMaxLimit, returnInterval, xSpeedScale,
                                             ySpeedScale, zoomRate, zoomDampening, terrainMask, std::move(modeFunc),
                                             std::move(dataFunc));
                    })
      .StaticMethod("SetCamera", [](host::LuaScript* s) { C::SetCamera(s); })
      .StaticMethod("SetCamera3D", [] { C::SetCamera3D(); })
      .StaticMethod("SetCamera2D", [] { C::SetCamera2D(); })
      .StaticMethod("DefaultStart", [] { C::DefaultStart(); })
      .StaticMethod("SetCameraAtDefault", [] { C::SetCameraAtDefault(); })
      .StaticMethod("ResetToDefault", [] { C::ResetToDefault(); })
      .StaticMethod("SetResolutionFactor", [](float f) { C::SetResolutionFactor(f); })
      .StaticMethod("SetCameraMode", [](int m) { C::SetCameraMode(m); })
      .StaticMethod("SetAutoRunMode", [] { C::SetAutoRunMode(); })
      .StaticMethod("ReleaseCamera", [] { C::ReleaseCamera(); })
      .StaticMethod("SetTarget", [](GameObject* o) { C::SetTarget(o); })
      .StaticMethod("SetTarget", [](GameObject* o, bool isRole) { C::SetTarget(o, isRole); })
      .StaticMethod("SetTarget", [](GameObject* o, float h, bool isRole) { C::SetTarget(o, h, isRole); })
      .StaticMethod("SetRoleTargetAtDefault", [](GameObject* o, float h) { C::SetRoleTargetAtDefault(o, h); })
      .StaticMethod("SetRoleTarget", [](GameObject* o) { C::SetRoleTarget(o); })
      .StaticMethod("SetByCdoT",
                    [](float defaultY, float defaultDistance, float maxDistance, float minDistance, float targetHeight,
                       float yMinLimit, float yMaxLimit) {
                      C::SetByCdoT(defaultY, defaultDistance, maxDistance, minDistance, targetHeight, yMinLimit,
                                   yMaxLimit);
                    })
      .StaticMethod("SetByCdoR", [](float interval, float xSpeed, float ySpeed) { C::SetByCdoR(interval, xSpeed, ySpeed); })
      .StaticMethod("SetFocusOnTarget",
                    [](GameObject* o, float distance, float offsetAngleX, float offsetAngleY, float targetHeight,
                       float offsetPosX) {
                      C::SetFocusOnTarget(o, distance, offsetAngleX, offsetAngleY, targetHeight, offsetPosX);
                    })
      .StaticMethod("SetFocusOnTarget", [](GameObject* o) { C::SetFocusOnTarget(o); })
      .StaticMethod("RotateCamera", [](const Vector3& move) { C::RotateCamera(move); })
      .StaticMethod("ZoomCamera", [](float z) { C::ZoomCamera(z); })
      .StaticMethod("CameraInput", [] { C::CameraInput(); })
      .StaticMethod("RecordCurrentAngle", [] { C::RecordCurrentAngle(); })
      .StaticMethod("OnRotateInput", [](const Vector3& move) { C::OnRotateInput(move); })
      .StaticMethod("OnZoomInput", [](float z) { C::OnZoomInput(z); })
      .StaticMethod("GetMinDistance", [] { return C::GetMinDistance(); })
      .StaticMethod("GetMaxDistance", [] { return C::GetMaxDistance(); })
      .StaticMethod("GetCurrentCameraDistance", [] { return C::GetCurrentCameraDistance(); })
      .StaticMethod("GetCurrentCameraPosition", [] { return C::GetCurrentCameraPosition(); })
      .StaticMethod("GetCurrentCameraForward", [] { return C::GetCurrentCameraForward(); })
      .StaticMethod("GetCurrentCameraRight", [] { return C::GetCurrentCameraRight(); })
      .StaticMethod("GetCurrentCameraRotation", [] { return C::GetCurrentCameraRotation(); })
      .StaticMethod("GetEulerX", [] { return C::GetEulerX(); })
      .StaticMethod("GetEulerY", [] { return C::GetEulerY(); });
}

void BindShakerAndHelper(lua::Registrar& r) {
  r.Class<CameraShaker>("CameraShaker")
      .Base<engine::MonoBehaviour>()
      .Method("Reset", [](CameraShaker& s) { s.Reset(); })
      .Field("Type", &CameraShaker::Type)
      .Field("Duration", &CameraShaker::Duration)
      .Field("Peak", &CameraShaker::Peak)
      .Property("Curve", [](const CameraShaker& s) { return s.Curve; },
                [](CameraShaker& s, std::shared_ptr<engine::AnimationCurve> c) {
                  s.Curve = c ? c : std::make_shared<engine::AnimationCurve>();
                });
  r.Class<CameraHelper>("CameraHelper")
      .Base<engine::MonoBehaviour>()
      .Property("target", [](const CameraHelper& h) { return h.target.get(); },
                [](CameraHelper& h, engine::Transform* t) { h.target = t; })
      .Field("Distance", &CameraHelper::Distance)
      .Field("TargetHeight", &CameraHelper::TargetHeight)
      .Field("OffsetAngleX", &CameraHelper::OffsetAngleX)
      .Field("OffsetAngleY", &CameraHelper::OffsetAngleY)
      .Field("OffsetPosX", &CameraHelper::OffsetPosX);
}

void BindTouchRouting(lua::Registrar& r) {
  r.Class<PointerData>("PointerData")
      .Field("id", &PointerData::id)
      .Field("isUsed", &PointerData::isUsed)
      .Field("isLeft", &PointerData::isLeft)
      .Field("startPos", &PointerData::startPos)
      .Field("lastPos", &PointerData::lastPos);
  using I = InputManagerExtend;
  using engine::Vector2;
  r.StaticClass("InputManagerExtend")
      .Constant("JOYSTICK_START", I::JOYSTICK_START)
      .Constant("JOYSTICK_END", I::JOYSTICK_END)
      .Constant("JOYSTICK_MOVE", I::JOYSTICK_MOVE)
      .StaticProperty("maxFingersSupport", [] { return I::maxFingersSupport; })
      // The slots by finger id (index id + 1; nil where a finger never touched) and the
      // right fingers down, as the live records.
      .StaticProperty("pointerDataArr",
                      [] { return std::vector<std::shared_ptr<PointerData>>(std::begin(I::pointerDataArr),
                                                                           std::end(I::pointerDataArr)); })
      .StaticProperty("rightPointDataList", [] { return I::rightPointDataList; })
      .StaticField("currentMoveFingerId", &I::currentMoveFingerId)
      .StaticField("moveStartPos", &I::moveStartPos)
      .StaticField("moveStart", &I::moveStart)
      .StaticField("joyStickHandle", &I::joyStickHandle)
      .StaticMethod("SetJoyStickHandle", [](lua::Function f) { I::SetJoyStickHandle(std::move(f)); })
      .StaticMethod("OnDown", [](int id, const Vector3& p, bool isLeft) { I::OnDown(id, p, isLeft); })
      .StaticMethod("OnMove", [](int id, const Vector3& p) { I::OnMove(id, p); })
      .StaticMethod("OnUp", [](int id, const Vector3& p) { I::OnUp(id, p); })
      .StaticMethod("OnMouseWheel", [](float diff) { I::OnMouseWheel(diff); })
      .StaticMethod("AddRightPointerData", [](int id) { I::AddRightPointerData(id); })
      .StaticMethod("RemoveRightPointerData", [](int id) { I::RemoveRightPointerData(id); })
      .StaticMethod("JoyStickStart", [](const Vector2& v) { I::JoyStickStart(v); })
      .StaticMethod("JoyStickMove", [](const Vector2& v) { I::JoyStickMove(v); })
      .StaticMethod("JoyStickEnd", [] { I::JoyStickEnd(); });
}

CaptureTool::Callback CaptureCallbackOf(const lua::Function& fn) {
  if (!fn) return {};
  return [fn](engine::Texture2D* texture, const std::string& path) { fn.Call(texture, path); };
}

void BindCapture(lua::Registrar& r) {
  using C = CaptureCamera;
  using engine::GameObject;
  r.StaticClass("CaptureCamera")
      .StaticField("is3DViewMode", &C::is3DViewMode)
      .StaticField("canOperate", &C::canOperate)
      .StaticField("isCaptureCameraEnable", &C::isCaptureCameraEnable)
      .StaticField("maxDistance", &C::maxDistance)
      .StaticField("minDistance", &C::minDistance)
      .StaticField("yMinLimit", &C::yMinLimit)
      .StaticField("yMaxLimit", &C::yMaxLimit)
      .StaticField("xSpeedScale", &C::xSpeedScale)
      .StaticField("ySpeedScale", &C::ySpeedScale)
      .StaticField("zoomRate", &C::zoomRate)
      .StaticField("desiredDistance", &C::desiredDistance)
      .StaticField("currentDistance", &C::currentDistance)
      .StaticField("correctDistance", &C::correctDistance)
      .StaticField("plane2DTransPosition", &C::plane2DTransPosition)
      .StaticField("targetHeight", &C::targetHeight)
      .StaticField("movePlaneRate", &C::movePlaneRate)
      .StaticField("plane2DMovePosX", &C::plane2DMovePosX)
      .StaticField("plane2DMovePosY", &C::plane2DMovePosY)
      .StaticField("plane2DCheckDistance", &C::plane2DCheckDistance)
      .StaticField("currentPosition", &C::currentPosition)
      .StaticField("currentRotation", &C::currentRotation)
      .StaticField("currentForward", &C::currentForward)
      .StaticField("currentRight", &C::currentRight)
      .StaticField("targetTran", &C::targetTran)
      .StaticField("parentTran", &C::parentTran)
      .StaticField("terrainMask", &C::terrainMask)
      .StaticField("eulerX", &C::eulerX)
      .StaticField("eulerY", &C::eulerY)
      .StaticField("oldEulerX", &C::oldEulerX)
      .StaticField("oldEulerY", &C::oldEulerY)
      .StaticField("resolutionFactor", &C::resolutionFactor)
      .StaticField("fixVec3", &C::fixVec3)
      .StaticField("SetDistanceSlider", &C::SetDistanceSlider)
      .StaticMethod("DoUpdate", [](float dt) { C::DoUpdate(dt); })
      .StaticMethod("SetCameraEnable", [](bool camera, bool operate) { C::SetCameraEnable(camera, operate); })
      .StaticMethod("GetCameraEnable", [] { return C::GetCameraEnable(); })
      .StaticMethod("SetCameraConfigData",
                    [](float defaultTargetHeight, float maxDistance, float minDistance, float yMinLimit,
                       float yMaxLimit, float xSpeedScale, float ySpeedScale, float zoomRate, float movePlaneRate,
                       float plane2DCheckDistance, int terrainMask, lua::Function dataFunc, lua::Function slider) {
                      C::SetCameraConfigData(defaultTargetHeight, maxDistance, minDistance, yMinLimit, yMaxLimit,
                                             xSpeedScale, ySpeedScale, zoomRate, movePlaneRate, plane2DCheckDistance,
                                             terrainMask, std::move(dataFunc), std::move(slider));
                    })
      .StaticMethod("SetCamera", [](GameObject* o) { C::SetCamera(o); })
      .StaticMethod("SetTarget", [](GameObject* o) { C::SetTarget(o); })
      .StaticMethod("ReleaseCamera", [] { C::ReleaseCamera(); })
      .StaticMethod("SetResolutionFactor", [](float f) { C::SetResolutionFactor(f); })
      .StaticMethod("SetCamera3D", [] { C::SetCamera3D(); })
      .StaticMethod("SetCamera2D", [] { C::SetCamera2D(); })
      .StaticMethod("Is3DMode", [] { return C::Is3DMode(); })
      .StaticMethod("AsyZ6Camera", [] { C::AsyZ6Camera(); })
      .StaticMethod("RecordCurrentAngle", [] { C::RecordCurrentAngle(); })
      .StaticMethod("RotateCamera", [](const Vector3& move) { C::RotateCamera(move); })
      .StaticMethod("ZoomCamera", [](float z) { C::ZoomCamera(z); })
      .StaticMethod("ZoomDistance", [](float d) { C::ZoomDistance(d); })
      .StaticMethod("MovePlane", [](const Vector3& move) { C::MovePlane(move); })
      .StaticMethod("UpdatePlaneMoveTransform", [](const Vector3& move) { C::UpdatePlaneMoveTransform(move); })
      .StaticMethod("MovePlaneZ", [](float d) { C::MovePlaneZ(d); })
      .StaticMethod("UpdatePlaneMoveZTransform", [] { C::UpdatePlaneMoveZTransform(); })
      .StaticMethod("CalculatePlanePosition", [](const Vector3& p) { C::CalculatePlanePosition(p); })
      .StaticMethod("CalculatePlaneTargetPosition", [](float d) { return C::CalculatePlaneTargetPosition(d); })
      .StaticMethod("SetFocusOnTarget",
                    [](GameObject* o, float distance, float offsetAngleX, float offsetAngleY, float targetHeight,
                       float offsetPosX) {
                      C::SetFocusOnTarget(o, distance, offsetAngleX, offsetAngleY, targetHeight, offsetPosX);
                    })
      .StaticMethod("SetFocusOnTarget", [](GameObject* o) { C::SetFocusOnTarget(o); })
      .StaticMethod("GetCurrentCameraDistance", [] { return C::GetCurrentCameraDistance(); })
      .StaticMethod("GetCurrentCameraPosition", [] { return C::GetCurrentCameraPosition(); })
      .StaticMethod("GetCurrentCameraForward", [] { return C::GetCurrentCameraForward(); })
      .StaticMethod("GetCurrentCameraRight", [] { return C::GetCurrentCameraRight(); })
      .StaticMethod("GetCurrentCameraRotation", [] { return C::GetCurrentCameraRotation(); })
      .StaticMethod("Capture",
                    [](engine::Camera* camera, lua::Path name, int compress, float scale, int maxWidth,
                       lua::Function callback, int left, int top, int width, int height) {
                      C::Capture(camera, name.text, compress, scale, maxWidth, CaptureCallbackOf(callback), left, top,
                                 width, height);
                    })
      .StaticMethod("GetTextureFromPath", [](lua::Path name) { return C::GetTextureFromPath(name.text); })
      .StaticMethod("HasTexture", [](lua::Path name) { return C::HasTexture(name.text); })
      .StaticMethod("UploadImage",
                    [](std::string url, lua::Path name, lua::Function ok, lua::Function failed) {
                      C::UploadImage(url, name.text, std::move(ok), std::move(failed));
                    })
      .StaticMethod("UploadImageEx",
                    [](std::string url, lua::Path name, engine::Texture2D* img, lua::Function ok,
                       lua::Function failed) { C::UploadImageEx(url, name.text, img, std::move(ok), std::move(failed)); })
      .StaticMethod("DownloadImage",
                    [](std::string url, lua::Path name, bool force, lua::Function ok, lua::Function failed) {
                      C::DownloadImage(url, name.text, force, std::move(ok), std::move(failed));
                    });

  r.Class<CaptureTool>("CaptureTool")
      .Base<engine::MonoBehaviour>()
      .StaticProperty("Instance", [] { return CaptureTool::Instance(); })
      .Field("UseGPUScaleTexture", &CaptureTool::UseGPUScaleTexture)
      .Method("StartCapture",
              [](CaptureTool& tool, engine::Camera* camera, engine::Texture2D* screenShot, const engine::Rect& rect,
                 float scale, int maxWidth, lua::Path imgPath, int compress, lua::Function callback) {
                if (!screenShot) lua::RaiseError("CaptureTool.StartCapture: the texture is missing");
                tool.StartCapture(camera, screenShot, rect, scale, maxWidth, imgPath.text, compress,
                                  CaptureCallbackOf(callback));
              });
}

// ---- streaming ----

Z5QuadTreeObjMgr::SceneObjectCallback SceneObjectCallbackOf(const lua::Function& fn) {
  if (!fn) return {};
  return [fn](const std::shared_ptr<SceneObjectSerializeInfo>& info, engine::TemplateAsset* templ) {
    fn.Call(info, templ);
  };
}

void BindStreamingRecords(lua::Registrar& r) {
  using engine::Vector4;  // bound with the lighting's values
  r.Class<engine::Renderer>("Renderer")
      .Base<engine::Component>()
      .Field("lightmapIndex", &engine::Renderer::lightmapIndex)
      .Field("lightmapScaleOffset", &engine::Renderer::lightmapScaleOffset);

  r.Class<LightmapInfo>("LightmapInfo")
      .Constructor<>()
      .Field("sceneObjectName", &LightmapInfo::sceneObjectName)
      .Field("lightmapIndex", &LightmapInfo::lightmapIndex)
      .Field("lightmapScaleOffset", &LightmapInfo::lightmapScaleOffset);

  using Info = SceneObjectSerializeInfo;
  r.Class<Info>("SceneObjectSerializeInfo")
      .Constructor<>()
      .Field("templatePath", &Info::templatePath)
      .Field("parentPath", &Info::parentPath)
      .Field("localPositioon", &Info::localPositioon)
      .Field("localRotation", &Info::localRotation)
      .Field("localScale", &Info::localScale)
      .Field("layer", &Info::layer)
      .Field("name", &Info::name)
      .Field("lightmapInfos", &Info::lightmapInfos)
      .Field("childLayer", &Info::childLayer)
      .Method("AddLightmapInfo", [](Info& info, std::string name, int lightmapIndex, const Vector4& scaleOffset) {
        info.AddLightmapInfo(std::move(name), lightmapIndex, scaleOffset);
      })
      .Method("AddChildLayerInfo", [](Info& info, std::string layer) { info.AddChildLayerInfo(std::move(layer)); });

  r.Class<TreeNode>("TreeNode")
      .Constructor<>()
      .Field("center", &TreeNode::center)
      .Field("range", &TreeNode::range)
      .Field("leftUp", &TreeNode::leftUp)
      .Field("leftDown", &TreeNode::leftDown)
      .Field("rightUp", &TreeNode::rightUp)
      .Field("rightDown", &TreeNode::rightDown)
      .Field("serializeInfo", &TreeNode::serializeInfo)
      .Field("objects", &TreeNode::objects)
      .Field("isEnter", &TreeNode::isEnter)
      .Field("priority", &TreeNode::priority)
      .Field("isLoading", &TreeNode::isLoading)
      .Field("cube", &TreeNode::cube)
      .Field("loadedTemplate", &TreeNode::loadedTemplate)
      .Field("asyncLoad", &TreeNode::asyncLoad)
      .Field("onSceneObjectLoad", &TreeNode::onSceneObjectLoad)
      .Method("OnEnter", [](TreeNode& n) { n.OnEnter(); })
      .Method("OnExit", [](TreeNode& n) { n.OnExit(); })
      .Method("equal", [](const TreeNode& n, const TreeNode* other) { return n.equal(other); });
}

void BindStreaming(lua::Registrar& r) {
  using engine::Vector3;
  BindStreamingRecords(r);

  r.Class<ObjectTemplateInfo>("ObjectTemplateInfo")
      .Constructor<>()
      .Field("name", &ObjectTemplateInfo::name)
      .Property("template", [](const ObjectTemplateInfo& i) { return i.templ.get(); },
                [](ObjectTemplateInfo& i, engine::TemplateAsset* t) { i.templ = t; })
      .Field("refCount", &ObjectTemplateInfo::refCount);

  using Tree = Z5QuadTree;
  using Cell = std::shared_ptr<TreeNode>;
  r.Class<Tree>("Z5QuadTree")
      .Constructor<>()
      .Constant("minCount", Tree::minCount)
      .StaticMethod("CreateTree", [](const Vector3& center, int range) { return Tree::CreateTree(center, range); })
      .Property("root", [](const Tree& t) { return t.root; }, [](Tree& t, Cell root) { t.root = std::move(root); })
      .Property("templateMap", [](const Tree& t) { return t.templateMap; })
      .Method("AddNode",
              [](Tree& t, Cell parent, std::string type, const Vector3& center, int range,
                 std::optional<lua::Function> load) {
                return t.AddNode(parent, type, center, range, load.value_or(lua::Function{}));
              })
      .Method("AddNodeSceneObjectInfo",
              [](Tree& t, Cell cell, std::string templatePath, std::string parentPath, const Vector3& position,
                 const Vector3& rotation, const Vector3& scale, std::string layer, std::string name) {
                return t.AddNodeSceneObjectInfo(cell, std::move(templatePath), std::move(parentPath), position,
                                                rotation, scale, std::move(layer), std::move(name));
              })
      .Method("AddSceneObject", [](Tree& t, std::string path) { return t.AddSceneObject(path); })
      .Method("RemoveSceneObject", [](Tree& t, std::string path) { t.RemoveSceneObject(path); })
      // The builder's input (SceneObjectInfo) comes from authoring tools, not scripts: a
      // script's list can only be empty.
      .Method("GenTree",
              [](Tree& t, lua::Table list, const Vector3& center, int totalLength, int minLength) {
                if (list && list.Length() > 0)
                  lua::RaiseError("Z5QuadTree.GenTree: the objects are SceneObjectInfo values, which scripts cannot make");
                t.GenTree({}, center, totalLength, minLength);
              })
      .Method("ToLua", [](const Tree& t) { return t.ToLua(); })
      // The text is passed by reference: the call returns it with the block appended.
      .Method("printNode", [](const Tree& t, const TreeNode* cell, int depth, std::string text) {
        t.printNode(cell, depth, text);
        return text;
      });

  using M = Z5QuadTreeObjMgr;
  using Trees = const Z5QuadTree*;
  r.Class<M>("Z5QuadTreeObjMgr")
      .Base<engine::MonoBehaviour>()
      .StaticMethod("Instance", [] { return M::Instance(); })
      .StaticProperty("instance", [] { return M::Instance(); })
      .Property("timeout", [](const M& m) { return m.timeout; })
      .Property("curEnterNodes", [](const M& m) { return m.curEnterNodes; })
      .Method("setTimeout", [](M& m, float seconds) { m.setTimeout(seconds); })
      .Method("AddSceneObject",
              [](M& m, std::shared_ptr<SceneObjectSerializeInfo> info, std::optional<lua::Function> callback) {
                m.AddSceneObject(info, SceneObjectCallbackOf(callback.value_or(lua::Function{})));
              })
      .Method("AddSceneObjectSync",
              [](M& m, std::shared_ptr<SceneObjectSerializeInfo> info, std::optional<lua::Function> callback) {
                m.AddSceneObjectSync(info, SceneObjectCallbackOf(callback.value_or(lua::Function{})));
              })
      .Method("RemoveSceneObject", [](M& m, std::string path) { m.RemoveSceneObject(path); })
      .Method("RemoveAll", [](M& m) { m.RemoveAll(); })
      .Method("GetVisableNodes",
              [](M& m, bool isFirstLoad, Trees large, Trees mid, Trees small, const Vector3& playerPos,
                 float largeRange, float midRange, float smallRange) {
                return m.GetVisableNodes(isFirstLoad, large, mid, small, playerPos, largeRange, midRange, smallRange);
              })
      .Method("getNodesAtPosition",
              [](const M& m, const Vector3& playerPos, Trees large, float largeRange, Trees medium, float mediumRange,
                 Trees small, float smallRange) {
                return m.getNodesAtPosition(playerPos, large, largeRange, medium, mediumRange, small, smallRange);
              })
      // Appends to the script's own list.
      .Method("getVisableNode",
              [](const M&, Cell cell, const Vector3& playPos, float range, lua::Table list) {
                if (!list) lua::RaiseError("Z5QuadTreeObjMgr.getVisableNode: the list is missing");
                M::NodeList found;
                M::getVisableNode(cell, playPos, range, found);
                lua_Integer n = list.Length();
                for (auto& c : found) list.Set(++n, c);
              })
      .Method("cleanAll", [](M& m) { m.cleanAll(); });
}

// ---- scene data ----

void RegisterComponents() {
  using R = engine::ComponentRegistry;
  R::Register<CameraShaker>("CameraShaker")
      .Field("Type", &CameraShaker::Type)
      .Field("Duration", &CameraShaker::Duration)
      .Field("Peak", &CameraShaker::Peak)
      .Field("Curve", [](CameraShaker& s, const nlohmann::json& v) {
        // [[time, value], [time, value, inTangent, outTangent], ...]
        if (!v.is_array()) throw engine::FieldError("field 'Curve' expects an array of keys [time, value(, in, out)]");
        std::vector<engine::Keyframe> keys;
        for (auto& k : v) {
          auto n = R::Convert<std::vector<float>>(k, "Curve");
          if (n.size() == 2)
            keys.emplace_back(n[0], n[1]);
          else if (n.size() == 4)
            keys.emplace_back(n[0], n[1], n[2], n[3]);
          else
            throw engine::FieldError("field 'Curve' expects keys [time, value] or [time, value, in, out]");
        }
        s.Curve = std::make_shared<engine::AnimationCurve>(std::move(keys));
      });
  R::Register<CameraHelper>("CameraHelper")
      .Field("target", &CameraHelper::targetPath)
      .Field("Distance", &CameraHelper::Distance)
      .Field("TargetHeight", &CameraHelper::TargetHeight)
      .Field("OffsetAngleX", &CameraHelper::OffsetAngleX)
      .Field("OffsetAngleY", &CameraHelper::OffsetAngleY)
      .Field("OffsetPosX", &CameraHelper::OffsetPosX);
  R::Register<CaptureTool>("CaptureTool").Field("UseGPUScaleTexture", &CaptureTool::UseGPUScaleTexture);
  R::Register<Z5QuadTreeObjMgr>("Z5QuadTreeObjMgr").Field("timeout", &Z5QuadTreeObjMgr::timeout);
}

}  // namespace

void Bind(lua::Registrar& r) {
  BindValues(r);
  BindTransformAxes(r);
  BindPhysics(r);
  BindRendering(r);
  BindLighting(r);
  BindZ6Camera(r);
  BindShakerAndHelper(r);
  BindCapture(r);
  BindTouchRouting(r);
  BindStreaming(r);
  BindInstancing(r);
  BindReflection(r);
  BindNameBoards(r);
  BindMovement(r);
}

void Register() {
  engine::RegisterPhysicsComponents();
  engine::RegisterRenderComponents();
  RegisterComponents();
  RegisterLightingSceneData();
  RegisterInstancing();
  RegisterReflection();
  RegisterNameBoards();
  RegisterMovement();
  lua::Bindings::Add("world", [](lua::Registrar& r) { Bind(r); });
  host::hooks::SetGameCameraUpdate([](float dt) { Z6Camera::DoUpdate(dt); });
  host::hooks::SetPhotoCameraUpdate([](float dt) { CaptureCamera::DoUpdate(dt); });
  host::hooks::SetTouchRouting({
      [](int id, const Vector3& p, bool isLeft) { InputManagerExtend::OnDown(id, p, isLeft); },
      [](int id, const Vector3& p) { InputManagerExtend::OnMove(id, p); },
      [](int id, const Vector3& p) { InputManagerExtend::OnUp(id, p); },
      [](const lua::Function& f) { InputManagerExtend::SetJoyStickHandle(f); },
  });
  host::hooks::SetPhotoModeCheck([] { return CaptureCamera::GetCameraEnable(); });
  host::hooks::SetStreamingManager([](engine::GameObject* go) -> engine::Component* {
    return go ? go->AddComponent<Z5QuadTreeObjMgr>() : nullptr;
  });
}

void ResetStatics() {
  GeoUtils::ResetStatics();
  Z6Camera::ResetStatics();
  CaptureCamera::ResetStatics();
  CaptureTool::ResetStatics();
  InputManagerExtend::ResetStatics();
  Z5QuadTreeObjMgr::ResetStatics();
  SceneLightingManager::ResetStatics();
  LightmapMainLight::ResetStatics();
  ResetInstancingStatics();
  ResetReflectionStatics();
  ResetMovementStatics();
}

}  // namespace world
