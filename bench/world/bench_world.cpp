// A 1920x1080 capture to JPEG at quality 75 through CaptureTool (read-back and the
// quality loop) against libjpeg-turbo compressing the same frame buffer directly, the
// whole capture routine with its two file writes, and line casts against a terrain mesh
// of 10,000 triangles.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <unistd.h>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Paths.h"
#include "platform/engine/Random.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/render/FrameBuffer.h"
#include "world/CaptureCamera.h"
#include "world/CaptureTool.h"

namespace {

using engine::Color32;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// A frame with some texture: gradients, bands and a little noise, like a rendered scene.
void PaintFrame() {
  engine::Screen::SetResolution(kWidth, kHeight);
  std::vector<Color32>& px = engine::FrameBuffer::Screen().mutablePixels();
  unsigned seed = 12345;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      seed = seed * 1664525u + 1013904223u;
      const int noise = static_cast<int>(seed >> 28);
      const auto r = static_cast<std::uint8_t>((x * 255 / kWidth + noise) & 255);
      const auto g = static_cast<std::uint8_t>((y * 255 / kHeight + ((x / 64 + y / 64) % 2) * 40) & 255);
      const auto b = static_cast<std::uint8_t>((128 + 100 * std::sin(x * 0.01) * std::cos(y * 0.013)) + noise);
      px[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)] = Color32(r, g, b, 255);
    }
}

void BM_CaptureToolJpeg1080p(benchmark::State& state) {
  engine::Engine::Reset();
  PaintFrame();
  engine::Texture2D* tex = engine::Texture2D::Create(kWidth, kHeight, engine::TextureFormat::RGB24);
  size_t bytes = 0;
  for (auto _ : state) {
    engine::RenderTexture::set_active(nullptr);
    engine::ReadPixels(*tex, engine::Rect(0, 0, kWidth, kHeight), 0, 0);
    tex->Apply();
    auto jpeg = world::CaptureTool::EncodeWithLimit(*tex, 75);
    bytes = jpeg.size();
    benchmark::DoNotOptimize(jpeg.data());
  }
  state.counters["jpeg_bytes"] = static_cast<double>(bytes);
  engine::Engine::Reset();
}
BENCHMARK(BM_CaptureToolJpeg1080p)->Unit(benchmark::kMillisecond);

void BM_LibjpegDirect1080p(benchmark::State& state) {
  engine::Engine::Reset();
  PaintFrame();
  const std::vector<Color32>& px = engine::FrameBuffer::Screen().pixels();
  std::vector<JSAMPROW> rows(kHeight);
  for (int r = 0; r < kHeight; ++r)
    rows[static_cast<size_t>(r)] =
        reinterpret_cast<JSAMPROW>(const_cast<Color32*>(px.data() + static_cast<size_t>(kHeight - 1 - r) * kWidth));
  size_t bytes = 0;
  for (auto _ : state) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &out, &size);
    cinfo.image_width = kWidth;
    cinfo.image_height = kHeight;
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_EXT_RGBX;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 75, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    jpeg_write_scanlines(&cinfo, rows.data(), kHeight);
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    bytes = size;
    benchmark::DoNotOptimize(out);
    std::free(out);
  }
  state.counters["jpeg_bytes"] = static_cast<double>(bytes);
  engine::Engine::Reset();
}
BENCHMARK(BM_LibjpegDirect1080p)->Unit(benchmark::kMillisecond);

// The whole routine: waits, read-back, encoding, and both files written (no scaled copy).
void BM_CaptureRoutineWithFiles1080p(benchmark::State& state) {
  engine::Engine::Reset();
  const auto dir = std::filesystem::temp_directory_path() / ("z5_bench_world_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  engine::Paths::SetPersistentData(dir.string());
  PaintFrame();
  engine::GameObject::Create("Tool")->AddComponent<world::CaptureTool>();
  for (auto _ : state) {
    bool done = false;
    world::CaptureCamera::Capture(nullptr, "bench.jpg", 75, 1, kWidth,
                                  [&](engine::Texture2D* t, const std::string&) {
                                    done = true;
                                    engine::Object::DestroyImmediate(t);
                                  },
                                  0, 0, kWidth, kHeight);
    for (int i = 0; i < 20 && !done; ++i) engine::Engine::Step(0.05f);
    if (!done) state.SkipWithError("the capture never called back");
  }
  engine::Engine::Reset();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_CaptureRoutineWithFiles1080p)->Unit(benchmark::kMillisecond);

// 50 x 100 cells of two triangles over 100 x 200 units, rolling hills up to 3 high.
void MakeTerrain() {
  constexpr int kCellsX = 50, kCellsZ = 100;
  engine::Mesh* mesh = engine::Mesh::Create("terrain");
  std::vector<engine::Vector3> v;
  for (int z = 0; z <= kCellsZ; ++z)
    for (int x = 0; x <= kCellsX; ++x)
      v.emplace_back(static_cast<float>(x * 2 - 50), 1.5f * std::sin(x * 0.3f) * std::cos(z * 0.2f) + 1.5f,
                     static_cast<float>(z * 2 - 100));
  std::vector<int> t;
  auto at = [](int x, int z) { return z * (kCellsX + 1) + x; };
  for (int z = 0; z < kCellsZ; ++z)
    for (int x = 0; x < kCellsX; ++x) {
      t.insert(t.end(), {at(x, z), at(x, z + 1), at(x + 1, z)});
      t.insert(t.end(), {at(x + 1, z), at(x, z + 1), at(x + 1, z + 1)});
    }
  mesh->set_vertices(std::move(v));
  mesh->set_triangles(std::move(t));
  engine::GameObject* go = engine::GameObject::Create("Terrain");
  go->set_layer(8);
  go->AddComponent<engine::MeshCollider>()->set_sharedMesh(mesh);
}

void BM_LinecastTerrain10kTriangles(benchmark::State& state) {
  engine::Engine::Reset();
  MakeTerrain();
  // Camera-like segments: from an aim point 1.5 above the ground to 6 behind and above.
  std::vector<std::pair<engine::Vector3, engine::Vector3>> segments;
  engine::Random::InitState(7);
  for (int i = 0; i < 1024; ++i) {
    engine::Vector3 aim(engine::Random::Range(-45.0f, 45.0f), 4.5f, engine::Random::Range(-95.0f, 95.0f));
    const float yaw = engine::Random::Range(0.0f, 6.2831853f);
    engine::Vector3 end = aim + engine::Vector3(std::sin(yaw) * 6.0f, engine::Random::Range(-4.0f, 2.0f), std::cos(yaw) * 6.0f);
    segments.emplace_back(aim, end);
  }
  engine::Physics::SyncTransforms();
  size_t i = 0, hits = 0;
  for (auto _ : state) {
    const auto& s = segments[i++ & 1023];
    engine::RaycastHit hit;
    hits += engine::Physics::Linecast(s.first, s.second, &hit, 1 << 8);
    benchmark::DoNotOptimize(hit);
  }
  state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
  engine::Engine::Reset();
}
BENCHMARK(BM_LinecastTerrain10kTriangles)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
