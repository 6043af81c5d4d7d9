// The player's runs: the same log from two runs of the demo, outside events from a
// file, the end after a signal (a script in an endless loop, a slow download), after a
// quit during a download, and after a main script that cannot run.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "player/Events.h"
#include "player/Player.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using ::testing::HasSubstr;
using ::testing::Not;

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The player executable, run with its output in files.
struct Child {
  pid_t pid = -1;
  fs::path out, err;

  // Waits up to `limit` for the exit; a child still running then is killed (status -1).
  int Wait(std::chrono::milliseconds limit) {
    const auto until = Clock::now() + limit;
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
      if (Clock::now() >= until) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        pid = -1;
        return -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  // Waits up to `limit` for the text in the standard output.
  bool WaitForOutput(const std::string& text, std::chrono::milliseconds limit) const {
    const auto until = Clock::now() + limit;
    while (Clock::now() < until) {
      if (ReadAll(out).find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
  ~Child() {
    if (pid > 0) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
  }
};

class PlayerRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("z5_player_runs_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "data");
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  static std::string DemoGame() { return std::string(Z5_SOURCE_DIR) + "/game"; }

  // A game folder with the demo's first scene and this main script (none when empty).
  std::string Game(const std::string& mainScript, const std::string& name = "game") {
    fs::path game = root_ / name;
    fs::create_directories(game / "scenes");
    fs::create_directories(game / "resources" / "lua");
    fs::copy_file(fs::path(DemoGame()) / "scenes" / "first.scene.json", game / "scenes" / "first.scene.json",
                  fs::copy_options::overwrite_existing);
    if (!mainScript.empty()) std::ofstream(game / "resources" / "lua" / "main.lua") << mainScript;
    return game.string();
  }
  std::string File(const std::string& name, const std::string& text) {
    std::ofstream(root_ / name) << text;
    return (root_ / name).string();
  }
  std::string Data() const { return (root_ / "data").string(); }

  Child Spawn(std::vector<std::string> args, const std::string& tag) {
    Child c;
    c.out = root_ / (tag + ".out");
    c.err = root_ / (tag + ".err");
    args.insert(args.begin(), Z5_PLAYER_EXE);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, c.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, c.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int rc = posix_spawn(&c.pid, Z5_PLAYER_EXE, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) ADD_FAILURE() << "cannot start the player: " << rc;
    return c;
  }

  // Runs the player to its end (a bound of 60 s): exit status and standard output.
  std::pair<int, std::string> RunToEnd(std::vector<std::string> args, const std::string& tag) {
    Child c = Spawn(std::move(args), tag);
    int status = c.Wait(std::chrono::seconds(60));
    return {status, ReadAll(c.out)};
  }

  // Runs the player in this process; the exit status and the log.
  std::pair<int, std::string> RunHere(player::Options o) {
    o.dataDir = Data();
    std::atomic<bool> stop{false};
    std::ostringstream out;
    int status = player::Run(o, stop, out);
    return {status, out.str()};
  }

  fs::path root_;
};

// The frame numbers of "main: half a second later, frame N" lines.
std::vector<std::string> HalfSecondFrames(const std::string& log) {
  std::vector<std::string> out;
  const std::string key = "main: half a second later, frame ";
  for (size_t at = log.find(key); at != std::string::npos; at = log.find(key, at + 1))
    out.push_back(log.substr(at + key.size(), log.find('\n', at) - at - key.size()));
  return out;
}

TEST_F(PlayerRunTest, TwoRunsOfTheDemoWithTheSameOptionsGiveTheSameLog) {
  auto [status1, log1] = RunToEnd({DemoGame(), "--data", Data()}, "first");
  auto [status2, log2] = RunToEnd({DemoGame(), "--data", Data()}, "second");
  EXPECT_EQ(status1, 0);
  EXPECT_EQ(status2, 0);
  ASSERT_THAT(log1, HasSubstr("main: quitting after"));
  EXPECT_EQ(log1, log2);
  // The runtime's completion comes the frame after the host asks: main runs in frame 2
  // of both runs, and its half-second delay fires 30 frames later.
  EXPECT_EQ(HalfSecondFrames(log1), HalfSecondFrames(log2));
  ASSERT_FALSE(HalfSecondFrames(log1).empty());
  EXPECT_EQ(HalfSecondFrames(log1).front(), "32");
  EXPECT_THAT(log1, Not(HasSubstr("[Error]")));
  EXPECT_THAT(log1, Not(HasSubstr("[Exception]")));
}

TEST_F(PlayerRunTest, ThirtyFramesReachTheMainScript) {
  auto [status, log] = RunToEnd({DemoGame(), "--data", Data(), "--frames", "30"}, "thirty");
  EXPECT_EQ(status, 0);
  EXPECT_THAT(log, HasSubstr("main: scripts running (first start)"));
  EXPECT_THAT(log, HasSubstr("main: first frame relayed"));
  EXPECT_THAT(log, HasSubstr("main: OnDestroy after 29 frames"));
}

constexpr const char* kEventsScript = R"(
function main()
  local host = Z5GameMain.GetInstance()
  Z5GameMain.RegisterPauseAndResumeFunc(host,
    function() Debug.Log("events: paused at " .. Time.frameCount) end,
    function() Debug.Log("events: resumed at " .. Time.frameCount) end)
  Z5AndroidInterface.RegisterJavaCallback(function(m)
    Debug.Log("events: java said [" .. m:gsub("\t", "<tab>") .. "] at " .. Time.frameCount)
  end, "test")
  local memory = GameObject.Find("GameMain"):AddComponent("Z5MemoryManager")
  memory:SetMemoryWarningCb(function() Debug.Log("events: low memory at " .. Time.frameCount) end)
  return { OnDestroy = function() Debug.Log("events: OnDestroy at " .. Time.frameCount) end }
end
)";

TEST_F(PlayerRunTest, EventsReachThePauseAndResumeFunctionsAListenerAndTheMemoryManager) {
  player::Options o;
  o.gameDir = Game(kEventsScript);
  o.frames = 1000;
  o.eventsFile = File("events.txt",
                      "# outside events\r\n"
                      "\n"
                      "7 resume   # after the pause\n"
                      "5\tpause\n"
                      "6 message AndroidReceiver CalledFromAndroid  a\\tb # kept \\\\ too\r\n"
                      "6 message AndroidReceiver CalledFromAndroid\n"
                      "9 low-memory\n"
                      "12 quit\n"
                      "40 pause\n");
  auto [status, log] = RunHere(o);
  EXPECT_EQ(status, 0);
  const std::vector<std::string> expected = {
      "events: paused at 5",
      "events: java said [a<tab>b # kept \\ too] at 6",
      "events: resumed at 7",
      "events: low memory at 9",
      "events: OnDestroy at 12",
  };
  size_t at = 0;
  for (const std::string& line : expected) {
    size_t found = log.find(line, at);
    EXPECT_NE(found, std::string::npos) << line << "\n" << log;
    if (found != std::string::npos) at = found;
  }
  EXPECT_THAT(log, Not(HasSubstr("java said []")));  // the receiver drops an empty text
  EXPECT_THAT(log, Not(HasSubstr("paused at 40")));
}

TEST_F(PlayerRunTest, MalformedEventLinesAreRefusedWithTheirLineNumber) {
  struct Case {
    const char* line;
    const char* reason;
  } cases[] = {
      {"x pause", "frame number of 1 or more, not 'x'"},
      {"0 pause", "frame number of 1 or more, not '0'"},
      {"-3 pause", "not '-3'"},
      {"99999999999 pause", "frame number"},
      {"5", "an event word must follow"},
      {"5 # only a comment", "an event word must follow"},
      {"5 jump", "unknown event 'jump' (known: pause, resume, message, low-memory, quit, touch)"},
      {"5 touch 0 began 10", "'touch' is written N touch FINGER PHASE X Y"},
      {"5 touch -1 began 10 10", "the finger must be a whole number of 0 or more, not '-1'"},
      {"5 touch x began 10 10", "not 'x'"},
      {"5 touch 0 pressed 10 10", "the phase must be began, moved, stationary, ended or canceled (or 0 to 4), not 'pressed'"},
      {"5 touch 0 5 10 10", "not '5'"},
      {"5 touch 0 began 1e40 10", "the position must be two numbers"},
      {"5 touch 0 began 10 nan", "the position must be two numbers"},
      {"5 touch 0 began 10 10 10", "more follows"},
      {"5 pause now", "'pause' is written N pause; more follows"},
      {"5 quit 1", "'quit' is written N quit"},
      {"5 message Receiver", "'message' is written N message OBJECT METHOD TEXT"},
      {"5 message Receiver Method a\\qb", "unknown escape \\q"},
      {"5 message Receiver Method ends\\", "lone backslash"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    try {
      player::ParseEvents(std::string("# first\n1 pause\n") + c.line + "\n", "f.txt");
      ADD_FAILURE() << "accepted";
    } catch (const player::UsageError& e) {
      EXPECT_THAT(e.message, HasSubstr("f.txt:3: "));
      EXPECT_THAT(e.message, HasSubstr(c.reason));
    }
  }

  auto touches = player::ParseEvents("4 touch 2 began 10.5 -3 # a finger\n5 touch 12 3 0 0\n", "f.txt");
  ASSERT_EQ(touches.size(), 2u);
  EXPECT_EQ(touches[0].args, (std::vector<std::string>{"2", "began", "10.5", "-3"}));
  EXPECT_EQ(touches[1].kind->word, "touch");

  auto events = player::ParseEvents("3 quit\n2 message A B  x y \n2 pause#c\n", "f.txt");
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[1].frame, 2);
  EXPECT_EQ(events[1].line, 2);
  EXPECT_EQ(events[1].args, (std::vector<std::string>{"A", "B", "x y "}));
  EXPECT_EQ(events[2].kind->word, "pause");

  // The executable refuses before the first frame: no log line, exit status 2.
  const std::string bad = File("bad.txt", "10 pause\n11 resume please\n");
  auto [status, log] = RunToEnd({DemoGame(), "--data", Data(), "--events", bad}, "bad");
  EXPECT_EQ(status, 2);
  EXPECT_EQ(log, "");
  EXPECT_THAT(ReadAll(root_ / "bad.err"), HasSubstr("z5player: " + bad + ":2: 'resume' is written N resume"));
  auto [missing, log2] = RunToEnd({DemoGame(), "--data", Data(), "--events", (root_ / "none.txt").string()}, "none");
  EXPECT_EQ(missing, 2);
  EXPECT_THAT(ReadAll(root_ / "none.err"), HasSubstr("events file not found"));
}

TEST_F(PlayerRunTest, TheExampleEventsFileRunsTheDemosPauseAndResumeFunctions) {
  auto [status, log] =
      RunToEnd({DemoGame(), "--data", Data(), "--events", DemoGame() + "/events.example.txt"}, "example");
  EXPECT_EQ(status, 0);
  EXPECT_THAT(log, HasSubstr("main: paused"));
  EXPECT_THAT(log, HasSubstr("main: resumed"));
  EXPECT_LT(log.find("main: paused"), log.find("main: resumed"));
  // The button page's tap, double tap and long press, each reaching its function.
  const char* buttons[] = {
      "buttons: tap clicked at (360, 190) (a tap, click count 1, hit true)",
      "buttons: double clicked at (660, 190) (a tap, click count 1, hit true)",
      "buttons: double clicked at (662, 191) (a tap, click count 2, hit true)",
      "buttons: double double-clicked at (662, 191)",
      "buttons: long long-touched at (965, 188)",
      "buttons: long clicked at (965, 188) (the end of a long press, click count 1, hit true)",
  };
  size_t at = 0;
  for (const char* line : buttons) {
    size_t found = log.find(line, at);
    EXPECT_NE(found, std::string::npos) << line << "\n" << log;
    if (found != std::string::npos) at = found;
  }
  // After the soft restart, the touch page: an interface tap, the joystick, the bead
  // pick and the pinch zoom, then the orbit on from where the pinch left the camera.
  const char* touches[] = {
      "touch: finger 0 down over the interface at (360, 190)",
      "touch: finger 0 down in the world at (200, 300), joystick finger",
      "touch: joystick start at (200, 300)",
      "touch: joystick moved by (90, 30)",
      "touch: joystick end (0, 0)",
      "touch: bead 3 picked at (-1.5, 0.5, -8.0)",
      "dispatcher: SelectInitialBead with 2 value(s)",
      "touch: finger 2 up in the world at (1360, 800) (1 other world finger(s) down); camera distance 5.42, yaw 0.0",
      "touch: finger 1 up in the world at (1000, 800) (0 other world finger(s) down); camera distance 5.42, yaw -8.0",
  };
  for (const char* line : touches) {
    size_t found = log.find(line, at);
    EXPECT_NE(found, std::string::npos) << line << "\n" << log;
    if (found != std::string::npos) at = found;
  }
  EXPECT_THAT(log, Not(HasSubstr("[Error]")));
  EXPECT_THAT(log, Not(HasSubstr("[Exception]")));
}

TEST_F(PlayerRunTest, ASignalInterruptsAScriptInAnEndlessLoop) {
  struct Case {
    int signal;
    const char* loop;
    int status;
  } cases[] = {
      {SIGTERM, "while true do end", 143},
      {SIGINT, "while true do pcall(function() while true do end end) end", 130},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.loop);
    std::string game = Game(std::string(R"(
function main()
  return {
    Update = function()
      if Time.frameCount == 5 then
        Debug.Log("loop: spinning")
        )") + c.loop + R"(
      end
    end,
    OnDestroy = function() Debug.Log("loop: OnDestroy") end,
  }
end
)",
                            "loop" + std::to_string(c.signal));
    Child child = Spawn({game, "--data", Data()}, "loop" + std::to_string(c.signal));
    ASSERT_TRUE(child.WaitForOutput("loop: spinning", std::chrono::seconds(30))) << ReadAll(child.err);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto sent = Clock::now();
    ::kill(child.pid, c.signal);
    int status = child.Wait(std::chrono::seconds(10));  // a bound for a hang, not a speed target
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sent);
    EXPECT_EQ(status, c.status);
    const std::string log = ReadAll(child.out);
    EXPECT_THAT(log, HasSubstr("interrupted"));
    EXPECT_THAT(log, HasSubstr("loop: OnDestroy"));  // the scene shuts down as usual
    RecordProperty("ms_to_exit_after_signal_" + std::to_string(c.signal), static_cast<int>(took.count()));
  }
}

// A server that sends the 100 bytes of /trickle one a second, the first at once, with a
// length and a "Last-Modified".
class TrickleServer {
 public:
  static constexpr const char* kLastModified = "Wed, 21 Oct 2015 07:28:00 GMT";
  static constexpr std::int64_t kLastModifiedSeconds = 1445412480;

