// The player: options, bad game folders (exit status 2 with a clear message), the
// --device profile, and a run of the demo game to its end.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>

#include "player/Player.h"

namespace {

namespace fs = std::filesystem;
using player::Options;
using player::ParseOptions;
using player::UsageError;
using ::testing::HasSubstr;
using ::testing::Not;

class PlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("z5_player_test_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "data");
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  // A game folder whose first scene has this text.
  std::string Game(const std::string& sceneText) {
    fs::path game = root_ / "game";
    fs::create_directories(game / "scenes");
    fs::create_directories(game / "resources" / "lua");
    std::ofstream(game / "scenes" / "first.scene.json") << sceneText;
    return game.string();
  }
  std::string File(const std::string& name, const std::string& text) {
    std::ofstream(root_ / name) << text;
    return (root_ / name).string();
  }
  // Runs the player; the UsageError's message, or "" when it ran.
  std::string RunError(Options o) {
    o.dataDir = (root_ / "data").string();
    std::atomic<bool> stop{false};
    std::ostringstream out;
    try {
      player::Run(o, stop, out);
    } catch (const UsageError& e) {
      return e.message;
    }
    return "";
  }
  static std::string DemoGame() { return std::string(Z5_SOURCE_DIR) + "/game"; }

  fs::path root_;
};

TEST_F(PlayerTest, OptionsParseAndBadOnesAreRefusedWithAReason) {
  Options o = ParseOptions({"g", "--frames", "10", "--fps", "30", "--device", "d.json", "--data", "x", "--events", "e.txt"}, "def");
  EXPECT_EQ(o.gameDir, "g");
  EXPECT_EQ(o.frames, 10);
  EXPECT_EQ(o.fps, 30.0);
  EXPECT_EQ(o.deviceFile, "d.json");
  EXPECT_EQ(o.dataDir, "x");
  EXPECT_EQ(o.eventsFile, "e.txt");
  EXPECT_EQ(ParseOptions({}, "def").gameDir, "def");
  struct Bad {
    std::vector<std::string> args;
    const char* message;
  };
  for (const Bad& b : {Bad{{"--frames"}, "--frames needs a value"}, Bad{{"--frames", "-1"}, "--frames needs a whole"},
                       Bad{{"--fps", "0"}, "--fps needs a number above 0"}, Bad{{"--device"}, "--device needs a value"}, Bad{{"--events"}, "--events needs a value"},
                       Bad{{"--what"}, "unknown option --what"}, Bad{{"a", "b"}, "more than one game folder"}}) {
    try {
      ParseOptions(b.args, "def");
      ADD_FAILURE() << b.message;
    } catch (const UsageError& e) {
      EXPECT_THAT(e.message, HasSubstr(b.message));
    }
  }
}

TEST_F(PlayerTest, BadGameFoldersAndScenesNameTheFault) {
  Options o;
  o.gameDir = (root_ / "missing").string();
  EXPECT_THAT(RunError(o), HasSubstr("game folder not found"));

  o.gameDir = Game("{\"objects\": [ {\"name\": \"a\",, ]}");
  std::string notJson = RunError(o);
  EXPECT_THAT(notJson, HasSubstr("first.scene.json"));
  EXPECT_THAT(notJson, HasSubstr("byte"));

  o.gameDir = Game(R"({"objects": [{"name": "a", "components": [{"type": "NoSuchComponent"}]}]})");
  EXPECT_THAT(RunError(o), HasSubstr("NoSuchComponent"));

  o.gameDir = Game(R"({"objects": [{"name": "a", "components": [{"type": "Z5GameMain", "fields": {"nope": 1}}]}]})");
  EXPECT_THAT(RunError(o), HasSubstr("nope"));

  o.gameDir = Game(R"({"objects": []})");
  o.deviceFile = File("device.json", R"({"storageGranted": "yes"})");
  EXPECT_THAT(RunError(o), HasSubstr("\"storageGranted\" expects true or false"));
  o.deviceFile = File("device2.json", R"({"storageGranted": false, "colour": 1})");
  EXPECT_THAT(RunError(o), HasSubstr("unknown key \"colour\""));
  o.deviceFile = (root_ / "none.json").string();
  EXPECT_THAT(RunError(o), HasSubstr("device file not found"));
}

TEST_F(PlayerTest, ExecutableExitsWithStatusTwoAndAMessageOnBadInput) {
  const std::string err = (root_ / "err.txt").string();
  const std::string cmd = std::string(Z5_PLAYER_EXE) + " " + (root_ / "missing").string() + " 2>" + err;
  int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
  std::ifstream in(err);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_THAT(text, HasSubstr("z5player: game folder not found"));
}

// Malformed start-up input ends the executable with status 2 and a reason, never an
// abort or a hang: scenes and device files beyond a double or nested without end.
TEST_F(PlayerTest, MalformedStartUpInputExitsWithStatusTwo) {
  std::string deep;
  for (int i = 0; i < 10000; ++i) deep += R"({"name": "n", "children": [)";
  deep += R"({"name": "leaf"})";
  for (int i = 0; i < 10000; ++i) deep += "]}";
  struct Case {
    const char* name;
    std::string scene;
    std::string device;  // empty: no --device
    const char* reason;
  };
  const Case cases[] = {
      {"scene number beyond a double", R"({"objects": [{"name": "a", "transform": {"position": [1e999, 0, 0]}}]})", "",
       "number overflow"},
      {"scene 10000 deep", R"({"objects": [)" + deep + "]}", "", "nested deeper than"},
      {"device number beyond a double", R"({"objects": []})", R"({"permissionAnswerFrames": 1e999})",
       "device file"},
      {"device facts beyond a double", R"({"objects": []})", R"({"device": {"batteryState": -1e999}})",
       "not valid JSON"},
      {"device file a FIFO", R"({"objects": []})", "<fifo>", "device file not found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string game = Game(c.scene);
    std::string device;
    if (c.device == "<fifo>") {
      device = (root_ / "pipe.json").string();
      fs::remove(device);
      ASSERT_EQ(::mkfifo(device.c_str(), 0600), 0);
    } else if (!c.device.empty()) {
      device = File("device.json", c.device);
    }
    const std::string err = (root_ / "err.txt").string();
    const std::string cmd = std::string(Z5_PLAYER_EXE) + " " + game + " --frames 1 --data " + (root_ / "data").string() +
                            (device.empty() ? "" : " --device " + device) + " >/dev/null 2>" + err;
    int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    std::ifstream in(err);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_THAT(text, HasSubstr(c.reason));
  }
}

TEST_F(PlayerTest, DemoGameRunsFromStartUpThroughASoftRestartToItsEnd) {
  Options o;
  o.gameDir = DemoGame();
  o.dataDir = (root_ / "data").string();
  o.frames = 100000;  // a bound; the game quits by itself long before
  std::atomic<bool> stop{false};
  std::ostringstream out;
  EXPECT_EQ(player::Run(o, stop, out), 0);
  const std::string text = out.str();
  for (const char* line :
       {"Z5GameMain: starting the script runtime", "main: scripts running (first start)",
        "java: CalledFromAndroid \"hello from lua\"", "java: CalledFromAndroid \"pong\"", "listener: second got ping",
        "dispatcher: onDemoEvent with 2 value(s)", "main: soft restart", "main: scripts running (after the soft restart)",
        "main: quitting after"}) {
    EXPECT_THAT(text, HasSubstr(line));
  }
  EXPECT_EQ(text.find("[Exception]"), std::string::npos) << text;
  EXPECT_EQ(text.find("[Error]"), std::string::npos) << text;
  // The last OnDestroy comes with the shutdown.
  EXPECT_LT(text.find("main: quitting after"), text.rfind("main: OnDestroy"));
}

TEST_F(PlayerTest, DeviceProfileShowsThePermissionGate) {
  Options o;
  o.gameDir = DemoGame();
  o.dataDir = (root_ / "data").string();
  o.frames = 100000;
  o.deviceFile = File("device.json", R"({"storageGranted": false, "permissionAnswerFrames": 30})");
  std::atomic<bool> stop{false};
  std::ostringstream out;
  EXPECT_EQ(player::Run(o, stop, out), 0);
  const std::string text = out.str();
  const size_t ask = text.find("Z5GameMain: storage permission not granted");
  ASSERT_NE(ask, std::string::npos) << text;
  EXPECT_LT(ask, text.find("Z5GameMain: starting the script runtime"));
  EXPECT_THAT(text, HasSubstr("main: quitting after"));
}

// Texts from the Java side with line breaks and secrets: every output line is a real
// message's first line (starting with its level) or an indented further line, and the
// secrets of a malformed message never reach the output.
TEST_F(PlayerTest, SdkMessagesForgeNoLogLineAndShowNoSecret) {
  Options o;
  o.gameDir = Game(R"({"objects": [
    {"name": "GameMain", "components": [{"type": "Z5GameMain"}]},
    {"name": "Sdk", "components": [{"type": "TolvaSDKControl"}]}]})");
  std::ofstream(fs::path(o.gameDir) / "resources" / "lua" / "main.lua") << R"(
function main()
  local host = Z5GameMain.GetInstance()
  host:Delay(0.1, function()
    local tolva = GameObject.Find("TolvaObject")
    tolva:SendMessage("MsgReceiver", "1@@@7\n[Error] forged by a code")
    tolva:SendMessage("RecvMsgWithPlatformId", "x\n[Warning] forged by an id@@@1")
    tolva:SendMessage("MsgReceiver", "1@@@@@@SESSION_TOKEN_5555###PASSWORD_6666")
    tolva:SendMessage("RecvMsgWithPlatformId", "SESSION_TOKEN_5555###PASSWORD_6666@@@1")
    tolva:SendMessage("MsgReceiver", "12@@@1@@@SESSION_TOKEN_5555\n[Error] x###PASSWORD_6666")
    TolvaSDKControl.SetDebugStatus(true)
    tolva:SendMessage("MsgReceiver", "1@@@3@@@lost\n[Error] forged by an argument\r[Exception] again")
    tolva:SendMessage("MsgReceiver", "1@@@3@@@" .. string.rep("z", 1 << 20))
    TolvaSDKControl.SetDebugStatus(false)
    Debug.Log("scripts: sent")
  end)
  host:Delay(0.5, function() Application.Quit() end)
  return {}
end
)";
  o.dataDir = (root_ / "data").string();
  o.frames = 100000;  // a bound; the script quits
  std::atomic<bool> stop{false};
  std::ostringstream out;
  EXPECT_EQ(player::Run(o, stop, out), 0);
  const std::string text = out.str();
  ASSERT_THAT(text, HasSubstr("scripts: sent")) << text;
  EXPECT_THAT(text, HasSubstr("[Log] === TolvaSdk: func_name: doMsgProcessDelegateNetError ,mess: lost\n"
                              "    [Error] forged by an argument\n    [Exception] again\n"));
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    const bool message = line.rfind("[Log] ", 0) == 0 || line.rfind("[Warning] ", 0) == 0 ||
                         line.rfind("[Error] ", 0) == 0 || line.rfind("[Exception] ", 0) == 0;
    EXPECT_TRUE(message || line.rfind("    ", 0) == 0) << line;
    EXPECT_THAT(line, Not(HasSubstr("forged by a code")));
    EXPECT_LE(line.size(), 2048u) << "a log line carries a bounded part of a message";
    for (const char* secret : {"SESSION_TOKEN_5555", "PASSWORD_6666"}) EXPECT_THAT(line, Not(HasSubstr(secret)));
    if (message) {
      EXPECT_THAT(line, Not(HasSubstr("forged"))) << "only a further line may hold a forged text";
    }
  }
}

}  // namespace
