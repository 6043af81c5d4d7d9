#pragma once
// The HTTP tests' fixture: a clean engine, one loopback server for the program, a
// runtime with the engine and HTTP classes, a disabled host component as the request
// owner, and `Record(text)` for scripts.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "host/Host.h"
#include "host/Z5GameMain.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Messages.h"
#include "platform/engine/WebRequest.h"
#include "platform/lua/Lua.h"
#include "tests/fixtures/ScriptTest.h"
#include "resources/Z5Http.h"
#include "resources/Z5HttpClient.h"
#include "resources/bind_resources.h"
#include "tests/resources/HttpTestServer.h"

namespace httptest {

namespace fs = std::filesystem;

inline HttpTestServer& Server() {
  static HttpTestServer* server = new HttpTestServer();  // lives for the program
  return *server;
}

inline std::vector<std::string>& Records() {
  static std::vector<std::string> r;
  return r;
}

inline std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
inline void WriteFile(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

class HttpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Records().clear();
    host::ResetStatics();
    resources::Z5Http::ResetStatics();
    resources::Z5HttpClient::ResetStatics();
    Server().SetFile(HttpTestServer::Pattern(20000));
    Server().DropFileAfter(-1);
    dir = testfx::ScratchDir("z5_http");
  }
  void TearDown() override {
    resources::Z5HttpClient::JoinWorkers();
    if (rt) rt->Close();
    rt.reset();
    lua::Bindings::Clear();
    engine::Engine::Reset();
    engine::WebRequest::CloseIdleConnections();
    host::ResetStatics();
    resources::Z5Http::ResetStatics();
    resources::Z5HttpClient::ResetStatics();
    engine::MainThread::Clear();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  void StartLua() {
    lua::Bindings::Clear();
    lua::Bindings::Add("engine", &host::BindEngine);
    lua::Bindings::Add("http", &resources::BindHttp);
    lua::Bindings::Add("test", [](lua::Registrar& r) {
      r.GlobalFunction("Record", [](std::string text) { Records().push_back(text); });
    });
    rt = testfx::StartRuntime();
    rt->DoString("URL = '" + Server().Url("") + "'\nDIR = '" + dir.string() + "'");
  }

  std::vector<lua::Value> Run(const std::string& code) { return testfx::Run(*rt, code); }
  // The error the code raises, or "" when it raises none.
  std::string ErrorOf(const std::string& code) { return testfx::ErrorOf(*rt, code); }

  // A host component as owner: awake (the current host) but disabled, so it runs no
  // start-up of its own; the splash stage is past 0, so it schedules no splash.
  static host::Z5GameMain* MakeHost() {
    host::Z5GameMain::SetMovieAndSplashStage(2);
    engine::GameObject* go = engine::GameObject::Create("GameMain");
    auto* h = go->AddComponent<host::Z5GameMain>();
    h->set_enabled(false);
    return h;
  }

  static void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine::Engine::Step(1.0f / 60.0f);
  }
  // Frames (with a short real pause each) until `done` holds; false after `seconds`.
  static bool StepUntil(const std::function<bool()>& done, double seconds = 5.0) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      Step();
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return true;
  }
  static bool StepUntilRecords(size_t count, double seconds = 5.0) {
    return StepUntil([count] { return Records().size() >= count; }, seconds);
  }
  // Runs frames for about `seconds` of real time.
  static void StepFor(double seconds) {
    StepUntil([] { return false; }, seconds);
  }

  std::string P(const std::string& rel) const { return (dir / rel).string(); }

  engine::EngineScope engineScope;
  engine::LogCapture log;
  fs::path dir;
  std::unique_ptr<lua::Runtime> rt;
};

}  // namespace httptest
