// The microphone stand-in: recordings on an injected clock and source, looping, the
// frame loop writing samples, devices, and the sources the player picks by name.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numbers>

#include "platform/engine/Assets.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

struct MicrophoneTest : ::testing::Test {
  EngineScope scope;
  LogCapture log;
  double now = 0.0;

  MicrophoneTest() {
    Microphone::SetClock([this] { return now; });
    // Frame f of a recording reads f + 1 (0 would look like silence).
    Microphone::SetSource([](std::int64_t frame, int) { return static_cast<float>(frame + 1); });
  }
};

TEST_F(MicrophoneTest, RecordingFollowsTheClockUntilTheClipIsFull) {
  EXPECT_EQ(Microphone::devices(), (std::vector<std::string>{"Built-in Microphone"}));
  AudioClip* clip = Microphone::Start("", false, 2, 10);
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->samples(), 20);
  EXPECT_EQ(clip->channels(), 1);
  EXPECT_EQ(clip->frequency(), 10);
  now = 0.55;
  EXPECT_TRUE(Microphone::IsRecording(""));
  EXPECT_TRUE(Microphone::IsRecording("Built-in Microphone"));
  EXPECT_EQ(Microphone::GetPosition(""), 5);
  EXPECT_EQ(clip->data()[4], 5.0f);
  EXPECT_EQ(clip->data()[5], 0.0f) << "not due yet";
  now = 2.5;
  EXPECT_FALSE(Microphone::IsRecording("")) << "full after 2 s without looping";
  EXPECT_EQ(Microphone::GetPosition(""), 0);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(clip->data()[static_cast<size_t>(i)], static_cast<float>(i + 1));
  EXPECT_TRUE(log.Messages(LogType::Error).empty());
}

TEST_F(MicrophoneTest, LoopingWrapsAndEndKeepsTheSamples) {
  AudioClip* clip = Microphone::Start("", true, 1, 10);
  now = 1.25;
  EXPECT_EQ(Microphone::GetPosition(""), 2);
  EXPECT_EQ(clip->data()[0], 11.0f);  // frame 10 over frame 0
  EXPECT_EQ(clip->data()[2], 3.0f);
  now = 5.35;  // a gap of several clip lengths: the last ten frames stay
  EXPECT_EQ(Microphone::GetPosition(""), 3);
  for (int i = 0; i < 10; ++i) {
    const int frame = i < 3 ? 50 + i : 40 + i;
    EXPECT_EQ(clip->data()[static_cast<size_t>(i)], static_cast<float>(frame + 1)) << i;
  }
  Microphone::End("");
  EXPECT_FALSE(Microphone::IsRecording(""));
  now = 9.0;
  EXPECT_EQ(clip->data()[3], 44.0f) << "nothing written after the end";
  Microphone::End("");  // twice is nothing
}

TEST_F(MicrophoneTest, EachFrameWritesWhatIsDue) {
  Microphone::SetClock(nullptr);  // the engine's real time
  AudioClip* clip = Microphone::Start("", false, 1, 100);
  Engine::Step(0.25f);
  EXPECT_EQ(clip->data()[24], 25.0f);
  EXPECT_EQ(clip->data()[25], 0.0f);
  Engine::Reset();
  EXPECT_FALSE(Microphone::IsRecording(""));
  EXPECT_EQ(Microphone::devices().size(), 1u);
}

