#include "platform/engine/Scene.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "platform/engine/Log.h"

namespace engine {

using nlohmann::json;

namespace {

std::map<std::string, ComponentRegistry::Entry, std::less<>>& registry() {
  static std::map<std::string, ComponentRegistry::Entry, std::less<>> r;
  return r;
}

struct SceneState {
  std::string folder;
  std::vector<std::string> names{"first"};
  std::string active;
  std::optional<std::string> pending;  // a resolved path
  int nextId = 1;
  std::map<int, std::function<void(const std::string&)>> loaded;
};

SceneState& scenes() {
  static SceneState s;
  return s;
}

[[noreturn]] void Fail(const std::string& source, const std::string& where, const std::string& what) {
  throw SceneError(source + ": " + (where.empty() ? std::string() : where + ": ") + what);
}

std::string ObjectWhere(const std::string& path) { return "object '" + path + "'"; }

void CheckNumbers(const json& v, size_t count, const std::string& key, const std::string& source,
                  const std::string& where) {
  bool ok = v.is_array() && v.size() == count;
  if (ok)
    for (auto& e : v) ok = ok && e.is_number();
  if (!ok) Fail(source, where, "'" + key + "' expects an array of " + std::to_string(count) + " numbers, got " + v.dump());
}

glm::vec3 Vec3(const json& v) { return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()}; }
glm::vec2 Vec2(const json& v) { return {v[0].get<float>(), v[1].get<float>()}; }

// Checks the shape of one object (and its children), the component types and field names.
void CheckObject(const json& o, const std::string& source, const std::string& parentPath) {
  if (!o.is_object()) Fail(source, parentPath.empty() ? "" : ObjectWhere(parentPath), "an object entry must be a JSON object");
  auto nameIt = o.find("name");
  if (nameIt == o.end() || !nameIt->is_string())
    Fail(source, parentPath.empty() ? "" : ObjectWhere(parentPath), "an object needs a \"name\" text");
  std::string path = parentPath.empty() ? nameIt->get<std::string>() : parentPath + "/" + nameIt->get<std::string>();
  std::string where = ObjectWhere(path);
  bool rect = false;
  for (auto& [key, v] : o.items()) {
    if (key == "name") continue;
    if (key == "tag") {
      if (!v.is_string()) Fail(source, where, "\"tag\" must be a text");
    } else if (key == "layer") {
      if (!v.is_number_integer()) Fail(source, where, "\"layer\" must be an integer");
    } else if (key == "active") {
      if (!v.is_boolean()) Fail(source, where, "\"active\" must be true or false");
    } else if (key == "rect") {
      if (!v.is_boolean()) Fail(source, where, "\"rect\" must be true or false");
      rect = v.get<bool>();
    } else if (key == "transform" || key == "components" || key == "children") {
      // checked below
    } else {
      Fail(source, where, "unknown key '" + key + "'");
    }
  }
  if (auto t = o.find("transform"); t != o.end()) {
    if (!t->is_object()) Fail(source, where, "\"transform\" must be a JSON object");
    for (auto& [key, v] : t->items()) {
      if (key == "position" || key == "rotation" || key == "scale") {
        CheckNumbers(v, 3, key, source, where);
      } else if (key == "anchoredPosition" || key == "sizeDelta" || key == "pivot" || key == "anchorMin" ||
                 key == "anchorMax") {
        if (!rect) Fail(source, where, "transform key '" + key + "' needs \"rect\": true");
        CheckNumbers(v, 2, key, source, where);
      } else {
        Fail(source, where, "unknown transform key '" + key + "'");
      }
    }
  }
  if (auto cs = o.find("components"); cs != o.end()) {
    if (!cs->is_array()) Fail(source, where, "\"components\" must be an array");
    for (auto& c : *cs) {
      if (!c.is_object()) Fail(source, where, "a component entry must be a JSON object");
      auto type = c.find("type");
      if (type == c.end() || !type->is_string()) Fail(source, where, "a component needs a \"type\" text");
      std::string typeName = type->get<std::string>();
      const ComponentRegistry::Entry* entry = ComponentRegistry::Find(typeName);
      if (!entry) Fail(source, where, "unknown component type '" + typeName + "'");
      for (auto& [key, v] : c.items()) {
        if (key != "type" && key != "fields")
          Fail(source, where, "component '" + typeName + "': unknown key '" + key + "'");
      }
      if (auto fields = c.find("fields"); fields != c.end()) {
        if (!fields->is_object()) Fail(source, where, "component '" + typeName + "': \"fields\" must be a JSON object");
        for (auto& [field, v] : fields->items())
          if (entry->fields.find(field) == entry->fields.end())
            Fail(source, where, "component '" + typeName + "' has no field '" + field + "'");
      }
    }
  }
  if (auto ch = o.find("children"); ch != o.end()) {
    if (!ch->is_array()) Fail(source, where, "\"children\" must be an array");
    for (auto& c : *ch) CheckObject(c, source, path);
  }
}

void CheckScene(const json& doc, const std::string& source) {
  if (!doc.is_object()) Fail(source, "", "a scene must be a JSON object with \"objects\"");
  for (auto& [key, v] : doc.items())
    if (key != "objects") Fail(source, "", "unknown scene key '" + key + "'");
  auto objs = doc.find("objects");
  if (objs == doc.end() || !objs->is_array()) Fail(source, "", "a scene needs an \"objects\" array");
  for (auto& o : *objs) CheckObject(o, source, "");
}

json Parse(std::string_view text, const std::string& source) {
  try {
    return json::parse(text.begin(), text.end());
  } catch (const json::parse_error& e) {
    throw SceneError(source + ": JSON parse error at byte " + std::to_string(e.byte) + ": " + e.what());
  } catch (const json::exception& e) {  // a number too large for a double, ...
    throw SceneError(source + ": JSON error: " + e.what());
  }
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw SceneError(path + ": cannot open the file");
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Builds one object (open build: nothing wakes up yet).
GameObject* BuildObject(const json& o, GameObject* parent, const std::string& source, const std::string& parentPath) {
  std::string name = o.at("name").get<std::string>();
  std::string path = parentPath.empty() ? name : parentPath + "/" + name;
  GameObject* go = GameObject::Create(name, o.value("rect", false));
  if (parent) detail::Reparent(go, parent);
  if (auto it = o.find("tag"); it != o.end()) go->set_tag(it->get<std::string>());
  if (auto it = o.find("layer"); it != o.end()) go->set_layer(it->get<int>());
  if (auto it = o.find("active"); it != o.end()) go->SetActive(it->get<bool>());
  if (auto t = o.find("transform"); t != o.end()) {
    Transform* tr = go->transform();
    if (auto v = t->find("position"); v != t->end()) tr->set_localPosition(Vec3(*v));
    if (auto v = t->find("rotation"); v != t->end()) tr->set_localEulerAngles(Vec3(*v));
    if (auto v = t->find("scale"); v != t->end()) tr->set_localScale(Vec3(*v));
    if (auto* rt = dynamic_cast<RectTransform*>(tr)) {
      if (auto v = t->find("anchoredPosition"); v != t->end()) rt->anchoredPosition = Vec2(*v);
      if (auto v = t->find("sizeDelta"); v != t->end()) rt->sizeDelta = Vec2(*v);
      if (auto v = t->find("pivot"); v != t->end()) rt->pivot = Vec2(*v);
      if (auto v = t->find("anchorMin"); v != t->end()) rt->anchorMin = Vec2(*v);
      if (auto v = t->find("anchorMax"); v != t->end()) rt->anchorMax = Vec2(*v);
    }
  }
  if (auto cs = o.find("components"); cs != o.end()) {
    for (auto& c : *cs) {
      std::string typeName = c.at("type").get<std::string>();
      const ComponentRegistry::Entry* entry = ComponentRegistry::Find(typeName);
      if (!entry) Fail(source, ObjectWhere(path), "unknown component type '" + typeName + "'");
      Component* comp = entry->factory(go);
      if (!comp) Fail(source, ObjectWhere(path), "component '" + typeName + "' could not be added");
      auto fields = c.find("fields");
      if (fields == c.end()) continue;
      for (auto& [field, v] : fields->items()) {
        auto setter = entry->fields.find(field);
        if (setter == entry->fields.end())
          Fail(source, ObjectWhere(path), "component '" + typeName + "' has no field '" + field + "'");
        try {
          setter->second(comp, v);
        } catch (const FieldError& e) {
          Fail(source, ObjectWhere(path), "component '" + typeName + "': " + e.what());
        } catch (const json::exception& e) {
          Fail(source, ObjectWhere(path), "component '" + typeName + "': field '" + field + "': " + e.what());
        }
      }
    }
  }
  if (auto ch = o.find("children"); ch != o.end())
    for (auto& c : *ch) BuildObject(c, go, source, path);
  return go;
}

struct BuildScope {
  BuildScope() { detail::BeginBuild(); }
  ~BuildScope() { detail::EndBuild(); }
  BuildScope(const BuildScope&) = delete;
  BuildScope& operator=(const BuildScope&) = delete;
};

// Builds the roots without waking them; on failure whatever was built is removed.
std::vector<Ref<GameObject>> BuildRoots(const json& objects, GameObject* parent, const std::string& source) {
  std::vector<Ref<GameObject>> built;
  const size_t before = GameObject::AllObjects().size();
  BuildScope scope;
  try {
    for (auto& o : objects) built.emplace_back(BuildObject(o, parent, source, ""));
  } catch (...) {
    // Everything made since the build began goes; none of it is awake, so no callback runs.
    std::vector<Ref<GameObject>> made;
    auto all = GameObject::AllObjects();
    for (size_t i = before; i < all.size(); ++i) made.emplace_back(all[i]);
    for (auto& r : made)
      if (r) Object::DestroyImmediate(r.get());
    throw;
  }
  return built;
}

std::string SceneNameOf(const std::string& path) {
  std::string file = std::filesystem::path(path).filename().string();
  for (const char* ext : {".scene.json", ".json"}) {
    std::string e(ext);
    if (file.size() > e.size() && file.compare(file.size() - e.size(), e.size(), e) == 0)
      return file.substr(0, file.size() - e.size());
  }
  return file;
}

std::string Resolve(const std::string& nameOrPath) {
  bool isPath = nameOrPath.find('/') != std::string::npos ||
                (nameOrPath.size() > 5 && nameOrPath.compare(nameOrPath.size() - 5, 5, ".json") == 0);
  if (isPath) return nameOrPath;
  const std::string& folder = scenes().folder;
  return (folder.empty() ? std::string() : folder + "/") + nameOrPath + ".scene.json";
}

void Load(const json& doc, const std::string& source, const std::string& sceneName) {
  CheckScene(doc, source);
  // Build the new tree first (asleep), so a failure leaves the current scene as it was.
  std::vector<Ref<GameObject>> old;
  for (GameObject* r : GameObject::RootObjects())
    if (!r->dontDestroyOnLoad()) old.emplace_back(r);
  std::vector<Ref<GameObject>> built = BuildRoots(doc.at("objects"), nullptr, source);
  for (auto& r : old)
    if (r) Object::DestroyImmediate(r.get());
  scenes().active = sceneName;
  for (auto& r : built)
    if (r) detail::SyncTree(r.get());
  std::vector<std::function<void(const std::string&)>> listeners;
  for (auto& [id, fn] : scenes().loaded) listeners.push_back(fn);
  for (auto& fn : listeners) detail::CallSafely("sceneLoaded", [&] { fn(sceneName); });
}

void LoadPath(const std::string& path) {
  std::string text = ReadFile(path);
  Load(Parse(text, path), path, SceneNameOf(path));
}

}  // namespace

// ---- ComponentRegistry ----

ComponentRegistry::Entry& ComponentRegistry::Put(const std::string& typeName, Factory factory) {
  Entry& e = registry()[typeName];
  e.typeName = typeName;
  e.factory = std::move(factory);
  e.fields.clear();
  return e;
}

const ComponentRegistry::Entry* ComponentRegistry::Find(std::string_view typeName) {
  auto& r = registry();
  auto it = r.find(typeName);
  return it == r.end() ? nullptr : &it->second;
}

Component* ComponentRegistry::Add(GameObject* go, std::string_view typeName) {
  const Entry* e = Find(typeName);
  return e && go ? e->factory(go) : nullptr;
}

void ComponentRegistry::Unregister(std::string_view typeName) {
  auto& r = registry();
  auto it = r.find(typeName);
  if (it != r.end()) r.erase(it);
}

std::vector<std::string> ComponentRegistry::TypeNames() {
  std::vector<std::string> out;
  for (auto& [name, e] : registry()) out.push_back(name);
  return out;
}

// ---- ObjectTemplate ----

ObjectTemplate ObjectTemplate::FromJson(const nlohmann::json& object, std::string source) {
  CheckObject(object, source, "");
  ObjectTemplate t;
  t.object_ = object;
  t.source_ = std::move(source);
  return t;
}

ObjectTemplate ObjectTemplate::FromText(std::string_view text, std::string source) {
  nlohmann::json doc = Parse(text, source);
  if (!doc.is_object() || doc.size() != 1 || !doc.contains("object"))
    Fail(source, "", "an object template must be a JSON object with only \"object\"");
  return FromJson(doc["object"], std::move(source));
}

ObjectTemplate ObjectTemplate::FromFile(const std::string& path) { return FromText(ReadFile(path), path); }

const std::string& ObjectTemplate::name() const {
  static const std::string none;
  auto it = object_.find("name");
  return it != object_.end() && it->is_string() ? it->get_ref<const std::string&>() : none;
}

GameObject* Instantiate(const ObjectTemplate& templ, Transform* parent) {
  CheckObject(templ.json(), templ.source(), "");
  GameObject* parentGo = parent ? parent->gameObject() : nullptr;
  if (parentGo && (parentGo->IsDestroyed() || parentGo->destroying())) parentGo = nullptr;
  json objects = json::array({templ.json()});
  auto built = BuildRoots(objects, parentGo, templ.source());
  GameObject* go = built.empty() ? nullptr : built.front().get();
  if (go) detail::SyncTree(go);
  return go;
}

// ---- SceneManager ----

namespace SceneManager {

void SetSceneFolder(std::string folder) { scenes().folder = std::move(folder); }
const std::string& SceneFolder() { return scenes().folder; }
void SetSceneNames(std::vector<std::string> names) { scenes().names = std::move(names); }

void LoadScene(const std::string& nameOrPath) {
  std::string path = Resolve(nameOrPath);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    Debug::LogError("Scene '" + nameOrPath + "' couldn't be loaded because it has not been added to the build settings (no file " +
                    path + ")");
    return;
  }
  scenes().pending = path;
}

void LoadScene(int index) {
  auto& names = scenes().names;
  if (index < 0 || index >= static_cast<int>(names.size())) {
    Debug::LogError("Scene with build index " + std::to_string(index) + " couldn't be loaded: no such index");
    return;
  }
  LoadScene(names[static_cast<size_t>(index)]);
}

void LoadSceneImmediate(const std::string& nameOrPath) { LoadPath(Resolve(nameOrPath)); }

void LoadSceneFromText(std::string_view text, const std::string& source, const std::string& sceneName) {
  Load(Parse(text, source), source, sceneName);
}

const std::string& activeSceneName() { return scenes().active; }
bool HasPendingLoad() { return scenes().pending.has_value(); }

int SubscribeSceneLoaded(std::function<void(const std::string& sceneName)> fn) {
  int id = scenes().nextId++;
  scenes().loaded.emplace(id, std::move(fn));
  return id;
}

void UnsubscribeSceneLoaded(int id) { scenes().loaded.erase(id); }

}  // namespace SceneManager

namespace detail {

void ProcessPendingSceneLoad() {
  auto& s = scenes();
  // A load requested by the new scene's Awake/OnEnable runs at the next frame's end.
  if (!s.pending) return;
  std::string path = std::move(*s.pending);
  s.pending.reset();
  try {
    LoadPath(path);
  } catch (const SceneError& e) {
    Debug::LogError(e.what());
  }
}

void ResetScenes() { scenes() = SceneState{}; }

}  // namespace detail

}  // namespace engine
