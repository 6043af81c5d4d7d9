#pragma once
// Scenes and object templates built from JSON, and the registry of component types.
//
// Scene file:     {"objects": [OBJECT, ...]}
// Template file:  {"object": OBJECT}
// OBJECT:         {"name": "host", "tag": "Untagged", "layer": 0, "active": true,
//                  "rect": false,
//                  "transform": {"position": [x,y,z], "rotation": [x,y,z] (Euler degrees),
//                                "scale": [x,y,z],
//                                RectTransform only: "anchoredPosition": [x,y],
//                                "sizeDelta": [x,y], "pivot": [x,y],
//                                "anchorMin": [x,y], "anchorMax": [x,y]},
//                  "components": [{"type": "Name", "fields": {"field": value, ...}}],
//                  "children": [OBJECT, ...]}
// Every key but "name" is optional. Unknown keys, types and fields are errors. Objects
// nest at most kMaxObjectDepth deep; files are read up to kMaxSceneFileBytes.

#include <cstddef>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/GameObject.h"

namespace engine {

// Deeper object trees are refused as malformed: far above any real scene, and a bound on
// every walk that recurses through an object's children.
inline constexpr std::size_t kMaxObjectDepth = 256;
inline constexpr std::size_t kMaxSceneFileBytes = 256u << 20;

// A scene or template that cannot be read or built; the message names the file and the
// byte position, object, type or field at fault.
class SceneError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Raised by a field setter for a value of the wrong kind; the loader adds the context.
class FieldError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ComponentRegistry {
 public:
  using Factory = std::function<Component*(GameObject*)>;
  using Setter = std::function<void(Component*, const nlohmann::json&)>;

  struct Entry {
    std::string typeName;
    Factory factory;
    std::map<std::string, Setter, std::less<>> fields;
  };

  // Adds fields to a registered type.
  template <class T>
  class Builder {
   public:
    explicit Builder(Entry* entry) : entry_(entry) {}

    // A member of type bool, int, float, double, std::string or std::vector<float>.
    template <class M>
    Builder& Field(const std::string& name, M T::*member) {
      entry_->fields[name] = [member, name](Component* c, const nlohmann::json& v) {
        static_cast<T*>(c)->*member = Convert<M>(v, name);
      };
      return *this;
    }
    // A setter of its own: fn(T&, const nlohmann::json&); it may throw FieldError.
    template <class Fn>
      requires std::is_invocable_v<Fn, T&, const nlohmann::json&>
    Builder& Field(const std::string& name, Fn fn) {
      entry_->fields[name] = [fn = std::move(fn)](Component* c, const nlohmann::json& v) {
        fn(*static_cast<T*>(c), v);
      };
      return *this;
    }

   private:
    Entry* entry_;
  };

  // Registers (or replaces) the type under `typeName`, made by AddComponent<T>.
  template <class T>
  static Builder<T> Register(const std::string& typeName) {
    static_assert(std::is_base_of_v<Component, T>);
    Entry& e = Put(typeName, [](GameObject* go) -> Component* { return go->AddComponent<T>(); });
    return Builder<T>(&e);
  }

  static const Entry* Find(std::string_view typeName);
  static bool Has(std::string_view typeName) { return Find(typeName) != nullptr; }
  // Adds a component of the registered type; null when the type is unknown.
  static Component* Add(GameObject* go, std::string_view typeName);
  static void Unregister(std::string_view typeName);
  static std::vector<std::string> TypeNames();

  // The value as the member's type, or FieldError.
  template <class M>
  static M Convert(const nlohmann::json& v, const std::string& field);