TEST_F(MicrophoneTest, DevicesAndBadStarts) {
  EXPECT_EQ(Microphone::Start("Headset", false, 1, 8000), nullptr);
  EXPECT_TRUE(log.Contains(LogType::Error, "no microphone device named 'Headset'"));
  EXPECT_EQ(Microphone::Start("", false, 0, 8000), nullptr);
  EXPECT_EQ(Microphone::Start("", false, 1, 0), nullptr);
  EXPECT_EQ(Microphone::Start("", false, 100000, 100000), nullptr);

  Microphone::SetDevices({"A", "B"});
  AudioClip* a = Microphone::Start("", false, 1, 10);  // the first device
  AudioClip* b = Microphone::Start("B", false, 1, 10);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(Microphone::IsRecording("A"));
  Microphone::End("B");
  EXPECT_TRUE(Microphone::IsRecording("A"));
  EXPECT_FALSE(Microphone::IsRecording("B"));
  EXPECT_FALSE(Microphone::IsRecording("C"));
  EXPECT_EQ(Microphone::GetPosition("C"), 0);

  // A destroyed clip ends its recording.
  Object::DestroyImmediate(a);
  EXPECT_FALSE(Microphone::IsRecording("A"));

  Microphone::SetDevices({});
  EXPECT_EQ(Microphone::Start("", false, 1, 10), nullptr);
  EXPECT_TRUE(log.Contains(LogType::Error, "there is no microphone device"));
}

TEST_F(MicrophoneTest, SourcesByName) {
  EXPECT_EQ(Microphone::Configure("none"), "");
  EXPECT_TRUE(Microphone::devices().empty());

  EXPECT_EQ(Microphone::Configure("sine:100"), "");
  EXPECT_EQ(Microphone::devices().size(), 1u);
  AudioClip* clip = Microphone::Start("", false, 1, 8000);
  now = 1.0;
  Microphone::End("");
  for (int f : {0, 1, 20, 7999})
    EXPECT_NEAR(clip->data()[static_cast<size_t>(f)], 0.5 * std::sin(2 * std::numbers::pi * 100.0 * f / 8000.0), 1e-6);

  EXPECT_EQ(Microphone::Configure("silence"), "");
  now = 0.0;
  clip = Microphone::Start("", false, 1, 10);
  now = 1.0;
  Microphone::End("");
  EXPECT_EQ(clip->data(), std::vector<float>(10, 0.0f));

  for (const char* bad : {"sine:0", "sine:-3", "sine:x", "sine:nan"})
    EXPECT_NE(Microphone::Configure(bad), "") << bad;
  EXPECT_NE(Microphone::Configure("/no/such/file.wav").find("not a readable file"), std::string::npos);
  EXPECT_NE(Microphone::Configure("/tmp"), "");
}

TEST_F(MicrophoneTest, ASoundFileIsMixedToMonoAtItsOwnRate) {
  // Stereo 16-bit PCM at 20 Hz: frame i holds (1000 * i, -500 * i).
  const fs::path file = fs::temp_directory_path() / ("z5_mic_" + std::to_string(::getpid()) + ".wav");
  std::string b(44, '\0');
  auto put = [&b](size_t at, uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b[at + static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  std::memcpy(b.data(), "RIFF", 4);
  std::memcpy(b.data() + 8, "WAVEfmt ", 8);
  put(16, 16, 4), put(20, 1, 2), put(22, 2, 2), put(24, 20, 4), put(28, 80, 4), put(32, 4, 2), put(34, 16, 2);
  std::memcpy(b.data() + 36, "data", 4);
  for (int i = 0; i < 10; ++i) {
    b.resize(b.size() + 4);
    put(b.size() - 4, static_cast<uint16_t>(1000 * i), 2);
    put(b.size() - 2, static_cast<uint16_t>(static_cast<int16_t>(-500 * i)), 2);
  }
  put(40, 40, 4);
  put(4, static_cast<uint32_t>(b.size() - 8), 4);
  std::ofstream(file, std::ios::binary) << b;

  std::string error;
  Microphone::Source source = Microphone::FromFile(file.string(), error);
  ASSERT_TRUE(source) << error;
  EXPECT_NEAR(source(4, 20), 250.0 * 4 / 32768.0, 1e-6);  // (1000 i - 500 i) / 2
  EXPECT_NEAR(source(2, 10), 250.0 * 4 / 32768.0, 1e-6);  // at 10 Hz: file frame 4
  EXPECT_EQ(source(10, 20), 0.0f) << "silence after the end";
  EXPECT_EQ(Microphone::Configure(file.string()), "");
  fs::remove(file);
}

}  // namespace
