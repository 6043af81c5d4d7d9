#pragma once
// Voice message tests: a scratch folder, the log capture, a microphone on a clock the
// test sets, a runtime with the media bindings, and Python's wave module as the
// independent reader of the files written.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/Host.h"
#include "media/Z5Audio.h"
#include "media/bind_media.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Messages.h"
#include "platform/lua/Lua.h"
#include "tests/fixtures/ScriptTest.h"

namespace voicetest {

namespace fs = std::filesystem;
using engine::AudioClip;
using engine::Microphone;
using media::Z5Audio;
using testfx::ReadFile;
using testfx::WriteFile;

inline void Put16(std::string& b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<char>(v & 0xFF);
  b[at + 1] = static_cast<char>(v >> 8);
}
inline void Put32(std::string& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
inline std::uint32_t Get32(const std::string& b, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
  return v;
}

// A voice file written by hand: the header as the format gives it, then the values.
inline std::string VoiceBytes(int channels, int rate, const std::vector<std::int16_t>& values) {
  std::string b(44 + 2 * values.size(), '\0');
  std::memcpy(b.data(), "RIFF", 4);
  Put32(b, 4, static_cast<std::uint32_t>(b.size() - 8));
  std::memcpy(b.data() + 8, "WAVEfmt ", 8);
  Put32(b, 16, 16);
  Put16(b, 20, 1);
  Put16(b, 22, static_cast<std::uint16_t>(channels));
  Put32(b, 24, static_cast<std::uint32_t>(rate));
  Put32(b, 28, static_cast<std::uint32_t>(rate * channels * 2));
  Put16(b, 32, static_cast<std::uint16_t>(channels * 2));
  Put16(b, 34, 16);
  std::memcpy(b.data() + 36, "data", 4);
  Put32(b, 40, static_cast<std::uint32_t>(2 * values.size()));
  for (std::size_t i = 0; i < values.size(); ++i) Put16(b, 44 + 2 * i, static_cast<std::uint16_t>(values[i]));
  return b;
}

// What Python's wave module reads from a file: "C R W N" (channels, rate, sample width
// in bytes, frames), then the first `count` samples and the sum of all, one line each.
// Fails the test when python3 cannot run (scripts/setup installs it).
inline std::string PythonWave(const fs::path& file, int count = 16) {
  const fs::path script = file.parent_path() / "read_wave.py";
  WriteFile(script,
            "import struct, sys, wave\n"
            "w = wave.open(sys.argv[1], 'rb')\n"
            "c, width, rate, n = w.getnchannels(), w.getsampwidth(), w.getframerate(), w.getnframes()\n"
            "data = w.readframes(n)\n"
            "values = struct.unpack('<%dh' % (len(data) // 2), data)\n"
            "print(c, rate, width, n)\n"
            "print(','.join(str(v) for v in values[:int(sys.argv[2])]))\n"
            "print(sum(values))\n");
  const std::string command = "python3 '" + script.string() + "' '" + file.string() + "' " + std::to_string(count) +
                              " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) {
    ADD_FAILURE() << "could not start python3";
    return "";
  }
  std::string out;
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, n);
  const int status = ::pclose(pipe);
  EXPECT_EQ(status, 0) << "python3 with the wave module is needed (scripts/setup installs it): " << out;
  return out;
}

class VoiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = testfx::ScratchDir("z5_voice");
    Z5Audio::ResetStatics();
    Microphone::SetClock([this] { return now; });
  }
  void TearDown() override {
    if (rt) rt->Close();
    rt.reset();
    lua::Bindings::Clear();
    Z5Audio::ResetStatics();
    engine::MainThread::Clear();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  void StartLua() {
    lua::Bindings::Clear();
    lua::Bindings::Add("engine", &host::BindEngine);
    lua::Bindings::Add("media", &media::Bind);
    rt = testfx::StartRuntime();
  }
  std::vector<lua::Value> Run(const std::string& code) { return testfx::Run(*rt, code); }
  std::string RunText(const std::string& code) { return testfx::RunText(*rt, code); }
  std::string ErrorOf(const std::string& code) { return testfx::ErrorOf(*rt, code); }

  std::string P(const std::string& rel) const { return (dir / rel).string(); }

  // A clip holding the values (interleaved).
  static AudioClip* ClipOf(const std::vector<float>& values, int channels, int rate) {
    AudioClip* clip = AudioClip::Create("test", static_cast<int>(values.size()) / channels, channels, rate);
    clip->SetData(values, 0);
    return clip;
  }

  engine::EngineScope engineScope;
  engine::LogCapture log;
  fs::path dir;
  double now = 0.0;
  std::unique_ptr<lua::Runtime> rt;
};

using testfx::ErrorText;

}  // namespace voicetest
