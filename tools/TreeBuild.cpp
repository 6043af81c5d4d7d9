#include "tools/TreeBuild.h"

#include <climits>
#include <cstdint>
#include <filesystem>
#include <span>
#include <map>

#include <nlohmann/json.hpp>

#include "platform/core/Files.h"

namespace tools::tree {

namespace {

using nlohmann::json;

[[noreturn]] void Fail(const std::string& source, const std::string& what) { throw TreeError(source + ": " + what); }

bool PlainName(const std::string& name) {
  if (name.empty()) return false;
  for (char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
      return false;
  return true;
}

std::vector<float> Numbers(const json& v, size_t count, const std::string& where, const std::string& source) {
  if (!v.is_array() || v.size() != count) Fail(source, where + " expects " + std::to_string(count) + " numbers");
  std::vector<float> out;
  for (const json& n : v) {
    if (!n.is_number()) Fail(source, where + " expects " + std::to_string(count) + " numbers");
    out.push_back(n.get<float>());
  }
  return out;
}

engine::Vector3 Vec3(const json& object, const char* key, engine::Vector3 fallback, const std::string& where,
                     const std::string& source) {
  auto it = object.find(key);
  if (it == object.end()) return fallback;
  auto n = Numbers(*it, 3, where + "." + key, source);
  return {n[0], n[1], n[2]};
}

std::string Text(const json& object, const char* key, bool required, const std::string& where,
                 const std::string& source) {
  auto it = object.find(key);
  if (it == object.end()) {
    if (required) Fail(source, where + " has no \"" + key + "\"");
    return {};
  }
  if (!it->is_string()) Fail(source, where + "." + key + " expects a text");
  return it->get<std::string>();
}

int Integer(const json& object, const char* key, const std::string& where, const std::string& source) {
  auto it = object.find(key);
  if (it == object.end()) Fail(source, where + " has no \"" + key + "\"");
  if (!it->is_number_integer() || it->get<std::int64_t>() < INT32_MIN || it->get<std::int64_t>() > INT32_MAX)
    Fail(source, where + "." + key + " expects a 32-bit integer");
  return it->get<int>();
}

}  // namespace

std::vector<TreeEntry> ParseObjectList(std::string_view text, const std::string& source) {
  json doc;
  try {
    doc = json::parse(text);
  } catch (const json::exception& e) {
    Fail(source, std::string("not JSON: ") + e.what());
  }
  if (!doc.is_object() || !doc.contains("trees") || !doc["trees"].is_array())
    Fail(source, "expects {\"trees\": [...], \"objects\": [...]}");
  std::vector<TreeEntry> trees;
  std::map<std::string, size_t> byName;
  for (size_t i = 0; i < doc["trees"].size(); ++i) {
    const json& t = doc["trees"][i];
    const std::string where = "trees[" + std::to_string(i) + "]";
    if (!t.is_object()) Fail(source, where + " expects an object");
    TreeEntry entry;
    entry.name = Text(t, "name", true, where, source);
    if (!PlainName(entry.name)) Fail(source, where + ".name \"" + entry.name + "\" is not a plain name");
    if (byName.contains(entry.name)) Fail(source, where + ".name \"" + entry.name + "\" is given twice");
    entry.center = Vec3(t, "center", {}, where, source);
    entry.totalLength = Integer(t, "totalLength", where, source);
    entry.minLength = Integer(t, "minLength", where, source);
    byName[entry.name] = trees.size();
    trees.push_back(std::move(entry));
  }
  const json objects = doc.value("objects", json::array());
  if (!objects.is_array()) Fail(source, "\"objects\" expects a list");
  for (size_t i = 0; i < objects.size(); ++i) {
    const json& o = objects[i];
    const std::string where = "objects[" + std::to_string(i) + "]";
    if (!o.is_object()) Fail(source, where + " expects an object");
    const std::string treeName = Text(o, "tree", true, where, source);
    auto tree = byName.find(treeName);
    if (tree == byName.end()) Fail(source, where + ".tree \"" + treeName + "\" names no tree");

    auto info = std::make_shared<world::SceneObjectSerializeInfo>();
    info->name = Text(o, "name", true, where, source);
    info->templatePath = Text(o, "template", true, where, source);
    info->parentPath = Text(o, "parent", false, where, source);
    info->localPositioon = Vec3(o, "position", {}, where, source);
    info->localRotation = Vec3(o, "rotation", {}, where, source);
    info->localScale = Vec3(o, "scale", {1, 1, 1}, where, source);
    info->layer = Text(o, "layer", false, where, source);
    if (auto lm = o.find("lightmaps"); lm != o.end()) {
      if (!lm->is_array()) Fail(source, where + ".lightmaps expects a list");
      for (size_t j = 0; j < lm->size(); ++j) {
        const json& l = (*lm)[j];
        const std::string at = where + ".lightmaps[" + std::to_string(j) + "]";
        if (!l.is_object()) Fail(source, at + " expects an object");
        auto so = l.contains("scaleOffset") ? Numbers(l["scaleOffset"], 4, at + ".scaleOffset", source)
                                            : std::vector<float>{1, 1, 0, 0};
        info->AddLightmapInfo(Text(l, "name", false, at, source), Integer(l, "index", at, source),
                              engine::Vector4(so[0], so[1], so[2], so[3]));
      }
    }
    if (auto cl = o.find("childLayers"); cl != o.end()) {
      if (!cl->is_array()) Fail(source, where + ".childLayers expects a list of texts");
      for (const json& layer : *cl) {
        if (!layer.is_string()) Fail(source, where + ".childLayers expects a list of texts");
        info->AddChildLayerInfo(layer.get<std::string>());
      }
    }

    world::SceneObjectInfo object;
    object.center = Vec3(o, "center", info->localPositioon, where, source);
    if (auto e = o.find("extents"); e != o.end()) {
      if (!e->is_number()) Fail(source, where + ".extents expects a number");
      object.extents = e->get<float>();
    }
    object.parentPath = info->parentPath;
    object.serializeInfo = std::move(info);
    trees[tree->second].objects.push_back(std::move(object));
  }
  return trees;
}

std::vector<TreeEntry> ReadObjectList(const std::string& file) {
  std::string text;
  if (std::error_code ec = core::files::ReadFile(file, 64u << 20, text)) Fail(file, core::files::Describe(ec, file));
  return ParseObjectList(text, file);
}

std::string TreeText(const TreeEntry& entry) {
  world::Z5QuadTree tree;
  tree.GenTree(entry.objects, entry.center, entry.totalLength, entry.minLength);
  return tree.ToLua();
}

std::vector<std::string> Build(const std::vector<TreeEntry>& trees, const std::string& outDir) {
  std::error_code ec;
  std::filesystem::create_directories(outDir, ec);
  if (ec) throw TreeError(outDir + ": " + ec.message());
  std::vector<std::string> files;
  for (const TreeEntry& entry : trees) {
    const std::string path = (std::filesystem::path(outDir) / (entry.name + ".lua")).string();
    const std::string text = TreeText(entry);
    if (std::error_code wec = core::files::ReplaceFile(
            path, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()))) throw TreeError(core::files::Describe(wec, path));
    files.push_back(path);
  }
  return files;
}

}  // namespace tools::tree
