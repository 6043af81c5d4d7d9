// Received voice files: stored as given, read back into "PlayClip" and played once; bad
// files refused before anything is read or stopped.

#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "test_voice_fixture.h"

namespace voicetest {
namespace {

using engine::AudioSource;

TEST_F(VoiceTest, RecordingPlaysBackOnce) {
  Z5Audio::StartRecordAudio();
  now = 2.5;
  ASSERT_EQ(Z5Audio::StopRecordAudio(P("msg.wav")), 2);
  Z5Audio::PlayAudio(P("msg.wav"));
  AudioClip* clip = Z5Audio::clip_play();
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name(), "PlayClip");
  EXPECT_EQ(clip->samples(), 16000);
  EXPECT_EQ(clip->channels(), 1);
  EXPECT_EQ(clip->frequency(), 8000);
  EXPECT_FALSE(clip->stream());
  // The sine of the microphone, through 16 bits and back.
  const auto sine = Microphone::Sine(440.0, 0.5f);
  for (int f : {0, 1, 7, 100, 15999}) {
    const float pcm = static_cast<float>(static_cast<std::int16_t>(sine(f, 8000) * 32767.0f)) / 32767.0f;
    EXPECT_FLOAT_EQ(clip->data()[static_cast<std::size_t>(f)], pcm) << "frame " << f;
  }

  AudioSource* source = Z5Audio::audioSource();
  EXPECT_EQ(source->gameObject()->name(), "Z5Audio");
  EXPECT_EQ(source->clip.get(), clip);
  EXPECT_TRUE(source->isPlaying());
  for (int i = 0; i < 3; ++i) engine::Engine::Step(0.5f);
  EXPECT_TRUE(source->isPlaying());
  engine::Engine::Step(0.5f);
  EXPECT_FALSE(source->isPlaying()) << "played once, not looped";
  EXPECT_EQ(source->playCount(), 1);

  Z5Audio::PlayAudio(P("msg.wav"));
  EXPECT_NE(Z5Audio::clip_play(), clip);
  Z5Audio::StopAudio();
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(VoiceTest, ReceivedBytesAreStoredAndRead) {
  // Stereo at 16 kHz, with bytes after the data that are not read; -32768 reads below -1.
  std::string bytes = VoiceBytes(2, 16000, {-32768, 32767, 100, -100, 5, 6});
  Put32(bytes, 40, 8);
  EXPECT_TRUE(Z5Audio::SaveAudioData(P("in/a/b/got.wav"), bytes));
  EXPECT_EQ(ReadFile(dir / "in/a/b/got.wav"), bytes);
  EXPECT_TRUE(Z5Audio::SaveAudioData(P("in/a/b/got.wav"), std::string_view("x")));
  EXPECT_EQ(ReadFile(dir / "in/a/b/got.wav"), "x") << "truncated";
  Z5Audio::SaveAudioData(P("in/a/b/got.wav"), bytes);

  Z5Audio::PlayAudio(P("in/a/b/got.wav"));
  AudioClip* clip = Z5Audio::clip_play();
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->samples(), 2);
  EXPECT_EQ(clip->channels(), 2);
  EXPECT_EQ(clip->frequency(), 16000);
  EXPECT_EQ(clip->data(), (std::vector<float>{-32768.0f / 32767.0f, 1.0f, 100.0f / 32767.0f, -100.0f / 32767.0f}));

  // An odd data length keeps the whole frames.
  std::string odd = VoiceBytes(1, 8000, {1, 2, 3});
  Put32(odd, 40, 5);
  Z5Audio::SaveAudioData(P("odd.wav"), odd);
  Z5Audio::PlayAudio(P("odd.wav"));
  EXPECT_EQ(Z5Audio::clip_play()->samples(), 2);