  TrickleServer() {
    server_.Get("/trickle", [this](const httplib::Request&, httplib::Response& res) {
      res.set_header("Last-Modified", kLastModified);
      res.set_content_provider(100, "application/octet-stream",
                               [this](size_t offset, size_t, httplib::DataSink& sink) {
                                 for (int i = 0; offset > 0 && i < 100; ++i) {
                                   if (stopping_) return false;
                                   std::this_thread::sleep_for(std::chrono::milliseconds(10));
                                 }
                                 char c = static_cast<char>('a' + offset % 26);
                                 return sink.write(&c, 1);
                               });
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~TrickleServer() {
    stopping_ = true;
    server_.stop();
    thread_.join();
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/trickle"; }

 private:
  httplib::Server server_;
  std::thread thread_;
  std::atomic<bool> stopping_{false};
  int port_ = 0;
};

std::string DownloadScript(const std::string& url, bool quitAtFirstByte) {
  return R"(
function main()
  local file = Application.persistentDataPath .. "/slow.bin"
  Z5HttpClient.Download(")" + url + R"(", file,
    function(total) Debug.Log("download: finished " .. total) end,
    function(current, total)
      Debug.Log("download: " .. current .. " of " .. total)
      )" + (quitAtFirstByte ? "Application.Quit()" : "") + R"(
    end,
    function(err) Debug.Log("download: failed " .. err) end)
  return {}
end
)";
}

TEST_F(PlayerRunTest, ASignalOrAQuitStopsASlowDownloadAndKeepsItsPartialFile) {
  TrickleServer server;
  for (bool quit : {false, true}) {
    SCOPED_TRACE(quit ? "quit" : "signal");
    fs::remove_all(root_ / "data");
    fs::create_directories(root_ / "data");
    const std::string tag = quit ? "quit" : "term";
    std::string game = Game(DownloadScript(server.Url(), quit), tag);
    Child child = Spawn({game, "--data", Data()}, tag);
    ASSERT_TRUE(child.WaitForOutput("download: 1 of 100", std::chrono::seconds(30))) << ReadAll(child.out);
    const auto from = Clock::now();
    if (!quit) ::kill(child.pid, SIGTERM);
    int status = child.Wait(std::chrono::seconds(10));  // the server needs 99 s more
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - from);
    EXPECT_EQ(status, quit ? 0 : 143) << ReadAll(child.out);
    const fs::path part = root_ / "data" / "slow.bin.part";
    ASSERT_TRUE(fs::exists(part)) << ReadAll(child.out);
    EXPECT_GE(fs::file_size(part), 1u);
    EXPECT_LT(fs::file_size(part), 100u);
    EXPECT_EQ(ReadAll(part).substr(0, 1), "a");
    struct stat sb {};
    ASSERT_EQ(::stat(part.c_str(), &sb), 0);
    EXPECT_EQ(sb.st_mtim.tv_sec, TrickleServer::kLastModifiedSeconds);  // ready to resume
    EXPECT_FALSE(fs::exists(root_ / "data" / "slow.bin"));
    RecordProperty("ms_to_exit_" + tag, static_cast<int>(took.count()));
  }
}

TEST_F(PlayerRunTest, AMainScriptThatCannotRunEndsThePlayerWithStatusOne) {
  struct Case {
    const char* name;
    const char* script;  // none: no main script at all
    const char* logged;
  } cases[] = {
      {"missing", "", "no built-in text resource 'lua/main'"},
      {"syntax", "function main( end", "expected near 'end'"},
      {"raises", "error('boom while loading')", "boom while loading"},
      {"no main", "x = 1", "defines no global function main"},
      {"no table", "function main() return 5 end", "main returned no table (got number)"},
      {"main raises", "function main() error('boom in main') end", "boom in main"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    player::Options o;
    o.gameDir = Game(c.script, std::string("g_") + c.name);
    o.frames = 100000;
    auto [status, log] = RunHere(o);
    EXPECT_EQ(status, 1);
    EXPECT_THAT(log, HasSubstr(c.logged));
  }
  // The executable, for a syntax error.
  auto [status, log] = RunToEnd({Game("function main( end", "exe"), "--data", Data()}, "syntax");
  EXPECT_EQ(status, 1);
  EXPECT_THAT(log, HasSubstr("[Exception]"));
}

}  // namespace
