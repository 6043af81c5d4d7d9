// Voice files: Save of a full 60 s recording against a plain loop that converts the same
// floats to 16 bits and writes them with one fwrite. Save also writes through a flushed
// temporary and a rename and keeps the bytes; the plain loop with an fsync shows what
// the flush alone costs. The folder is $Z5_BENCH_DIR, else the temporary folder.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "media/Z5Audio.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFrames = media::Z5Audio::audioTimeMax * media::Z5Audio::samplingRate;

fs::path Folder() {
  const char* env = std::getenv("Z5_BENCH_DIR");
  fs::path root = env && *env ? fs::path(env) : fs::temp_directory_path();
  fs::path dir = root / ("z5_voice_bench_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  return dir;
}

std::vector<float> Samples() {
  std::vector<float> s(kFrames);
  for (int i = 0; i < kFrames; ++i) s[static_cast<size_t>(i)] = 0.5f * std::sin(static_cast<float>(i) * 0.3455f);
  return s;
}

void BM_Save60s(benchmark::State& state) {
  engine::Engine::Reset();
  engine::AudioClip* clip = engine::AudioClip::Create("bench", kFrames, 1, media::Z5Audio::samplingRate);
  clip->SetData(Samples(), 0);
  const std::string path = (Folder() / "save.wav").string();
  for (auto _ : state) {
    media::Z5Audio::Save(path, clip, media::Z5Audio::audioTimeMax, media::Z5Audio::audioTimeMax);
    benchmark::DoNotOptimize(media::Z5Audio::GetAudioData()->data());
  }
  state.SetBytesProcessed(state.iterations() * (kFrames * 2 + 44));
  engine::Engine::Reset();
  media::Z5Audio::ResetStatics();
}

void PlainWrite(benchmark::State& state, bool flush) {
  const std::vector<float> samples = Samples();
  const std::string path = (Folder() / (flush ? "plain_fsync.raw" : "plain.raw")).string();
  std::vector<short> pcm(samples.size());
  for (auto _ : state) {
    for (size_t i = 0; i < samples.size(); ++i) pcm[i] = static_cast<short>(samples[i] * 32767.0f);
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(pcm.data(), sizeof(short), pcm.size(), f);
    if (flush) {
      std::fflush(f);
      ::fsync(::fileno(f));
    }
    std::fclose(f);
  }
  state.SetBytesProcessed(state.iterations() * kFrames * 2);
}

void BM_PlainFwrite60s(benchmark::State& state) { PlainWrite(state, false); }
void BM_PlainFwriteFsync60s(benchmark::State& state) { PlainWrite(state, true); }

BENCHMARK(BM_Save60s)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainFwrite60s)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainFwriteFsync60s)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
