#pragma once
// A host test: a clean engine, Java side and host state; the test game folder
// (tests/host/resources/game) whose main script runs the case module named by the
// test; and the native record scripts write to with `Record(text)`.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host/Hooks.h"
#include "host/Host.h"
#include "host/OutLog.h"
#include "host/Z5AndroidReceiver.h"
#include "host/Z5GameMain.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Messages.h"
#include "platform/engine/Paths.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Settings.h"
#include "platform/java/Java.h"
#include "platform/java/StandInDevice.h"
#include "platform/java/StandInReceiver.h"
#include "platform/lua/Lua.h"

namespace host::test {

inline std::vector<std::string>& Records() {
  static std::vector<std::string> r;
  return r;
}
inline std::string& CaseName() {
  static std::string n;
  return n;
}

class HostTest : public ::testing::Test {
 protected:
  static constexpr const char* kReceiverClass = "com.quillfengame.util.Z5CSReceiver";

  void SetUp() override {
    engine::Engine::Reset();
    engine::Assets::Reset();
    host::ResetStatics();
    java::Registry::Reset();
    java::StandInDevice::Install();
    java::StandInDevice::ResetProfile();
    java::StandInReceiver::ResetCounts();
    java::Journal::Clear();
    Records().clear();
    lua::Bindings::Clear();
    host::Register();
    lua::Bindings::Add("test", [](lua::Registrar& r) {
      r.GlobalFunction("Record", [](std::string text) { Records().push_back(text); });
      r.GlobalFunction("TestCase", [] { return CaseName(); });
    });
    dataDir_ = std::filesystem::temp_directory_path() /
               ("z5_host_test_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dataDir_);
    std::filesystem::create_directories(dataDir_);
    engine::Settings::Close();
    engine::Paths::SetPersistentData(dataDir_.string());
    const std::string game = std::string(Z5_SOURCE_DIR) + "/tests/host/resources/game";
    engine::Paths::SetBuiltinResources(game + "/resources");
    engine::Paths::SetStreamingAssets(game + "/StreamingAssets");
    engine::SceneManager::SetSceneFolder(game + "/scenes");
  }

  void TearDown() override {
    engine::Engine::Reset();
    engine::Assets::Reset();
    host::ResetStatics();
    lua::Bindings::Clear();
    engine::Settings::Close();
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
  }

  // Loads the first scene for the case module "lua/cases/<name>".
  void StartGame(const std::string& caseName) {
    CaseName() = caseName;
    engine::SceneManager::LoadSceneImmediate("first");
  }

  static Z5GameMain* Host() { return Z5GameMain::GetInstance(); }

  static void Step(int frames = 1, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < frames; ++i) engine::Engine::Step(dt);
  }

  // Frames until the current host has run its main script (at most `limit`).
  static bool StepUntilScripts(int limit = 200) {
    for (int i = 0; i < limit; ++i) {
      if (Host() && Host()->scriptsStarted()) return true;
      if (Host() && Host()->runtime()) Host()->runtime()->WaitReady();
      Step();
    }
    return Host() && Host()->scriptsStarted();
  }

  static int JavaCalls(const std::string& method) { return java::Journal::Count(kReceiverClass, method); }

  static std::vector<std::string> RecordsSince(size_t from) {
    auto& r = Records();
    return std::vector<std::string>(r.begin() + static_cast<long>(std::min(from, r.size())), r.end());
  }

  engine::LogCapture log_;
  std::filesystem::path dataDir_;
};

}  // namespace host::test
