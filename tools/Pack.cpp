#include "tools/Pack.h"

#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "platform/core/Json.h"
#include "platform/engine/AssetBundle.h"

namespace fs = std::filesystem;

namespace tools::pack {

namespace {

// Entry times are fixed so that the same sources give the same bytes.
constexpr time_t kEntryTime = 1577836800;  // 2020-01-01

bool SafeRelative(std::string_view p) {
  if (p.empty() || p.front() == '/' || p.find('\\') != std::string_view::npos) return false;
  size_t start = 0;
  while (start <= p.size()) {
    size_t end = p.find('/', start);
    if (end == std::string_view::npos) end = p.size();
    std::string_view part = p.substr(start, end - start);
    if (part == "..") return false;
    start = end + 1;
  }
  return true;
}

void CheckBundleName(const std::string& name, const std::string& source) {
  if (name.empty()) throw PackError(source + ": a bundle without a name");
  if (name == engine::BundleFormat::kManifestBundle)
    throw PackError(source + ": the bundle name '" + name + "' is the manifest bundle's");
  for (char c : name) {
    if (c == '/' || c == '\\' || (c >= 'A' && c <= 'Z') || c == ',' || c == '\r' || c == '\n')
      throw PackError(source + ": bundle name '" + name +
                      "' must be lower case, without '/', '\\', ',' or line breaks");
  }
  if (name == "." || name == "..") throw PackError(source + ": bundle name '" + name + "' is not a file name");
}

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) throw PackError("cannot read " + p.string());
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFileAtomically(const fs::path& p, const std::string& bytes) {
  fs::path tmp = p;
  tmp += ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) throw PackError("cannot write " + tmp.string());
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw PackError("cannot write " + tmp.string());
  }
  std::error_code ec;
  fs::rename(tmp, p, ec);
  if (ec) throw PackError("cannot replace " + p.string() + ": " + ec.message());
}

std::string Generic(const fs::path& p) { return p.generic_string(); }

