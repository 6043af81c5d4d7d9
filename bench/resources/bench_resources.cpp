// The bundle loader: a cached LoadAsset + UnLoadAsset cycle, and a cold load of an asset
// whose bundle has three dependencies against reading the same zip entries with libzip.
// The cached cycle's heap allocations are counted (a counting operator new; "allocs/pair"
// after warm-up).

#include <benchmark/benchmark.h>
#include <unistd.h>
#include <zip.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>

#include "platform/engine/AssetBundle.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Paths.h"
#include "resources/Z5AssetBundleLoader.h"
#include "tools/Pack.h"
#include "bench/AllocationCounter.h"

namespace {

namespace fs = std::filesystem;

struct Game {
  fs::path root;
  resources::Z5AssetBundleLoader* loader = nullptr;

  Game() {
    root = fs::temp_directory_path() / ("z5ab_bench_" + std::to_string(::getpid()));
    fs::remove_all(root);
    auto write = [&](const std::string& rel, const std::string& text) {
      fs::path p = root / "src" / rel;
      fs::create_directories(p.parent_path());
      std::ofstream(p, std::ios::binary) << text;
    };
    for (int i = 1; i <= 3; ++i) write("dep" + std::to_string(i) + "/a.txt", std::string(256, 'd'));
    write("allshader/plain.shader", R"({"name": "Plain"})");
    write("main/item.txt", std::string(4096, 'x'));
    tools::pack::Pack((root / "src").string(), tools::pack::ParseBuildList(R"({"bundles": [
      {"name": "allshader.ab", "assets": ["allshader/"]},
      {"name": "dep1.ab", "assets": ["dep1/"]},
      {"name": "dep2.ab", "assets": ["dep2/"]},
      {"name": "dep3.ab", "assets": ["dep3/"]},
      {"name": "main.ab", "assets": ["main/"], "dependencies": ["dep1.ab", "dep2.ab", "dep3.ab"]}]})"),
                      (root / "StreamingAssets/AssetBundles").string(), {(root / "resources/ablist.txt").string()});
    engine::Engine::Reset();
    engine::Paths::SetStreamingAssets((root / "StreamingAssets").string());
    engine::Paths::SetBuiltinResources((root / "resources").string());
    engine::Paths::SetPersistentData((root / "data").string());
    loader = engine::GameObject::Create("loader")->AddComponent<resources::Z5AssetBundleLoader>();
    loader->Init();
  }
  ~Game() {
    engine::Engine::Reset();
    engine::AssetBundle::UnloadAllAssetBundles(true);
    engine::Assets::Reset();
    resources::Z5AssetBundleLoader::ResetStatics();
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  std::string Bundle(const char* name) const { return (root / "StreamingAssets/AssetBundles" / name).string(); }
};

void BM_CachedLoadUnload(benchmark::State& state) {
  Game g;
  const std::string path = "main/item.txt";
  g.loader->LoadAsset(path);  // keeps the bundle and the cached object
  // Warm-up: one cycle on the cached object.
  g.loader->LoadAsset(path);
  g.loader->UnLoadAsset(path);
  const long long before = bench::g_allocations.load();
  for (auto _ : state) {
    benchmark::DoNotOptimize(g.loader->LoadAsset(path));
    g.loader->UnLoadAsset(path);
  }
  const long long allocations = bench::g_allocations.load() - before;
  state.counters["allocs/pair"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
  if (g.loader->RefCount("main.ab") != 1) state.SkipWithError("the bundle was released");
}
BENCHMARK(BM_CachedLoadUnload);

void BM_ColdLoadThreeDependencies(benchmark::State& state) {
  Game g;
  for (auto _ : state) {
    benchmark::DoNotOptimize(g.loader->LoadAsset("main/item.txt"));
    g.loader->UnLoadAsset("main/item.txt");  // the bundle and its dependencies close
    engine::Resources::UnloadUnusedAssets();
  }
}
BENCHMARK(BM_ColdLoadThreeDependencies);

// The same zip entries read straight with libzip: each file's index, and the asset.
void BM_RawZipReads(benchmark::State& state) {
  Game g;
  const std::string files[] = {g.Bundle("dep1.ab"), g.Bundle("dep2.ab"), g.Bundle("dep3.ab"), g.Bundle("main.ab")};
  std::string buf;
  auto read = [&](zip_t* z, const char* name) {
    zip_stat_t st;
    zip_stat(z, name, 0, &st);
    zip_file_t* f = zip_fopen(z, name, 0);
    buf.resize(st.size);
    zip_fread(f, buf.data(), st.size);
    zip_fclose(f);
    benchmark::DoNotOptimize(buf.data());
  };
  for (auto _ : state) {
    for (const std::string& file : files) {
      int err = 0;
      zip_t* z = zip_open(file.c_str(), ZIP_RDONLY, &err);
      read(z, "z5index.json");
      if (&file == &files[3]) read(z, "Assets/Res/main/item.txt");
      zip_discard(z);
    }
  }
}
BENCHMARK(BM_RawZipReads);

}  // namespace

BENCHMARK_MAIN();
