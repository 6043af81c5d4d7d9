// The player's microphone option and the demo's voice page: two seconds recorded into
// a voice file under the data folder and played, from the default sine or without a
// microphone.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "player/Player.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

struct DemoRun {
  int status = -1;
  std::string log, error;
};

DemoRun RunDemo(const fs::path& data, const std::string& microphone) {
  player::Options o;
  o.gameDir = std::string(Z5_SOURCE_DIR) + "/game";
  o.dataDir = data.string();
  o.frames = 100000;
  o.microphone = microphone;
  std::atomic<bool> stop{false};
  std::ostringstream out;
  DemoRun r;
  try {
    r.status = player::Run(o, stop, out);
  } catch (const player::UsageError& e) {
    r.error = e.message;
  }
  r.log = out.str();
  return r;
}

fs::path Scratch() {
  fs::path dir = fs::temp_directory_path() /
                 ("z5_player_voice_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

TEST(PlayerVoice, TheOptionNamesTheSource) {
  EXPECT_EQ(player::ParseOptions({"--microphone", "sine:300"}, "def").microphone, "sine:300");
  EXPECT_EQ(player::ParseOptions({}, "def").microphone, "");
  EXPECT_THROW(player::ParseOptions({"--microphone"}, "def"), player::UsageError);
  const fs::path dir = Scratch();
  for (const char* bad : {"sine:0", "/no/such/sound.wav"}) {
    DemoRun r = RunDemo(dir / "data", bad);
    EXPECT_THAT(r.error, HasSubstr("--microphone: ")) << bad;
  }
  fs::remove_all(dir);
}

TEST(PlayerVoice, DemoRecordsTwoSecondsAndPlaysThem) {
  const fs::path dir = Scratch();
  DemoRun r = RunDemo(dir / "data", "");
  ASSERT_EQ(r.status, 0) << r.error;
  const fs::path file = dir / "data" / "voice" / "demo.wav";
  EXPECT_THAT(r.log, HasSubstr("[voice] recorded 2 s into " + file.string() + ": 32044 bytes, 32044 kept to send"));
  EXPECT_THAT(r.log, HasSubstr("[voice] playing PlayClip: 16000 samples, 1 channel(s) at 8000 Hz, 2.0 s; playing true"));
  EXPECT_EQ(fs::file_size(file), 32044u);
  EXPECT_EQ(r.log.find("[Error]"), std::string::npos) << r.log;
  EXPECT_EQ(r.log.find("[Exception]"), std::string::npos) << r.log;

  DemoRun none = RunDemo(dir / "none", "none");
  EXPECT_THAT(none.log, HasSubstr("[voice] 0 microphone(s)"));
  EXPECT_EQ(none.log.find("[voice] recorded"), std::string::npos);
  EXPECT_THAT(none.log, HasSubstr("main: quitting after"));

  DemoRun quiet = RunDemo(dir / "quiet", "silence");
  EXPECT_THAT(quiet.log, HasSubstr("[voice] trimmed below 0.25: nothing loud"));
  EXPECT_EQ(quiet.log.find("[Exception]"), std::string::npos) << quiet.log;
  fs::remove_all(dir);
}

}  // namespace
