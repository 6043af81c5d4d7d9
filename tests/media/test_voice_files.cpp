// Voice files written by Save and by a recording: the header at every offset, the
// lengths kept, clamped counts, saturated samples, and Python's reading of the files.

#include <climits>
#include <cmath>
#include <limits>

#include "test_voice_fixture.h"

namespace voicetest {
namespace {

TEST_F(VoiceTest, SaveWritesTheHeaderAtEveryOffset) {
  AudioClip* clip = ClipOf({0.0f, 0.5f, -0.5f, 1.0f}, 1, 8000);
  EXPECT_TRUE(Z5Audio::Save(P("v/one.wav"), clip, 1, 1));
  const std::string b = ReadFile(dir / "v/one.wav");
  ASSERT_EQ(b.size(), 52u);
  const unsigned char expected[52] = {
      'R', 'I', 'F', 'F', 44, 0, 0, 0,                  // 0: "RIFF", 4: file length - 8
      'W', 'A', 'V', 'E', 'f', 'm', 't', ' ',           // 8: "WAVE", 12: "fmt "
      16, 0, 0, 0, 1, 0, 1, 0,                          // 16: 16, 20: PCM, 22: channels
      0x40, 0x1F, 0, 0, 0x80, 0x3E, 0, 0,               // 24: 8000, 28: 16000 bytes a second
      2, 0, 16, 0, 'd', 'a', 't', 'a',                  // 32: block 2, 34: 16 bits, 36: "data"
      8, 0, 0, 0,                                       // 40: data length
      0, 0, 0xFF, 0x3F, 0x01, 0xC0, 0xFF, 0x7F};        // 0, 16383, -16383, 32767
  for (std::size_t i = 0; i < b.size(); ++i)
    EXPECT_EQ(static_cast<unsigned char>(b[i]), expected[i]) << "offset " << i;
  EXPECT_EQ(Z5Audio::GetAudioData(), b);
  EXPECT_EQ(PythonWave(dir / "v/one.wav"), "1 8000 2 4\n0,16383,-16383,32767\n32767\n");
}

TEST_F(VoiceTest, StereoHeaderStatesTheBytesWritten) {
  // Three stereo frames at 22050 Hz, two of three seconds kept: two whole frames.
  AudioClip* clip = ClipOf({0.1f, -0.1f, 0.2f, -0.2f, 0.3f, -0.3f}, 2, 22050);
  Z5Audio::Save(P("st.wav"), clip, 2, 3);
  const std::string b = ReadFile(dir / "st.wav");
  ASSERT_EQ(b.size(), 44u + 8u);
  EXPECT_EQ(Get32(b, 4), 44u);
  EXPECT_EQ(Get32(b, 24), 22050u);
  EXPECT_EQ(Get32(b, 28), 22050u * 4u);
  EXPECT_EQ(static_cast<unsigned char>(b[22]), 2);
  EXPECT_EQ(static_cast<unsigned char>(b[32]), 4);
  EXPECT_EQ(Get32(b, 40), 8u);
  EXPECT_EQ(PythonWave(dir / "st.wav"), "2 22050 2 2\n3276,-3276,6553,-6553\n0\n");
}

TEST_F(VoiceTest, SaveClampsCountsAndSaturatesSamples) {
  struct Case {
    int kept, clip;
    std::size_t frames;
  };
  const Case cases[] = {{1, 2, 5},       {2, 2, 10}, {3, 2, 10},     {-1, 2, 0},      {1, 0, 0},
                        {1, -5, 0},      {0, 60, 0}, {INT_MAX, 1, 10}, {2, INT_MAX, 0}, {INT_MIN, 1, 0}};
  AudioClip* clip = ClipOf(std::vector<float>(10, 0.25f), 1, 8000);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.kept) + " of " + std::to_string(c.clip));
    Z5Audio::Save(P("c.wav"), clip, c.kept, c.clip);
    const std::string b = ReadFile(dir / "c.wav");
    EXPECT_EQ(b.size(), 44 + 2 * c.frames);
    EXPECT_EQ(Get32(b, 40), 2 * c.frames);
    EXPECT_EQ(Get32(b, 4), b.size() - 8);
  }

  const float inf = std::numeric_limits<float>::infinity();
  AudioClip* wild = ClipOf({2.0f, -3.0f, std::nanf(""), inf, -inf, 0.99999f, -1.0f, -0.00001f}, 1, 8000);
  Z5Audio::Save(P("w.wav"), wild, 1, 1);
  EXPECT_EQ(PythonWave(dir / "w.wav"), "1 8000 2 8\n32767,-32767,0,32767,-32767,32766,-32767,0\n-1\n");
}

TEST_F(VoiceTest, SaveRefusesWhatItCannotWrite) {
  AudioClip* clip = ClipOf({0.5f}, 1, 8000);
  EXPECT_EQ(ErrorText([&] { Z5Audio::Save(P("n.wav"), nullptr, 1, 1); }), "Z5Audio.Save: The clip is null.");
  EXPECT_EQ(ErrorText([&] { Z5Audio::Save(std::string("a\0b.wav", 7), clip, 1, 1); }),
            "Z5Audio.Save: Illegal characters in path.");
  EXPECT_FALSE(fs::exists("a"));
  WriteFile(dir / "plain", "p");
  EXPECT_EQ(ErrorText([&] { Z5Audio::Save(P("plain/x.wav"), clip, 1, 1); }),
            "Z5Audio.Save: Not a directory : '" + P("plain") + "'");
  fs::create_directories(dir / "folder.wav");
  EXPECT_EQ(ErrorText([&] { Z5Audio::Save(P("folder.wav"), clip, 1, 1); }),
            "Z5Audio.Save: Access to the path '" + P("folder.wav") + "' is denied.");
  EXPECT_EQ(Z5Audio::GetAudioData(), std::nullopt) << "a failed save keeps no bytes";

  // A replaced file leaves no temporary behind.
  Z5Audio::Save(P("r/x.wav"), clip, 1, 1);
  Z5Audio::Save(P("r/x.wav"), clip, 0, 1);
  EXPECT_EQ(ReadFile(dir / "r/x.wav").size(), 44u);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "r"), fs::directory_iterator()), 1);
}

