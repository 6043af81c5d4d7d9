#pragma once
// A scratch folder per test, the log capture, and a runtime with the file toolbox.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "host/Host.h"
#include "host/Z5CallSelfAndroid.h"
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
#include "platform/core/Files.h"
#include "resources/bind_resources.h"

namespace filestest {

namespace fs = std::filesystem;

using testfx::ReadFile;
using testfx::WriteFile;
// Names in a folder, sorted (temporaries included).
inline std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(folder)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = testfx::ScratchDir("z5_files");
    oldPersistent = engine::Paths::PersistentData();
    oldAssets = engine::Paths::StreamingAssets();
    java::StandInDevice::Install();
    java::StandInCallMethod::Install();
    java::Registry::Reset();
    host::Z5CallSelfAndroid::ResetStatics();
  }
  void TearDown() override {
    if (rt) rt->Close();
    rt.reset();
    lua::Bindings::Clear();
    core::files::SetWriteFault(nullptr);
    engine::Paths::SetPersistentData(oldPersistent);
    engine::Paths::SetStreamingAssets(oldAssets);
    host::Z5CallSelfAndroid::ResetStatics();
    java::Registry::Reset();
    engine::MainThread::Clear();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  void StartLua() {
    lua::Bindings::Clear();
    lua::Bindings::Add("engine", &host::BindEngine);
    lua::Bindings::Add("device", &host::BindDevice);
    lua::Bindings::Add("files", &resources::BindFiles);
    rt = testfx::StartRuntime();
  }
  std::vector<lua::Value> Run(const std::string& code) { return testfx::Run(*rt, code); }
  std::string RunText(const std::string& code) { return testfx::RunText(*rt, code); }
  std::string ErrorOf(const std::string& code) {
    return testfx::ErrorOf(*rt, code);
  }
  std::string P(const std::string& rel) const { return (dir / rel).string(); }

  engine::EngineScope engineScope;
  engine::LogCapture log;
  fs::path dir;
  std::string oldPersistent, oldAssets;
  std::unique_ptr<lua::Runtime> rt;
};

using testfx::ErrorText;

}  // namespace filestest