 private:
  static Entry& Put(const std::string& typeName, Factory factory);
};

template <class M>
M ComponentRegistry::Convert(const nlohmann::json& v, const std::string& field) {
  auto fail = [&](const char* want) {
    return FieldError("field '" + field + "' expects " + want + ", got " + v.dump());
  };
  if constexpr (std::is_same_v<M, bool>) {
    if (!v.is_boolean()) throw fail("a boolean");
    return v.get<bool>();
  } else if constexpr (std::is_integral_v<M>) {
    // Only values that M holds: a wider one is refused, never cut.
    using Limits = std::numeric_limits<M>;
    if (v.is_number_unsigned()) {
      unsigned long long n = v.get<unsigned long long>();
      if (n <= static_cast<unsigned long long>(Limits::max())) return static_cast<M>(n);
    } else if (v.is_number_integer()) {
      long long n = v.get<long long>();
      if (std::is_signed_v<M> ? n >= static_cast<long long>(Limits::min()) : n >= 0)
        if (n <= 0 || static_cast<unsigned long long>(n) <= static_cast<unsigned long long>(Limits::max()))
          return static_cast<M>(n);
    } else if (v.is_number_float()) {
      double d = v.get<double>();
      if (d >= -9.0e15 && d <= 9.0e15 && d == static_cast<double>(static_cast<long long>(d)) &&
          d >= static_cast<double>(Limits::min()) && d <= static_cast<double>(Limits::max()))
        return static_cast<M>(d);
    }
    throw fail("an integer");
  } else if constexpr (std::is_floating_point_v<M>) {
    if (!v.is_number()) throw fail("a number");
    return v.get<M>();
  } else if constexpr (std::is_same_v<M, std::string>) {
    if (!v.is_string()) throw fail("a string");
    return v.get<std::string>();
  } else if constexpr (std::is_same_v<M, std::vector<float>>) {
    if (!v.is_array()) throw fail("an array of numbers");
    std::vector<float> out;
    for (auto& e : v) {
      if (!e.is_number()) throw fail("an array of numbers");
      out.push_back(e.get<float>());
    }
    return out;
  } else if constexpr (std::is_same_v<M, std::vector<std::string>>) {
    if (!v.is_array()) throw fail("an array of strings");
    std::vector<std::string> out;
    for (auto& e : v) {
      if (!e.is_string()) throw fail("an array of strings");
      out.push_back(e.get<std::string>());
    }
    return out;
  } else {
    try {
      return v.get<M>();
    } catch (const nlohmann::json::exception& e) {
      throw FieldError("field '" + field + "': " + e.what());
    }
  }
}

// An object tree read from a template file or a JSON value, instantiated any number
// of times. Types and fields are checked when loaded.
class ObjectTemplate {
 public:
  // `source` names the origin in error messages (a file name).
  static ObjectTemplate FromJson(const nlohmann::json& object, std::string source = "<json>");
  // A file {"object": {...}}.
  static ObjectTemplate FromFile(const std::string& path);
  // A text {"object": {...}}.
  static ObjectTemplate FromText(std::string_view text, std::string source);

  const std::string& name() const;
  const nlohmann::json& json() const { return object_; }
  const std::string& source() const { return source_; }

 private:
  nlohmann::json object_;
  std::string source_;
};

// Builds the template's tree (under `parent`, or as a root in the active scene), then
// runs Awake/OnEnable for its active objects. Raises SceneError (nothing is left built).
GameObject* Instantiate(const ObjectTemplate& templ, Transform* parent = nullptr);

namespace SceneManager {
// Scene names map to <folder>/<name>.scene.json.
void SetSceneFolder(std::string folder);
const std::string& SceneFolder();
// Build order for loads by index; index 0 is "first" unless set.
void SetSceneNames(std::vector<std::string> names);

// Loads at the end of the current frame: every object not kept by DontDestroyOnLoad is
// destroyed, then the new tree is built. A name, a path ("x/y.json") or an index. A load
// that fails is logged as an error and the current scene stays.
void LoadScene(const std::string& nameOrPath);
void LoadScene(int index);
// Loads now; raises SceneError (the current scene stays).
void LoadSceneImmediate(const std::string& nameOrPath);
// Builds a scene from a text now; `source` names it in errors and `sceneName` becomes
// the active scene's name.
void LoadSceneFromText(std::string_view text, const std::string& source, const std::string& sceneName);

const std::string& activeSceneName();
bool HasPendingLoad();

// The engine's sceneLoaded: called with the scene name after the new scene's objects
// are awake and enabled.
int SubscribeSceneLoaded(std::function<void(const std::string& sceneName)> fn);
void UnsubscribeSceneLoaded(int id);
}  // namespace SceneManager

namespace detail {
void ProcessPendingSceneLoad();
void ResetScenes();
}  // namespace detail

}  // namespace engine
