// The demo's sound and cutscene page through the player: the banks copied into the patch
// data, the music and one-shots, and the cutscene's items reaching the handlers in
// order, in full on the first run and skipped half-way after the soft restart.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "player/Player.h"

namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(PlayerSound, TheDemoPlaysMusicAndItsCutscene) {
  const fs::path data = fs::temp_directory_path() / ("z5_player_sound_" + std::to_string(::getpid()));
  fs::remove_all(data);
  player::Options o;
  o.gameDir = std::string(Z5_SOURCE_DIR) + "/game";
  o.dataDir = data.string();
  o.frames = 100000;
  std::atomic<bool> stop{false};
  std::ostringstream out;
  ASSERT_EQ(player::Run(o, stop, out), 0);

  std::vector<std::string> lines;
  std::istringstream log(out.str());
  for (std::string line; std::getline(log, line);) {
    if (line.rfind("[Log] [sound] ", 0) == 0) lines.push_back(line.substr(14));
    EXPECT_EQ(line.find("audio: "), std::string::npos) << line;
  }
  const std::string talk =
      "cutscene: ShowCommonTalkWindow(True;ui/head/ann;Ann;Welcome back;0.25|False;ui/head/bob;Bob;Follow me;0.5, 2)";
  const std::vector<std::string> expected = {
      "event:/Music/Theme playing true, music bus at 0.40",
      "one-shots: event:/UI/Click at the origin, event:/UI/Confirm on the speaker; 2 emitter(s)",
      "cutscene: CutSceneBegin(DemoCutscene, intro)",
      "cutscene: shot camera CutsceneCamera",
      talk,
      "cutscene: PlayAnimation(DemoCutscene, Transform DemoPlayer, Wave, true)",
      "cutscene: TriggerFogEffect(true, RGBA(0.50, 0.75, 1.00, 1.00), 5.0, 60.0, 1)",
      "cutscene: TalkBubbleByText(DemoCutscene, Transform DemoPlayer, Let's go, true)",
      "0.6 s later: music playing true, confirm playing false",
      "music stopped: playing false",
      "cutscene: ShowBarrageText(Hooray, 28, RGBA(1.00, 0.50, 0.00, 1.00), 0.25, 1, false, (960.0, 500.0), "
      "(-960.0, 500.0), 0.125, 0.125)",
      "cutscene: CutSceneFinished(DemoCutscene, intro)",
      // after the soft restart
      "cutscene: CutSceneBegin(DemoCutscene, intro)",
      "cutscene: shot camera CutsceneCamera",
      talk,
      "cutscene: PlayAnimation(DemoCutscene, Transform DemoPlayer, Wave, true)",
      "cutscene: TriggerFogEffect(true, RGBA(0.50, 0.75, 1.00, 1.00), 5.0, 60.0, 1)",
      "cutscene skipped half-way; shot camera none",
  };
  EXPECT_EQ(lines, expected);
  const fs::path game = fs::path(Z5_SOURCE_DIR) / "game" / "resources" / "sound";
  EXPECT_EQ(Slurp(data / "patch" / "data" / "Master.bank"), Slurp(game / "Master.json"));
  EXPECT_EQ(Slurp(data / "patch" / "data" / "Music.bank"), Slurp(game / "Music.json"));
  fs::remove_all(data);
}

}  // namespace
