#pragma once
// The bundle packer: from a folder of asset sources (the "Assets/Res/" root) and a build
// list, writes the bundles, the manifest bundle "AssetBundles" and the bundle list.
//
// Build list (JSON):
//   {"bundles": [
//     {"name": "allshader.ab", "assets": ["shaders/"]},
//     {"name": "ui_main.ab", "assets": ["ui/main.prefab", {"path": "ui/a.png", "type": "sprite"}],
//      "dependencies": ["tex_common.ab", "allshader.ab"]}]}
// An asset path is relative to the source folder; one ending in "/" takes every file
// under that folder, in name order. The kind comes from the extension unless given.
// Data assets (".asset") are JSON {"type": name, "fields": {...}}, checked here and
// written compactly.
// Bundle names are lower case without "/" (the loader's key form); dependencies name
// bundles of the list and may not form a cycle; an asset belongs to one bundle.
//
// Output: <out>/<bundle> for each bundle, <out>/AssetBundles (the manifest bundle), and
// the bundle list ("path,bundle" lines ended by "\r\n", paths relative to "Assets/Res/"
// with their extension), by default <out>/ablist.txt.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tools::pack {

class PackError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr const char* kResPrefix = "Assets/Res/";

struct AssetSpec {
  std::string path;  // relative to the source folder ("ui/main.prefab")
  std::string type;  // "template", "texture", ...; empty: from the extension
};

struct BundleSpec {
  std::string name;
  std::vector<AssetSpec> assets;
  std::vector<std::string> dependencies;
};

struct BuildList {
  std::vector<BundleSpec> bundles;
};

// Raises PackError naming `source` and the fault.
BuildList ParseBuildList(std::string_view json, const std::string& source = "<build list>");
BuildList ReadBuildList(const std::string& file);

struct Options {
  std::string ablistPath;  // empty: <out>/ablist.txt
};

struct Result {
  std::vector<std::string> files;  // every file written, bundle files first
  int assetCount = 0;
};

// Writes everything; raises PackError (a missing source, a bad list) before writing a file.
Result Pack(const std::string& sourceDir, const BuildList& list, const std::string& outDir,
            const Options& options = {});

// One entry of a bundle file as written: the full asset name, its kind and its bytes.
struct Entry {
  std::string name;
  std::string type;
  std::string bytes;
};
// Writes one bundle file with its index (entries in the given order). For fixtures
// that need bundles the build list cannot describe.
void WriteBundle(const std::string& path, const std::string& bundleName, const std::vector<Entry>& entries);

// Every direct and indirect dependency of `bundle`, dependencies of a dependency first,
// without repeats.
std::vector<std::string> AllDependencies(const BuildList& list, const std::string& bundle);

}  // namespace tools::pack
