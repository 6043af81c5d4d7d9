// FileMd5Sum of a 64 MiB file against OpenSSL's EVP digest of the same file read in this
// program, and a cached LoadSprite / ReleaseSprite pair with its heap allocations
// counted (a counting operator new; "allocs/pair" after warm-up).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include "platform/engine/AssetBundle.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Paths.h"
#include "resources/Z5AssetBundleLoader.h"
#include "resources/Z5Securety.h"
#include "resources/Z5SpriteManager.h"
#include "tools/Pack.h"
#include "bench/AllocationCounter.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kFileBytes = std::size_t{64} << 20;

// Written once, removed when the program ends.
const std::string& BigFile() {
  struct File {
    std::string path = (fs::temp_directory_path() / ("z5md5_bench_" + std::to_string(::getpid()))).string();
    File() {
      std::vector<char> block(1 << 20);
      for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>((i * 131 + 7) & 0xff);
      std::ofstream out(path, std::ios::binary);
      for (std::size_t i = 0; i < kFileBytes / block.size(); ++i)
        out.write(block.data(), static_cast<long>(block.size()));
    }
    ~File() {
      std::error_code ec;
      fs::remove(path, ec);
    }
  };
  static const File file;
  return file.path;
}

void BM_FileMd5Sum(benchmark::State& state) {
  const std::string& path = BigFile();
  for (auto _ : state) benchmark::DoNotOptimize(resources::Z5Securety::FileMd5Sum(path));
  state.SetBytesProcessed(static_cast<long long>(state.iterations() * kFileBytes));
}
BENCHMARK(BM_FileMd5Sum)->Unit(benchmark::kMillisecond);

// The baseline: the file read with read(2) in 1 MiB blocks into one EVP digest.
void BM_EvpDigestOfFileRead(benchmark::State& state) {
  const std::string& path = BigFile();
  std::vector<unsigned char> block(1 << 20);
  for (auto _ : state) {
    int fd = ::open(path.c_str(), O_RDONLY);
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    EVP_DigestInit_ex(ctx, EVP_md5(), nullptr);
    for (ssize_t n; (n = ::read(fd, block.data(), block.size())) > 0;)
      EVP_DigestUpdate(ctx, block.data(), static_cast<size_t>(n));
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned length = 0;
    EVP_DigestFinal_ex(ctx, digest, &length);
    EVP_MD_CTX_free(ctx);
    ::close(fd);
    benchmark::DoNotOptimize(digest);
  }
  state.SetBytesProcessed(static_cast<long long>(state.iterations() * kFileBytes));
}
BENCHMARK(BM_EvpDigestOfFileRead)->Unit(benchmark::kMillisecond);

// A game folder with one atlas bundle, an initialised loader and a sprite manager.
struct Game {
  fs::path root;
  resources::Z5AssetBundleLoader* loader = nullptr;
  resources::Z5SpriteManager* manager = nullptr;

  Game() {
    root = fs::temp_directory_path() / ("z5sprite_bench_" + std::to_string(::getpid()));
    fs::remove_all(root);
    auto write = [&](const std::string& rel, const std::string& text) {
      fs::path p = root / "src" / rel;
      fs::create_directories(p.parent_path());
      std::ofstream(p, std::ios::binary) << text;
    };
    write("ui/atlas/icons.png", R"({"width": 64, "height": 64})");
    for (int i = 0; i < 32; ++i)
      write("ui/atlas/icons/s" + std::to_string(i) + ".sprite",
            R"({"texture": "Assets/Res/ui/atlas/icons.png", "rect": [0, 0, 8, 8]})");
    tools::pack::Pack((root / "src").string(), tools::pack::ParseBuildList(R"({"bundles": [
      {"name": "ui_atlas_icons.ab", "assets": ["ui/atlas/"]}]})"),
                      (root / "StreamingAssets/AssetBundles").string(), {(root / "resources/ablist.txt").string()});
    engine::Engine::Reset();
    engine::Paths::SetStreamingAssets((root / "StreamingAssets").string());
    engine::Paths::SetBuiltinResources((root / "resources").string());
    engine::Paths::SetPersistentData((root / "data").string());
    loader = engine::GameObject::Create("loader")->AddComponent<resources::Z5AssetBundleLoader>();
    loader->Init();
    manager = engine::GameObject::Create("GameMain")->AddComponent<resources::Z5SpriteManager>();
    engine::Engine::Step(0.0f);
  }
  ~Game() {
    engine::Engine::Reset();
    engine::AssetBundle::UnloadAllAssetBundles(true);
    engine::Assets::Reset();
    resources::Z5AssetBundleLoader::ResetStatics();
    resources::Z5SpriteManager::ResetStatics();
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

void BM_CachedLoadReleaseSprite(benchmark::State& state) {
  Game g;
  const std::string path = "ui/atlas/icons/s17.png";
  // Warm-up: the atlas registered, the sprite's key in the used list, the scratch texts grown.
  g.manager->LoadSprite(path);
  g.manager->ReleaseSprite(path);
  const long long before = bench::g_allocations.load();
  for (auto _ : state) {
    benchmark::DoNotOptimize(g.manager->LoadSprite(path));
    g.manager->ReleaseSprite(path);
  }
  const long long allocations = bench::g_allocations.load() - before;
  state.counters["allocs/pair"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
  if (g.loader->RefCount("ui_atlas_icons.ab") != 1) state.SkipWithError("the atlas was loaded again");
}
BENCHMARK(BM_CachedLoadReleaseSprite);

}  // namespace

BENCHMARK_MAIN();