  EXPECT_EQ(ErrorText([&] { Z5Audio::SaveAudioData(std::string("in\0x", 4), bytes); }),
            "Z5Audio.SaveAudioData: Illegal characters in path.");
  fs::create_directories(dir / "dir.wav");
  EXPECT_EQ(ErrorText([&] { Z5Audio::SaveAudioData(P("dir.wav"), bytes); }),
            "Z5Audio.SaveAudioData: Access to the path '" + P("dir.wav") + "' is denied.");
}

TEST_F(VoiceTest, AFileWithoutFramesStopsAndPlaysNothing) {
  Z5Audio::SaveAudioData(P("a.wav"), VoiceBytes(1, 8000, {1000, 2000}));
  Z5Audio::PlayAudio(P("a.wav"));
  ASSERT_TRUE(Z5Audio::audioSource()->isPlaying());
  // The 44-byte file of a recording under a second, and one byte of data in stereo.
  std::string half = VoiceBytes(2, 8000, {7});
  Put32(half, 40, 2);
  for (const std::string& empty : {VoiceBytes(1, 8000, {}), half}) {
    Z5Audio::SaveAudioData(P("empty.wav"), empty);
    Z5Audio::PlayAudio(P("empty.wav"));
    EXPECT_FALSE(Z5Audio::audioSource()->isPlaying());
    EXPECT_EQ(Z5Audio::clip_play(), nullptr);
  }
  EXPECT_TRUE(log.Messages(engine::LogType::Error).empty());
}

TEST_F(VoiceTest, BadVoiceFilesAreRefused) {
  struct Case {
    const char* name;
    std::function<std::string(const fs::path& file)> make;  // writes the file; the path to play
    std::string error;  // after "Z5Audio.PlayAudio: "; "$" stands for the path
  };
  auto write = [](std::string bytes) {
    return [bytes](const fs::path& f) {
      WriteFile(f, bytes);
      return f.string();
    };
  };
  auto with = [](std::size_t at, std::uint32_t v, int width) {
    std::string b = VoiceBytes(1, 8000, {1, 2, 3, 4});
    if (width == 2)
      Put16(b, at, static_cast<std::uint16_t>(v));
    else
      Put32(b, at, v);
    return b;
  };
  const std::string refused = "The voice file '$' ";
  const Case cases[] = {
      {"empty", write(""), refused + "is shorter than its 44-byte header."},
      {"43 bytes", write(VoiceBytes(1, 8000, {}).substr(0, 43)), refused + "is shorter than its 44-byte header."},
      {"no channels", write(with(22, 0, 2)), refused + "states no channels or no valid sample rate."},
      {"no rate", write(with(24, 0, 4)), refused + "states no channels or no valid sample rate."},
      {"rate past int", write(with(24, 0x80000000u, 4)), refused + "states no channels or no valid sample rate."},
      {"float samples", write(with(20, 3, 2)), refused + "is not 16-bit PCM."},
      {"8-bit samples", write(with(34, 8, 2)), refused + "is not 16-bit PCM."},
      {"data past the end", write(with(40, 10, 4)), refused + "states 10 data bytes but holds 8."},
      {"huge data length", write(with(40, 0xFFFFFFFFu, 4)), refused + "states 4294967295 data bytes but holds 8."},
      {"missing", [](const fs::path& f) { return f.string(); }, "Could not find file '$'."},
      {"folder",
       [](const fs::path& f) {
         fs::create_directories(f);
         return f.string();
       },
       "Could not find file '$'."},
      {"fifo",
       [](const fs::path& f) {
         EXPECT_EQ(::mkfifo(f.c_str(), 0600), 0);
         return f.string();
       },
       "Could not find file '$'."},
      {"too large",
       [](const fs::path& f) {
         WriteFile(f, VoiceBytes(1, 8000, {}));
         fs::resize_file(f, Z5Audio::kMaxVoiceFileBytes + 1);
         return f.string();
       },
       refused + "is larger than " + std::to_string(Z5Audio::kMaxVoiceFileBytes) + " bytes."},
      {"NUL in the path", [](const fs::path& f) { return f.string() + std::string("\0.wav", 5); },
       "Illegal characters in path."},
  };
  Z5Audio::SaveAudioData(P("good.wav"), VoiceBytes(1, 8000, {1000, 2000, 3000}));
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Z5Audio::PlayAudio(P("good.wav"));
    AudioClip* before = Z5Audio::clip_play();
    const std::string path = c.make(dir / ("bad" + std::to_string(n++) + ".wav"));
    std::string error = c.error;
    if (std::size_t at = error.find('$'); at != std::string::npos) error.replace(at, 1, path);
    EXPECT_EQ(ErrorText([&] { Z5Audio::PlayAudio(path); }), "Z5Audio.PlayAudio: " + error);
    EXPECT_EQ(Z5Audio::clip_play(), before) << "the last clip stays";
    EXPECT_TRUE(Z5Audio::audioSource()->isPlaying()) << "nothing was stopped";
  }
}

TEST_F(VoiceTest, TheSourceOutlivesSceneLoadsAndIsMadeAgainWhenDestroyed) {
  Z5Audio made;
  AudioSource* source = Z5Audio::audioSource();
  ASSERT_NE(source, nullptr);
  engine::SceneManager::LoadSceneFromText(R"({"objects": [{"name": "other"}]})", "other.scene.json", "other");
  engine::Engine::Step(0.1f);
  EXPECT_EQ(Z5Audio::audioSource(), source);
  EXPECT_NE(engine::GameObject::Find("Z5Audio"), nullptr);

  engine::Object::DestroyImmediate(source->gameObject());
  AudioSource* again = Z5Audio::audioSource();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->gameObject()->name(), "Z5Audio");
  Z5Audio::SaveAudioData(P("a.wav"), VoiceBytes(1, 8000, {1, 2}));
  Z5Audio::PlayAudio(P("a.wav"));
  EXPECT_TRUE(again->isPlaying());
}

}  // namespace
}  // namespace voicetest
