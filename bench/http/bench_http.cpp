// HTTP against the loopback test server in the same program:
//   - sequential small GETs through Z5HttpLuaTool.DoRequest (frames stepped as fast as
//     possible) against curl_easy_perform on one reused handle;
//   - a 256 MiB resumable download (worker thread, progress per frame) against
//     curl_easy_perform writing the same file.

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "host/Host.h"
#include "host/Z5GameMain.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Messages.h"
#include "platform/engine/WebRequest.h"
#include "platform/lua/Lua.h"
#include "resources/Z5Http.h"
#include "resources/Z5HttpClient.h"
#include "resources/Z5HttpLuaTool.h"
#include "resources/bind_resources.h"
#include "tests/resources/HttpTestServer.h"

namespace {

namespace fs = std::filesystem;

httptest::HttpTestServer& Server() {
  static auto* s = new httptest::HttpTestServer();
  return *s;
}

int g_done = 0;

// Frames as fast as possible until `target` completions; false after 30 s.
bool StepUntilDone(int target) {
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (g_done < target) {
    engine::Engine::Step(1.0f / 60.0f);
    if (std::chrono::steady_clock::now() > end) return false;
  }
  return true;
}

struct LuaHost {
  engine::LogCapture log;
  std::unique_ptr<lua::Runtime> rt;
  std::string Failure() const {
    std::string out = "timed out; active " + std::to_string(engine::WebRequest::ActiveCount()) + " owner " +
                      std::to_string(resources::Z5Http::GetInstance().GetAttachedComponent() != nullptr) + " done " +
                      std::to_string(g_done) + ";";
    for (const auto& line : log.Lines()) out += " " + line;
    return out;
  }
  lua::Function onComplete;
  lua::Function send;

  LuaHost() {
    engine::Engine::Reset();
    host::ResetStatics();
    resources::Z5Http::ResetStatics();
    lua::Bindings::Clear();
    lua::Bindings::Add("engine", &host::BindEngine);
    lua::Bindings::Add("http", &resources::BindHttp);
    lua::Bindings::Add("bench", [](lua::Registrar& r) { r.GlobalFunction("Done", [] { ++g_done; }); });
    rt = std::make_unique<lua::Runtime>();
    bool ready = false;
    rt->Start([&ready] { ready = true; });
    rt->WaitReady();
    while (!ready)
      for (auto& fn : engine::MainThread::TakePending().callbacks) fn();
    onComplete = rt->DoString("return function(body) Done() end")[0].AsFunction();
    // What a script does: a fresh completion function per request (each is released
    // after its one call).
    send = rt->DoString("return function(url) Z5HttpLuaTool.DoRequest(url, function(body) Done() end) end")[0]
               .AsFunction();
    host::Z5GameMain::SetMovieAndSplashStage(2);
    auto* h = engine::GameObject::Create("GameMain")->AddComponent<host::Z5GameMain>();
    h->set_enabled(false);
  }
  ~LuaHost() {
    onComplete = lua::Function();
    send = lua::Function();
    rt->Close();
    rt.reset();
    engine::Engine::Reset();
    host::ResetStatics();
    resources::Z5Http::ResetStatics();
    lua::Bindings::Clear();
    engine::WebRequest::CloseIdleConnections();
  }
};

void BM_DoRequestSmallGets(benchmark::State& state) {
  const std::string url = Server().Url("/echo");
  LuaHost lh;
  for (auto _ : state) {
    const int target = g_done + 1;
    lh.send.Call(url);
    if (!StepUntilDone(target)) {
      state.SkipWithError(lh.Failure().c_str());
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DoRequestSmallGets)->Iterations(1000)->Repetitions(3)->Unit(benchmark::kMicrosecond)->UseRealTime();

size_t Discard(char*, size_t size, size_t n, void*) { return size * n; }

void BM_CurlEasySmallGets(benchmark::State& state) {
  const std::string url = Server().Url("/echo");
  CURL* e = curl_easy_init();
  curl_easy_setopt(e, CURLOPT_URL, url.c_str());
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Discard);
  curl_easy_setopt(e, CURLOPT_NOPROXY, "*");
  for (auto _ : state) {
    if (curl_easy_perform(e) != CURLE_OK) state.SkipWithError("transfer failed");
  }
  curl_easy_cleanup(e);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CurlEasySmallGets)->Iterations(1000)->Repetitions(3)->Unit(benchmark::kMicrosecond)->UseRealTime();

constexpr size_t kBig = size_t{256} << 20;

fs::path BenchFile(const char* name) {
  return fs::temp_directory_path() / ("z5_bench_http_" + std::to_string(::getpid()) + "_" + name);
}

void BM_ResumableDownload256MiB(benchmark::State& state) {
  Server().SetFile(httptest::HttpTestServer::Pattern(kBig));
  const std::string url = Server().Url("/file");
  const fs::path file = BenchFile("download.bin");
  LuaHost lh;
  lua::Function onFinish = lh.onComplete;
  for (auto _ : state) {
    state.PauseTiming();
    std::error_code ec;
    fs::remove(file, ec);
    const int target = g_done + 1;
    state.ResumeTiming();
    resources::Z5HttpClient::Download(url, file.string(), onFinish, lua::Function(), onFinish);
    if (!StepUntilDone(target)) {
      state.SkipWithError(lh.Failure().c_str());
      break;
    }
  }
  if (fs::file_size(file) != kBig) state.SkipWithError("short file");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBig));
  resources::Z5HttpClient::JoinWorkers();
  std::error_code ec;
  fs::remove(file, ec);
}
BENCHMARK(BM_ResumableDownload256MiB)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

size_t ToFile(char* p, size_t size, size_t n, void* f) { return std::fwrite(p, size, n, static_cast<FILE*>(f)) * size; }

void BM_CurlEasyFile256MiB(benchmark::State& state) {
  Server().SetFile(httptest::HttpTestServer::Pattern(kBig));
  const std::string url = Server().Url("/file");
  const fs::path file = BenchFile("easy.bin");
  CURL* e = curl_easy_init();
  curl_easy_setopt(e, CURLOPT_URL, url.c_str());
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &ToFile);
  curl_easy_setopt(e, CURLOPT_NOPROXY, "*");
  for (auto _ : state) {
    FILE* f = std::fopen(file.c_str(), "wb");
    curl_easy_setopt(e, CURLOPT_WRITEDATA, f);
    if (curl_easy_perform(e) != CURLE_OK) state.SkipWithError("transfer failed");
    std::fclose(f);
  }
  curl_easy_cleanup(e);
  if (fs::file_size(file) != kBig) state.SkipWithError("short file");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBig));
  std::error_code ec;
  fs::remove(file, ec);
}
BENCHMARK(BM_CurlEasyFile256MiB)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
