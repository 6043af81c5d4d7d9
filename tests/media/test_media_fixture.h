#pragma once
// Sound event and cutscene tests: a scratch persistent data folder with the banks under
// "patch/data", the log capture, every subsystem registered as the player does, and a
// runtime whose global Record(text) collects lines for the test.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/Host.h"
#include "media/bind_media.h"
#include "platform/audio/Studio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Messages.h"
#include "platform/engine/Paths.h"
#include "platform/engine/Scene.h"
#include "platform/lua/Lua.h"
#include "resources/bind_resources.h"
#include "tests/fixtures/ScriptTest.h"
#include "ui/bind_ui.h"
#include "world/bind_world.h"

namespace mediatest {

namespace fs = std::filesystem;

inline std::vector<std::string>& Records() {
  static std::vector<std::string> records;
  return records;
}

// Events of the tests' banks: a click of 0.25 s, a looping theme with a fade-out, a
// 10 s effect, and the two buses.
inline const char* kMasterBank = R"({
  "events": [
    {"path": "event:/UI/Click", "length": 0.25},
    {"path": "event:/Music/Theme", "length": 4, "loop": true, "fadeOut": 0.5},
    {"path": "event:/SFX/Wind", "length": 10, "parameters": {"Velocity": 0}}
  ],
  "vcas": ["vca:/Music", "vca:/SFX"]
})";

class MediaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    dir = testfx::ScratchDir("z5_media");
    engine::Paths::SetPersistentData(dir.string());
    lua::Bindings::Clear();
    host::ResetStatics();
    media::ResetStatics();
    host::Register();
    resources::Register();
    ui::Register();
    world::Register();
    media::Register();
    Records().clear();
  }
  void TearDown() override {
    media::ResetStatics();  // releases script functions before the runtime goes
    if (rt) rt->Close();
    rt.reset();
    lua::Bindings::Clear();
    engine::Engine::Reset();
    host::ResetStatics();
    engine::MainThread::Clear();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  void WriteBank(const std::string& name, const std::string& text) {
    testfx::WriteFile(dir / "patch" / "data" / (name + ".bank"), text);
  }
  void StartLua() {
    lua::Bindings::Add("test", [](lua::Registrar& r) {
      r.GlobalFunction("Record", [](std::string text) { Records().push_back(text); });
    });
    rt = testfx::StartRuntime();
  }
  std::vector<lua::Value> Run(const std::string& code) { return testfx::Run(*rt, code); }
  std::string RunText(const std::string& code) { return testfx::RunText(*rt, code); }
  std::string ErrorOf(const std::string& code) { return testfx::ErrorOf(*rt, code); }

  static void Step(int frames = 1, float dt = 0.1f) {
    for (int i = 0; i < frames; ++i) engine::Engine::Step(dt);
  }
  static bool Journaled(const std::string& line) {
    for (const auto& l : audio::Studio::Journal())
      if (l == line) return true;
    return false;
  }
  // The records so far, and the list emptied.
  static std::vector<std::string> TakeRecords() {
    auto out = Records();
    Records().clear();
    return out;
  }

  engine::LogCapture log;
  fs::path dir;
  std::unique_ptr<lua::Runtime> rt;
};

}  // namespace mediatest
