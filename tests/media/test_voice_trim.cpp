// The silence trim: the loud range kept, whole frames, and the cases without a clip.

#include "test_voice_fixture.h"

namespace voicetest {
namespace {

TEST_F(VoiceTest, TrimKeepsTheLoudRange) {
  struct Case {
    const char* name;
    std::vector<float> in;
    float threshold;
    int channels;
    std::vector<float> out;  // empty: no clip
  };
  const Case cases[] = {
      {"third to fifth", {0.0f, 0.05f, 0.9f, 0.0f, -0.8f, 0.01f, 0.0f}, 0.5f, 1, {0.9f, 0.0f, -0.8f}},
      {"one loud", {0.0f, -0.6f, 0.0f}, 0.5f, 1, {-0.6f}},
      {"all loud", {0.7f, 0.8f}, 0.5f, 1, {0.7f, 0.8f}},
      {"at the threshold is quiet", {0.5f, 0.6f, -0.5f}, 0.5f, 1, {0.6f}},
      {"all quiet", {0.1f, -0.2f, 0.0f}, 0.5f, 1, {}},
      {"empty", {}, 0.1f, 1, {}},
      {"NaN is quiet", {std::nanf(""), 0.9f, std::nanf("")}, 0.5f, 1, {0.9f}},
      {"stereo widened to frames", {0, 0, 0, 0.9f, 0, 0, 0.8f, 0, 0, 0}, 0.5f, 2, {0, 0.9f, 0, 0, 0.8f, 0}},
      {"a part frame at the end", {0, 0, 0, 0, 0.9f}, 0.5f, 2, {0.9f, 0.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AudioClip* clip = Z5Audio::TrimSilence(c.in, c.threshold, c.channels, 11025, true);
    if (c.out.empty()) {
      EXPECT_EQ(clip, nullptr);
      continue;
    }
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "TempClip");
    EXPECT_EQ(clip->channels(), c.channels);
    EXPECT_EQ(clip->frequency(), 11025);
    EXPECT_TRUE(clip->stream());
    EXPECT_EQ(clip->samples() * c.channels, static_cast<int>(c.out.size()));
    EXPECT_EQ(clip->data(), c.out);
  }
}

TEST_F(VoiceTest, TrimOfAClipTakesAllItsSamples) {
  // Stereo: the loud samples lie in the second half of the interleaved data.
  AudioClip* clip = ClipOf({0, 0, 0, 0, 0.9f, -0.9f, 0, 0}, 2, 22050);
  AudioClip* trimmed = Z5Audio::TrimSilence(clip, 0.5f);
  ASSERT_NE(trimmed, nullptr);
  EXPECT_EQ(trimmed->samples(), 1);
  EXPECT_EQ(trimmed->channels(), 2);
  EXPECT_EQ(trimmed->frequency(), 22050);
  EXPECT_FALSE(trimmed->stream());
  EXPECT_EQ(trimmed->data(), (std::vector<float>{0.9f, -0.9f}));

  EXPECT_EQ(ErrorText([] { Z5Audio::TrimSilence(nullptr, 0.5f); }), "Z5Audio.TrimSilence: The clip is null.");
  for (auto [channels, rate] : {std::pair{0, 8000}, {1, 0}, {-2, 8000}})
    EXPECT_EQ(ErrorText([&] { Z5Audio::TrimSilence(std::vector<float>{0.9f}, 0.5f, channels, rate); }),
              "Z5Audio.TrimSilence: The channels and the rate must be at least 1.");
}

}  // namespace
}  // namespace voicetest