// The files an asset spec names, relative to the source folder, in name order.
std::vector<AssetSpec> Expand(const fs::path& root, const AssetSpec& spec, const std::string& bundle) {
  std::vector<AssetSpec> out;
  if (!SafeRelative(spec.path)) throw PackError("bundle '" + bundle + "': asset path '" + spec.path + "' is not a relative path inside the sources");
  fs::path full = root / spec.path;
  std::error_code ec;
  if (spec.path.back() == '/') {
    if (!fs::is_directory(full, ec)) throw PackError("bundle '" + bundle + "': no folder " + full.string());
    std::vector<std::string> files;
    for (auto it = fs::recursive_directory_iterator(full, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
      if (it->is_regular_file()) files.push_back(Generic(fs::relative(it->path(), root)));
    std::sort(files.begin(), files.end());
    for (auto& f : files) out.push_back({f, spec.type});
  } else {
    if (!fs::is_regular_file(full, ec)) throw PackError("bundle '" + bundle + "': no file " + full.string());
    out.push_back(spec);
  }
  for (auto& a : out)
    if (a.path.find(',') != std::string::npos || a.path.find('\r') != std::string::npos ||
        a.path.find('\n') != std::string::npos)
      throw PackError("bundle '" + bundle + "': asset path '" + a.path + "' holds a comma or a line break");
  return out;
}

// A data asset's source checked and written compactly: {"type": name, "fields": {...}}.
std::string DataEntry(const std::string& source, const std::string& path, const std::string& bundle) {
  const std::string where = "bundle '" + bundle + "': data asset '" + path + "'";
  nlohmann::json j = nlohmann::json::parse(source, nullptr, false);
  if (j.is_discarded() || !j.is_object()) throw PackError(where + " is not a JSON object");
  auto type = j.find("type");
  if (type == j.end() || !type->is_string() || type->get<std::string>().empty())
    throw PackError(where + " has no \"type\" name");
  if (auto f = j.find("fields"); f != j.end() && !f->is_object())
    throw PackError(where + ": \"fields\" is not an object");
  return j.dump();
}

void Check(bool ok, zip_t* z, const std::string& what) {
  if (!ok) throw PackError(what + ": " + (z ? zip_strerror(z) : "libzip error"));
}

}  // namespace

BuildList ParseBuildList(std::string_view text, const std::string& source) {
  nlohmann::json j;
  if (!core::ParseJson(text, j)) throw PackError(source + ": not JSON");
  if (!j.is_object() || !j.contains("bundles") || !j["bundles"].is_array())
    throw PackError(source + ": expected {\"bundles\": [...]}");
  BuildList list;
  std::set<std::string> names;
  for (auto& b : j["bundles"]) {
    if (!b.is_object() || !b.contains("name") || !b["name"].is_string())
      throw PackError(source + ": a bundle without a name");
    BundleSpec spec;
    spec.name = b["name"].get<std::string>();
    CheckBundleName(spec.name, source);
    if (!names.insert(spec.name).second) throw PackError(source + ": bundle '" + spec.name + "' is listed twice");
    if (auto it = b.find("assets"); it != b.end()) {
      if (!it->is_array()) throw PackError(source + ": bundle '" + spec.name + "': 'assets' is not a list");
      for (auto& a : *it) {
        if (a.is_string()) {
          spec.assets.push_back({a.get<std::string>(), ""});
        } else if (a.is_object() && a.contains("path") && a["path"].is_string()) {
          AssetSpec as{a["path"].get<std::string>(), ""};
          if (auto t = a.find("type"); t != a.end()) {
            if (!t->is_string() || !engine::AssetKindFromName(t->get<std::string>()) || t->get<std::string>() == "manifest")
              throw PackError(source + ": bundle '" + spec.name + "': unknown asset type " + t->dump());
            as.type = t->get<std::string>();
          }
          spec.assets.push_back(std::move(as));
        } else {
          throw PackError(source + ": bundle '" + spec.name + "': an asset is neither a path nor {\"path\": ...}");
        }
      }
    }
    if (auto it = b.find("dependencies"); it != b.end()) {
      if (!it->is_array()) throw PackError(source + ": bundle '" + spec.name + "': 'dependencies' is not a list");
      for (auto& d : *it) {
        if (!d.is_string()) throw PackError(source + ": bundle '" + spec.name + "': a dependency is not a name");
        spec.dependencies.push_back(d.get<std::string>());
      }
    }
    list.bundles.push_back(std::move(spec));
  }
  // Dependencies name listed bundles, never the bundle itself, and form no cycle.
  std::unordered_map<std::string, const BundleSpec*> byName;
  for (auto& b : list.bundles) byName[b.name] = &b;
  for (auto& b : list.bundles)
    for (auto& d : b.dependencies)
      if (!byName.contains(d)) throw PackError(source + ": bundle '" + b.name + "' depends on unknown bundle '" + d + "'");
  std::unordered_map<std::string, int> state;  // 1 visiting, 2 done
  std::function<void(const std::string&)> visit = [&](const std::string& n) {
    int& s = state[n];
    if (s == 2) return;
    if (s == 1) throw PackError(source + ": dependency cycle through bundle '" + n + "'");
    s = 1;
    for (auto& d : byName[n]->dependencies) visit(d);
    state[n] = 2;
  };
  for (auto& b : list.bundles) visit(b.name);
  return list;
}

BuildList ReadBuildList(const std::string& file) { return ParseBuildList(ReadFile(file), file); }

std::vector<std::string> AllDependencies(const BuildList& list, const std::string& bundle) {
  std::unordered_map<std::string, const BundleSpec*> byName;
  for (auto& b : list.bundles) byName[b.name] = &b;
  std::vector<std::string> out;
  std::set<std::string> seen{bundle};
  std::function<void(const std::string&)> visit = [&](const std::string& n) {
    auto it = byName.find(n);
    if (it == byName.end()) return;
    for (auto& d : it->second->dependencies) {
      if (!seen.insert(d).second) continue;
      visit(d);
      out.push_back(d);
    }
  };
  visit(bundle);
  return out;
}

void WriteBundle(const std::string& path, const std::string& bundleName, const std::vector<Entry>& entries) {
  nlohmann::json index = {{"format", engine::BundleFormat::kVersion}, {"bundle", bundleName},
                          {"assets", nlohmann::json::array()}};
  for (auto& e : entries) index["assets"].push_back({{"name", e.name}, {"type", e.type}});
  const std::string indexText = index.dump(1);

  // libzip writes a temporary beside the file and renames it when closed.
  int err = 0;
  zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  if (!z) throw PackError("cannot create " + path);
  auto add = [&](const std::string& name, const std::string& bytes) {
    zip_source_t* src = zip_source_buffer(z, bytes.data(), bytes.size(), 0);
    Check(src != nullptr, z, path);
    zip_int64_t idx = zip_file_add(z, name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (idx < 0) {
      zip_source_free(src);
      Check(false, z, path + ": " + name);
    }
    zip_file_set_mtime(z, static_cast<zip_uint64_t>(idx), kEntryTime, 0);
  };
  try {
    add(engine::BundleFormat::kIndexEntry, indexText);
    for (auto& e : entries) add(e.name, e.bytes);
  } catch (...) {
    zip_discard(z);
    throw;
  }
  if (zip_close(z) != 0) {
    std::string why = zip_strerror(z);
    zip_discard(z);
    throw PackError("cannot write " + path + ": " + why);
  }
}

Result Pack(const std::string& sourceDir, const BuildList& list, const std::string& outDir, const Options& options) {
  const fs::path root(sourceDir);
  std::error_code ec;
  if (!fs::is_directory(root, ec)) throw PackError("no source folder " + sourceDir);

  // Everything is read and checked before the first file is written.
  struct Planned {
    std::string name;
    std::vector<Entry> entries;
  };
  std::vector<Planned> planned;
  std::vector<std::pair<std::string, std::string>> ablist;  // path, bundle
  std::unordered_map<std::string, std::string> owner;
  for (auto& b : list.bundles) {
    Planned p{b.name, {}};
    for (auto& spec : b.assets) {
      for (auto& a : Expand(root, spec, b.name)) {
        auto [it, fresh] = owner.emplace(a.path, b.name);
        if (!fresh) throw PackError("asset '" + a.path + "' is in bundles '" + it->second + "' and '" + b.name + "'");
        std::string type = a.type.empty() ? engine::AssetKindName(engine::AssetKindForPath(a.path)) : a.type;
        std::string bytes = ReadFile(root / a.path);
        if (type == engine::AssetKindName(engine::AssetKind::Data)) bytes = DataEntry(bytes, a.path, b.name);
        p.entries.push_back({kResPrefix + a.path, type, std::move(bytes)});
        ablist.emplace_back(a.path, b.name);
      }
    }
    // Load order: templates, materials, shaders, textures, sprites, texts, scenes.
    std::stable_sort(p.entries.begin(), p.entries.end(), [](const Entry& x, const Entry& y) {
      return *engine::AssetKindFromName(x.type) < *engine::AssetKindFromName(y.type);
    });
    planned.push_back(std::move(p));
  }

  nlohmann::json manifest = {{"bundles", nlohmann::json::array()}};
  for (auto& b : list.bundles)
    manifest["bundles"].push_back(
        {{"name", b.name}, {"dependencies", b.dependencies}, {"allDependencies", AllDependencies(list, b.name)}});

  fs::create_directories(outDir, ec);
  if (ec) throw PackError("cannot create " + outDir + ": " + ec.message());
  Result result;
  for (auto& p : planned) {
    std::string path = Generic(fs::path(outDir) / p.name);
    WriteBundle(path, p.name, p.entries);
    result.files.push_back(path);
    result.assetCount += static_cast<int>(p.entries.size());
  }
  std::string manifestPath = Generic(fs::path(outDir) / engine::BundleFormat::kManifestBundle);
  WriteBundle(manifestPath, engine::BundleFormat::kManifestBundle,
              {{engine::BundleFormat::kManifestAsset, "manifest", manifest.dump(1)}});
  result.files.push_back(manifestPath);

  std::string text;
  for (auto& [path, bundle] : ablist) text += path + "," + bundle + "\r\n";
  std::string ablistPath = options.ablistPath.empty() ? Generic(fs::path(outDir) / "ablist.txt") : options.ablistPath;
  if (fs::path parent = fs::path(ablistPath).parent_path(); !parent.empty()) fs::create_directories(parent, ec);
  WriteFileAtomically(ablistPath, text);
  result.files.push_back(ablistPath);
  return result;
}

}  // namespace tools::pack
