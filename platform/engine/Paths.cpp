#include "platform/engine/Paths.h"

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <vector>

#include "platform/core/Files.h"

namespace fs = std::filesystem;

namespace engine {

namespace {
struct Folders {
  std::mutex mutex;
  std::string builtin, streaming, persistent;
};
Folders& folders() {
  static Folders f;
  return f;
}
}  // namespace

namespace Paths {
namespace {
void Set(std::string Folders::*field, std::string folder) {
  auto& f = folders();
  std::lock_guard lock(f.mutex);
  f.*field = std::move(folder);
}
std::string Get(std::string Folders::*field) {
  auto& f = folders();
  std::lock_guard lock(f.mutex);
  return f.*field;
}
}  // namespace
void SetBuiltinResources(std::string folder) { Set(&Folders::builtin, std::move(folder)); }
std::string BuiltinResources() { return Get(&Folders::builtin); }
void SetStreamingAssets(std::string folder) { Set(&Folders::streaming, std::move(folder)); }
std::string StreamingAssets() { return Get(&Folders::streaming); }
void SetPersistentData(std::string folder) { Set(&Folders::persistent, std::move(folder)); }
std::string PersistentData() { return Get(&Folders::persistent); }
}  // namespace Paths

namespace Resources {

std::optional<std::string> Find(std::string_view name) {
  const std::string root = Paths::BuiltinResources();
  if (root.empty() || name.empty() || !core::files::NamesFile(name)) return std::nullopt;
  // Names are relative and never climb out of the resources folder.
  fs::path rel(std::string{name});
  if (rel.is_absolute()) return std::nullopt;
  for (auto& part : rel)
    if (part == "..") return std::nullopt;
  fs::path full = fs::path(root) / rel;
  fs::path dir = full.parent_path();
  std::string stem = full.filename().string();
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return std::nullopt;
  std::vector<std::string> matches;
  for (auto& entry : fs::directory_iterator(dir, ec)) {
    if (!entry.is_regular_file(ec)) continue;
    const fs::path& p = entry.path();
    if (p.stem().string() == stem && p.has_extension()) matches.push_back(p.string());
  }
  if (matches.empty()) return std::nullopt;
  std::sort(matches.begin(), matches.end());
  return matches.front();
}

std::optional<std::string> LoadText(std::string_view name) {
  auto path = Find(name);
  if (!path) return std::nullopt;
  std::string text;
  if (core::files::ReadFile(*path, kMaxTextBytes, text)) return std::nullopt;
  return text;
}

}  // namespace Resources

}  // namespace engine