// ---- recordings ----

TEST_F(VoiceTest, RecordingsKeepWholeSeconds) {
  struct Case {
    double seconds;
    int kept;
    std::size_t bytes;
  };
  const Case cases[] = {{2.7, 2, 32044},  {0.5, 0, 44},       {1.0, 1, 16044},
                        {59.99, 59, 944044}, {61.0, 60, 960044}, {600.0, 60, 960044}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    now = 10.0;
    Z5Audio::StartRecordAudio();
    ASSERT_NE(Z5Audio::s_clip(), nullptr);
    EXPECT_EQ(Z5Audio::s_clip()->samples(), 480000);
    now = 10.0 + c.seconds;
    EXPECT_EQ(Z5Audio::StopRecordAudio(P("rec/voice.wav")), c.kept);
    const std::string b = ReadFile(dir / "rec/voice.wav");
    EXPECT_EQ(b.size(), c.bytes);
    EXPECT_EQ(Get32(b, 40), c.bytes - 44);
    EXPECT_EQ(Z5Audio::GetAudioData(), b);
    EXPECT_EQ(Z5Audio::s_clip(), nullptr);
  }
}

TEST_F(VoiceTest, RecordedSamplesReadBackByPython) {
  Microphone::SetSource([](std::int64_t frame, int) { return static_cast<float>(frame % 100) / 100.0f; });
  Z5Audio::StartRecordAudio();
  now = 1.3;
  engine::Engine::Step(0.0f);  // a frame writes what is due so far
  now = 2.7;
  ASSERT_EQ(Z5Audio::StopRecordAudio(P("ramp.wav")), 2);
  // Frame f holds (f % 100) / 100 * 32767, truncated toward zero.
  auto pcm = [](int f) { return static_cast<long long>(static_cast<float>(f % 100) / 100.0f * 32767.0f); };
  long long sum = 0;
  for (int f = 0; f < 16000; ++f) sum += pcm(f);
  EXPECT_EQ(pcm(1), 327);
  EXPECT_EQ(PythonWave(dir / "ramp.wav", 4), "1 8000 2 16000\n0," + std::to_string(pcm(1)) + "," +
                                                 std::to_string(pcm(2)) + "," + std::to_string(pcm(3)) + "\n" +
                                                 std::to_string(sum) + "\n");
}

TEST_F(VoiceTest, StopWithoutRecordingAndCancel) {
  EXPECT_EQ(Z5Audio::StopRecordAudio(P("none.wav")), -1);
  EXPECT_FALSE(fs::exists(dir / "none.wav"));

  Z5Audio::Save(P("kept.wav"), ClipOf({0.5f}, 1, 8000), 1, 1);
  Z5Audio::StartRecordAudio();
  now = 3.0;
  Z5Audio::CancelRecordAudio();
  EXPECT_EQ(Z5Audio::GetAudioData(), std::nullopt);
  EXPECT_EQ(Z5Audio::s_clip(), nullptr);
  EXPECT_FALSE(Microphone::IsRecording(""));
  EXPECT_EQ(Z5Audio::StopRecordAudio(P("none.wav")), -1);

  // Without a device nothing records.
  Microphone::SetDevices({});
  EXPECT_EQ(Z5Audio::GetDevices(), 0);
  EXPECT_FALSE(Z5Audio::CheckRecordDevice());
  Z5Audio::StartRecordAudio();
  EXPECT_EQ(Z5Audio::s_clip(), nullptr);
  EXPECT_EQ(Z5Audio::StopRecordAudio(P("none.wav")), -1);
  EXPECT_FALSE(fs::exists(dir / "none.wav"));
  EXPECT_TRUE(log.Messages(engine::LogType::Error).empty());
}

TEST_F(VoiceTest, StartingAgainRestartsTheRecording) {
  Z5Audio::StartRecordAudio();
  AudioClip* first = Z5Audio::s_clip();
  now = 5.0;
  Z5Audio::StartRecordAudio();
  EXPECT_NE(Z5Audio::s_clip(), first);
  now = 6.5;
  EXPECT_EQ(Z5Audio::StopRecordAudio(P("again.wav")), 1);
}

TEST_F(VoiceTest, FailedSaveKeepsTheRecordingForAnotherTry) {
  WriteFile(dir / "plain", "p");
  Z5Audio::StartRecordAudio();
  now = 2.7;
  EXPECT_EQ(ErrorText([&] { Z5Audio::StopRecordAudio(P("plain/x.wav")); }),
            "Z5Audio.Save: Not a directory : '" + P("plain") + "'");
  EXPECT_EQ(ErrorText([&] { Z5Audio::StopRecordAudio(std::string("a\0b", 3)); }),
            "Z5Audio.Save: Illegal characters in path.");
  EXPECT_FALSE(Microphone::IsRecording("")) << "the recording ended at the first stop";
  now = 30.0;
  EXPECT_EQ(Z5Audio::StopRecordAudio(P("retry.wav")), 2) << "the seconds of the first stop, not a full clip";
  EXPECT_EQ(ReadFile(dir / "retry.wav").size(), 32044u);
  EXPECT_EQ(Z5Audio::StopRecordAudio(P("retry.wav")), -1);
}

}  // namespace
}  // namespace voicetest
