#pragma once
// A clean Java side with the stand-in phone, a fresh device bridge, a scratch
// read-only data folder, and a runtime with the engine and device bindings.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "host/Host.h"
#include "host/Z5CallSelfAndroid.h"
#include "host/Z5Platform.h"
#include "host/Z6IOSUtil.h"
#include "host/bind_host.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Messages.h"
#include "platform/engine/Paths.h"
#include "platform/java/Java.h"
#include "platform/java/StandInCallMethod.h"
#include "platform/java/StandInDevice.h"
#include "platform/lua/Lua.h"
#include "tests/fixtures/ScriptTest.h"

namespace devtest {

namespace fs = std::filesystem;

using testfx::ReadFile;
using testfx::WriteFile;

class DeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::MainThread::Clear();
    java::StandInDevice::Install();
    java::StandInCallMethod::Install();
    Clean();
    dir = fs::temp_directory_path() / ("z5_device_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                       "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir / "assets");
    oldAssets = engine::Paths::StreamingAssets();
    engine::Paths::SetStreamingAssets((dir / "assets").string());
  }
  void TearDown() override {
    if (rt) rt->Close();
    rt.reset();
    lua::Bindings::Clear();
    engine::Paths::SetStreamingAssets(oldAssets);
    Clean();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  static void Clean() {
    java::StandInDevice::ResetProfile();
    java::StandInCallMethod::ResetFacts();
    java::StandInCallMethod::ResetRecords();
    java::Registry::Reset();
    host::Z5CallSelfAndroid::ResetStatics();
    host::Z5Platform::ResetStatics();
    host::Z6IOSUtil::ResetStatics();
    engine::MainThread::Clear();
  }

  // A runtime with the engine surface and the device classes.
  void StartLua() {
    lua::Bindings::Clear();
    lua::Bindings::Add("engine", &host::BindEngine);
    lua::Bindings::Add("device", &host::BindDevice);
    rt = testfx::StartRuntime();
  }
  std::vector<lua::Value> Run(const std::string& code) { return testfx::Run(*rt, code); }
  std::string RunText(const std::string& code) { return testfx::RunText(*rt, code); }
  // The error of code run in pcall, or "" when it succeeded.
  std::string ErrorOf(const std::string& code) {
    return testfx::ErrorOf(*rt, code);
  }

  static int Calls(const std::string& method) { return java::Journal::Count(java::kDeviceClass, method); }

  engine::EngineScope engineScope;
  engine::LogCapture log;
  fs::path dir;
  std::string oldAssets;
  std::unique_ptr<lua::Runtime> rt;
};

using testfx::ErrorText;

}  // namespace devtest
