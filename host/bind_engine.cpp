// The small engine surface scripts use to reach the program's classes: objects and
// components by type name, transforms, the value types, scene loads (the soft restart),
// quitting, time, the log, and the input (touches and the mouse).

#include <optional>
#include <string>

#include "host/Host.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Math.h"
#include "platform/engine/Paths.h"
#include "platform/engine/Scene.h"
#include "platform/engine/TextInput.h"
#include "platform/engine/Transform.h"
#include "platform/lua/Lua.h"

namespace host {

namespace {

using engine::Vector2;
using engine::Vector3;
using engine::Quaternion;

glm::vec3 ToGlm(const Vector3& v) { return {v.x, v.y, v.z}; }
Vector3 FromGlm(const glm::vec3& v) { return {v.x, v.y, v.z}; }
glm::quat ToGlm(const Quaternion& q) { return glm::quat(q.w, q.x, q.y, q.z); }
Quaternion FromGlm(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }

void BindValues(lua::Registrar& r) {
  r.Class<Vector2>("Vector2")
      .Constructor<>()
      .Constructor<float, float>()
      .Field("x", &Vector2::x)
      .Field("y", &Vector2::y)
      .Property("magnitude", [](const Vector2& v) { return v.magnitude(); })
      .Method("ToString", [](const Vector2& v) { return v.ToString(); });
  r.Class<Vector3>("Vector3")
      .Constructor<>()
      .Constructor<float, float>()
      .Constructor<float, float, float>()
      .Field("x", &Vector3::x)
      .Field("y", &Vector3::y)
      .Field("z", &Vector3::z)
      .Property("magnitude", [](const Vector3& v) { return v.magnitude(); })
      .Property("normalized", [](const Vector3& v) { return v.normalized(); })
      .Method("ToString", [](const Vector3& v) { return v.ToString(); })
      .StaticMethod("Distance", [](const Vector3& a, const Vector3& b) { return Vector3::Distance(a, b); })
      .StaticMethod("Lerp", [](const Vector3& a, const Vector3& b, float t) { return Vector3::Lerp(a, b, t); })
      .StaticProperty("zero", [] { return Vector3::zero; })
      .StaticProperty("one", [] { return Vector3::one; })
      .StaticProperty("up", [] { return Vector3::up; })
      .StaticProperty("forward", [] { return Vector3::forward; });
  r.Class<Quaternion>("Quaternion")
      .Constructor<>()
      .Constructor<float, float, float, float>()
      .Field("x", &Quaternion::x)
      .Field("y", &Quaternion::y)
      .Field("z", &Quaternion::z)
      .Field("w", &Quaternion::w)
      .Property("eulerAngles", [](const Quaternion& q) { return q.eulerAngles(); })
      .Method("ToString", [](const Quaternion& q) { return q.ToString(); })
      .StaticMethod("Euler", [](float x, float y, float z) { return Quaternion::Euler(x, y, z); })
      .StaticProperty("identity", [] { return Quaternion::identity; });
  r.Class<engine::Color>("Color")
      .Constructor<>()
      .Constructor<float, float, float>()
      .Constructor<float, float, float, float>()
      .Field("r", &engine::Color::r)
      .Field("g", &engine::Color::g)
      .Field("b", &engine::Color::b)
      .Field("a", &engine::Color::a);
}

void BindObjects(lua::Registrar& r) {
  using engine::Component;
  using engine::GameObject;
  using engine::Object;
  using engine::Transform;

  r.Class<Object>("Object")
      .Property("name", [](const Object& o) { return o.name(); }, [](Object& o, std::string n) { o.set_name(n); })
      .Method("GetInstanceID", [](const Object& o) { return o.GetInstanceID(); })
      .Method("ToString", [](const Object& o) { return o.name() + " (" + o.TypeName() + ")"; })
      .StaticMethod("Destroy", [](Object* o) {
        if (o) Object::Destroy(o);
      })
      .StaticMethod("Destroy", [](Object* o, float delay) {
        if (o) Object::Destroy(o, delay);
      })
      .StaticMethod("DestroyImmediate", [](Object* o) {
        if (o) Object::DestroyImmediate(o);
      })
      .StaticMethod("DontDestroyOnLoad", [](Object* o) {
        if (o) Object::DontDestroyOnLoad(o);
      });

  r.Class<GameObject>("GameObject")
      .Base<Object>()
      .Constructor([] { return GameObject::Create(); })
      .Constructor([](std::string name) { return GameObject::Create(name); })
      .StaticMethod("Find", [](std::string name) { return GameObject::Find(name); })
      .StaticMethod("FindWithTag", [](std::string tag) { return GameObject::FindWithTag(tag); })
      .Property("activeSelf", [](const GameObject& g) { return g.activeSelf(); })
      .Property("activeInHierarchy", [](const GameObject& g) { return g.activeInHierarchy(); })
      .Method("SetActive", [](GameObject& g, bool on) { g.SetActive(on); })
      .Property("transform", [](const GameObject& g) { return g.transform(); })
      .Property("tag", [](const GameObject& g) { return g.tag(); }, [](GameObject& g, std::string t) { g.set_tag(t); })
      .Property("layer", [](const GameObject& g) { return g.layer(); }, [](GameObject& g, int l) { g.set_layer(l); })
      .Method("CompareTag", [](const GameObject& g, std::string t) { return g.CompareTag(t); })
      .Method("GetComponent", [](const GameObject& g, std::string type) { return g.GetComponent(type); })
      .Method("AddComponent", [](GameObject& g, std::string type) -> Component* {
        Component* c = engine::ComponentRegistry::Add(&g, type);
        if (!c) lua::RaiseError("GameObject.AddComponent: unknown component type '" + type + "'");
        return c;
      })
      .Method("SendMessage", [](GameObject& g, std::string method) { return g.SendMessage(method); })
      .Method("SendMessage",
              [](GameObject& g, std::string method, std::string text) { return g.SendMessage(method, text); });

  r.Class<Component>("Component")
      .Base<Object>()
      .Property("gameObject", [](const Component& c) { return c.gameObject(); })
      .Property("transform", [](const Component& c) { return c.transform(); })
      .Property("tag", [](const Component& c) { return c.tag(); })
      .Method("GetComponent", [](const Component& c, std::string type) {
        return c.gameObject() ? c.gameObject()->GetComponent(type) : nullptr;
      });
  r.Class<engine::Behaviour>("Behaviour")
      .Base<Component>()
      .Property("enabled", [](const engine::Behaviour& b) { return b.enabled(); },
                [](engine::Behaviour& b, bool on) { b.set_enabled(on); })
      .Property("isActiveAndEnabled", [](const engine::Behaviour& b) { return b.isActiveAndEnabled(); });
  r.Class<engine::MonoBehaviour>("MonoBehaviour").Base<engine::Behaviour>();

  r.Class<Transform>("Transform")
      .Base<Component>()
      .Property("position", [](const Transform& t) { return FromGlm(t.position()); },
                [](Transform& t, const Vector3& v) { t.set_position(ToGlm(v)); })
      .Property("localPosition", [](const Transform& t) { return FromGlm(t.localPosition()); },
                [](Transform& t, const Vector3& v) { t.set_localPosition(ToGlm(v)); })
      .Property("rotation", [](const Transform& t) { return FromGlm(t.rotation()); },
                [](Transform& t, const Quaternion& q) { t.set_rotation(ToGlm(q)); })
      .Property("localRotation", [](const Transform& t) { return FromGlm(t.localRotation()); },
                [](Transform& t, const Quaternion& q) { t.set_localRotation(ToGlm(q)); })
      .Property("eulerAngles", [](const Transform& t) { return FromGlm(t.eulerAngles()); },
                [](Transform& t, const Vector3& v) { t.set_eulerAngles(ToGlm(v)); })
      .Property("localEulerAngles", [](const Transform& t) { return FromGlm(t.localEulerAngles()); },
                [](Transform& t, const Vector3& v) { t.set_localEulerAngles(ToGlm(v)); })
      .Property("localScale", [](const Transform& t) { return FromGlm(t.localScale()); },
                [](Transform& t, const Vector3& v) { t.set_localScale(ToGlm(v)); })
      .Property("forward", [](const Transform& t) { return FromGlm(t.forward()); })
      .Property("parent", [](const Transform& t) { return t.parent(); },
                [](Transform& t, Transform* p) { t.SetParent(p); })
      .Property("childCount", [](const Transform& t) { return t.childCount(); })
      .Method("GetChild", [](const Transform& t, int i) { return t.GetChild(i); })
      .Method("Find", [](const Transform& t, std::string path) { return t.Find(path); })
      .Method("SetParent", [](Transform& t, Transform* p) { t.SetParent(p); })
      .Method("SetParent", [](Transform& t, Transform* p, bool stays) { t.SetParent(p, stays); })
      .Method("Translate", [](Transform& t, const Vector3& d) { t.Translate(ToGlm(d)); });
}

void BindStatics(lua::Registrar& r) {
  r.StaticClass("SceneManager")
      .StaticMethod("LoadScene", [](lua::Path name) { engine::SceneManager::LoadScene(name); })
      .StaticMethod("LoadScene", [](int index) { engine::SceneManager::LoadScene(index); })
      .StaticMethod("GetActiveSceneName", [] { return engine::SceneManager::activeSceneName(); });
  r.StaticClass("Application")
      .StaticMethod("Quit", [] { engine::Application::Quit(); })
      .StaticProperty("platform", [] { return engine::Application::platform(); })
      .StaticProperty("isPlaying", [] { return true; })
      .StaticProperty("persistentDataPath", [] { return engine::Paths::PersistentData(); })
      .StaticProperty("streamingAssetsPath", [] { return engine::Paths::StreamingAssets(); });
  r.StaticClass("Time")
      .StaticProperty("deltaTime", [] { return engine::Time::deltaTime(); })
      .StaticProperty("unscaledDeltaTime", [] { return engine::Time::unscaledDeltaTime(); })
      .StaticProperty("time", [] { return engine::Time::time(); })
      .StaticProperty("unscaledTime", [] { return engine::Time::unscaledTime(); })
      .StaticProperty("realtimeSinceStartup", [] { return engine::Time::realtimeSinceStartup(); })
      .StaticProperty("fixedDeltaTime", [] { return engine::Time::fixedDeltaTime(); })
      .StaticProperty("frameCount", [] { return engine::Time::frameCount(); })
      .StaticProperty("timeScale", [] { return engine::Time::timeScale(); },
                      [](float s) { engine::Time::set_timeScale(s); });
  r.StaticClass("Debug")
      .StaticMethod("Log", [](std::string m) { engine::Debug::Log(m); })
      .StaticMethod("LogWarning", [](std::string m) { engine::Debug::LogWarning(m); })
      .StaticMethod("LogError", [](std::string m) { engine::Debug::LogError(m); });
}

// The frame's touches and mouse, as the engine's input reads them.
void BindInput(lua::Registrar& r) {
  using engine::Touch;
  r.Enum("TouchPhase", {{"Began", 0}, {"Moved", 1}, {"Stationary", 2}, {"Ended", 3}, {"Canceled", 4}});
  r.Enum("TouchType", {{"Direct", 0}, {"Indirect", 1}, {"Stylus", 2}});
  r.Class<Touch>("Touch")
      .Constructor<>()
      .Field("fingerId", &Touch::fingerId)
      .Field("position", &Touch::position)
      .Field("rawPosition", &Touch::rawPosition)
      .Field("deltaPosition", &Touch::deltaPosition)
      .Field("deltaTime", &Touch::deltaTime)
      .Field("tapCount", &Touch::tapCount)
      .Field("phase", &Touch::phase)
      .Field("type", &Touch::type)
      .Field("pressure", &Touch::pressure)
      .Field("maximumPossiblePressure", &Touch::maximumPossiblePressure);
  namespace In = engine::Input;
  r.StaticClass("Input")
      .StaticProperty("touchCount", [] { return In::touchCount(); })
      .StaticProperty("touches", [] { return In::touches(); })
      .StaticProperty("touchSupported", [] { return In::touchSupported(); })
      .StaticProperty("multiTouchEnabled", [] { return In::multiTouchEnabled(); },
                      [](bool on) { In::set_multiTouchEnabled(on); })
      .StaticProperty("mousePresent", [] { return In::mousePresent(); })
      .StaticProperty("mousePosition", [] { return In::mousePosition(); })
      .StaticProperty("mouseScrollDelta", [] { return In::mouseScrollDelta(); })
      // The input method's composition (the fake's user sets the text being composed).
      .StaticProperty("compositionString", [] { return In::compositionString(); },
                      [](std::optional<std::string> t) { In::set_compositionString(t.value_or(std::string())); })
      .StaticProperty("imeCompositionMode", [] { return In::imeCompositionMode(); },
                      [](engine::IMECompositionMode m) { In::set_imeCompositionMode(m); })
      .StaticProperty("compositionCursorPos", [] { return In::compositionCursorPos(); },
                      [](const engine::Vector2& p) { In::set_compositionCursorPos(p); })
      .StaticMethod("GetTouch",
                    [](int i) -> Touch {
                      if (i < 0 || i >= In::touchCount()) lua::RaiseError("Index out of bounds.");
                      return In::GetTouch(i);
                    })
      .StaticMethod("GetMouseButton", [](int b) { return In::GetMouseButton(b); })
      .StaticMethod("GetMouseButtonDown", [](int b) { return In::GetMouseButtonDown(b); })
      .StaticMethod("GetMouseButtonUp", [](int b) { return In::GetMouseButtonUp(b); })
      .StaticMethod("GetButton", [](std::string n) { return In::GetButton(n); })
      .StaticMethod("GetButtonDown", [](std::string n) { return In::GetButtonDown(n); })
      .StaticMethod("GetButtonUp", [](std::string n) { return In::GetButtonUp(n); })
      .StaticMethod("GetAxis", [](std::string n) { return In::GetAxis(n); })
      .StaticMethod("GetAxisRaw", [](std::string n) { return In::GetAxisRaw(n); });
}

}  // namespace

void BindEngine(lua::Registrar& r) {
  BindValues(r);
  BindObjects(r);
  BindStatics(r);
  BindInput(r);
}

}  // namespace host
