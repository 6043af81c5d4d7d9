#include "player/Player.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <ostream>
#include <thread>

#include "host/Host.h"
#include "host/Z5GameMain.h"
#include "media/bind_media.h"
#include "resources/Z5HttpClient.h"
#include "resources/bind_resources.h"
#include "sdk/Sdk.h"
#include "ui/bind_ui.h"
#include "world/bind_world.h"
#include "platform/core/Numbers.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Paths.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Settings.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Audio.h"
#include "platform/engine/ui/UIWidgets.h"
#include "platform/engine/Video.h"
#include "platform/java/Journal.h"
#include "platform/engine/WebRequest.h"
#include "platform/gallery/Gallery.h"
#include "platform/java/StandInCallMethod.h"
#include "platform/java/StandInDevice.h"
#include "platform/java/StandInKilnPlugin.h"
#include "platform/lua/Runtime.h"
#include "platform/pool/ObjectPool.h"
#include "player/DemoComponents.h"
#include "player/Events.h"

namespace fs = std::filesystem;

namespace player {

namespace {

using WallClock = std::chrono::steady_clock;

// Longest single wait, so that a stop is seen in good time.
constexpr auto kWaitSlice = std::chrono::milliseconds(50);
// Scripts run normally this long into the shutdown after a stop.
constexpr auto kShutdownGrace = std::chrono::milliseconds(500);

std::vector<void (*)(const Options&)>& setups() {
  static std::vector<void (*)(const Options&)> list;
  return list;
}

void SleepUntil(WallClock::time_point until, const std::atomic<bool>& stop) {
  while (!stop.load()) {
    auto now = WallClock::now();
    if (now >= until) return;
    std::this_thread::sleep_for(std::min<WallClock::duration>(until - now, kWaitSlice));
  }
}

// The work handed to other threads completes before the next simulated frame.
void WaitForPendingWork(const std::atomic<bool>& stop) {
  while (!stop.load() && !engine::PendingWork::WaitIdle(kWaitSlice)) {
  }
}

// While a transfer is pending, network activity up to one frame's length of wall time.
void WaitForNetwork(WallClock::duration frameLength, const std::atomic<bool>& stop) {
  const auto until = WallClock::now() + frameLength;
  while (!stop.load() && engine::Network::Pending()) {
    const auto start = WallClock::now();
    if (start >= until) return;
    const auto slice = std::min<WallClock::duration>(until - start, kWaitSlice);
    engine::Network::WaitForActivity(std::chrono::ceil<std::chrono::milliseconds>(slice));
    if (WallClock::now() - start < slice) return;  // woken before the slice ran out
  }
}

bool MainScriptFailed() {
  host::Z5GameMain* h = host::Z5GameMain::GetInstance();
  return h && h->mainScriptFailed();
}

}  // namespace

void AddSetup(void (*fn)(const Options&)) { setups().push_back(fn); }

const char* Usage() {
  return "usage: z5player [GAME_DIR] [--frames N] [--realtime] [--fps F] [--data DIR] [--device FILE]\n"
         "                [--microphone SOURCE] [--events FILE] [--gallery DIR]\n"
         "  GAME_DIR       game folder with resources/, StreamingAssets/ and scenes/first.scene.json\n"
         "                 (default: the demo game)\n"
         "  --frames N     stop after N frames (default: until the game quits or SIGINT/SIGTERM)\n"
         "  --realtime     pace frames to the wall clock (default: simulated, reproducible time)\n"
         "  --fps F        frames per second (default 60)\n"
         "  --data DIR     persistent data folder (default: $XDG_DATA_HOME/z5host/<game>)\n"
         "  --device FILE  JSON file with the Java stand-ins' answers\n"
         "  --microphone SOURCE\n"
         "                 what the microphone hears: sine (440 Hz, the default), sine:HZ,\n"
         "                 silence, a sound file's path, or none (no microphone)\n"
         "  --events FILE  outside events by frame: N pause, N resume, N message OBJECT METHOD TEXT,\n"
         "                 N low-memory, N quit, N touch FINGER PHASE X Y\n"
         "  --gallery DIR  the pictures of the phone's gallery (default: GAME_DIR/gallery)\n"
         "  --help         print this and exit\n";
}

Options ParseOptions(const std::vector<std::string>& args, const std::string& defaultGame) {
  Options o;
  auto value = [&](size_t& i, const std::string& flag) -> const std::string& {
    if (i + 1 >= args.size()) throw UsageError{flag + " needs a value"};
    return args[++i];
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--frames") {
      auto n = core::ParseInt64(value(i, a));
      if (!n || *n < 0) throw UsageError{"--frames needs a whole number of 0 or more"};
      o.frames = static_cast<long>(*n);
    } else if (a == "--realtime") {
      o.realtime = true;
    } else if (a == "--fps") {
      auto f = core::ParseDouble(value(i, a));
      if (!f || !(*f > 0.0) || *f > 10000.0) throw UsageError{"--fps needs a number above 0"};
      o.fps = *f;
    } else if (a == "--data") {
      o.dataDir = value(i, a);
    } else if (a == "--device") {
      o.deviceFile = value(i, a);
    } else if (a == "--microphone") {
      o.microphone = value(i, a);
    } else if (a == "--events") {
      o.eventsFile = value(i, a);
    } else if (a == "--gallery") {
      o.galleryDir = value(i, a);
    } else if (!a.empty() && a[0] == '-') {
      throw UsageError{"unknown option " + a};
    } else if (o.gameDir.empty()) {
      o.gameDir = a;
    } else {
      throw UsageError{"more than one game folder given: " + a};
    }
  }
  if (o.gameDir.empty()) o.gameDir = defaultGame;
  return o;
}

std::string DefaultDataDir(const std::string& gameDir) {
  fs::path base;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = fs::path(home) / ".local" / "share";
  } else {
    base = fs::temp_directory_path();
  }
  std::string game = fs::path(gameDir).lexically_normal().filename().string();
  if (game.empty()) game = fs::weakly_canonical(gameDir).filename().string();
  if (game.empty()) game = "game";
  return (base / "z5host" / game).string();
}

int Run(const Options& options, const std::atomic<bool>& stop, std::ostream& out) {
  std::error_code ec;
  fs::path game(options.gameDir);
  if (!fs::is_directory(game, ec)) throw UsageError{"game folder not found: " + options.gameDir};
  fs::path scene = game / "scenes" / "first.scene.json";
  if (!fs::is_regular_file(scene, ec)) throw UsageError{"first scene not found: " + scene.string()};

  std::vector<Event> events;
  if (!options.eventsFile.empty()) events = LoadEvents(options.eventsFile);

  std::string data = options.dataDir.empty() ? DefaultDataDir(options.gameDir) : options.dataDir;
  fs::create_directories(data, ec);
  if (ec) throw UsageError{"cannot create the data folder " + data + ": " + ec.message()};

  // One line per log message, whatever thread wrote it.
  std::mutex outMutex;
  int logId = engine::LogEvents::Subscribe([&](const std::string& m, const std::string& st, engine::LogType t) {
    std::lock_guard lock(outMutex);
    out << engine::FormatLogLine(t, m, st);
    out.flush();
  });
  struct Unsubscribe {
    int id;
    ~Unsubscribe() { engine::LogEvents::Unsubscribe(id); }
  } unsubscribe{logId};

  engine::Engine::Reset();
  engine::Paths::SetBuiltinResources((game / "resources").string());
  engine::Paths::SetStreamingAssets((game / "StreamingAssets").string());
  engine::Paths::SetPersistentData(data);
  engine::SceneManager::SetSceneFolder((game / "scenes").string());
  RegisterDemoComponents();
  engine::RegisterUIComponents();
  engine::RegisterAudioComponents();
  engine::RegisterVideoComponents();
  engine::RegisterAnimatorComponents();
  pool::RegisterComponents();
  host::ResetStatics();
  resources::ResetStatics();
  ui::ResetStatics();
  world::ResetStatics();
  media::ResetStatics();
  sdk::ResetStatics();
  host::Register();
  resources::Register();
  ui::Register();
  world::Register();
  media::Register();
  sdk::Register();
  java::StandInDevice::Install();
  java::StandInCallMethod::Install();
  java::StandInKilnPlugin::Install();
  java::StandInKilnPlugin::ResetScenario();
  java::StandInDevice::ResetProfile();
  java::StandInCallMethod::ResetFacts();
  java::Journal::SetEnabled(false);  // nobody reads it here; a setup hook may turn it on
  if (!options.deviceFile.empty()) {
    try {
      java::DeviceProfile profile = java::StandInDevice::LoadProfile(options.deviceFile);
      if (!profile.deviceFacts.empty())
        java::StandInCallMethod::SetFacts(java::StandInCallMethod::ParseFacts(profile.deviceFacts, options.deviceFile));
      java::StandInDevice::SetProfile(std::move(profile));
    } catch (const java::DeviceProfileError& e) {
      throw UsageError{e.what()};
    }
  }
  if (std::string error = engine::Microphone::Configure(options.microphone); !error.empty())
    throw UsageError{"--microphone: " + error};
  if (!options.galleryDir.empty() && !fs::is_directory(options.galleryDir, ec))
    throw UsageError{"gallery folder not found: " + options.galleryDir};
  gallery::SetFolder(options.galleryDir.empty() ? (game / "gallery").string() : options.galleryDir);
  for (auto fn : setups()) fn(options);

  try {
    engine::SceneManager::LoadSceneImmediate("first");
  } catch (const engine::SceneError& e) {
    engine::Engine::Reset();
    throw UsageError{e.what()};
  }

  // The stop interrupts scripts and blocking transfers until Run returns.
  engine::Engine::SetStopFlag(&stop);
  lua::Runtime::AllowScriptsUntil({});
  struct ClearStop {
    ~ClearStop() {
      engine::Engine::SetStopFlag(nullptr);
      lua::Runtime::AllowScriptsUntil({});
    }
  } clearStop;

  const float dt = static_cast<float>(1.0 / options.fps);
  const auto frameLength = std::chrono::duration_cast<WallClock::duration>(std::chrono::duration<double>(dt));
  const auto start = WallClock::now();
  if (options.realtime) {
    engine::Time::SetRealClock([start] { return std::chrono::duration<double>(WallClock::now() - start).count(); });
  }
  EventSchedule schedule(std::move(events));
  int status = 0;
  long frame = 0;
  auto next = start;
  while (!stop.load() && !engine::Application::IsQuitRequested()) {
    if (options.frames && frame >= *options.frames) break;
    schedule.Post(frame + 1);
    engine::Engine::Step(dt);
    ++frame;
    if (MainScriptFailed()) {
      status = 1;  // nothing can run any more
      break;
    }
    if (options.realtime) {
      next += frameLength;
      SleepUntil(next, stop);
    } else {
      WaitForPendingWork(stop);
      WaitForNetwork(frameLength, stop);
    }
  }

  if (stop.load()) lua::Runtime::AllowScriptsUntil(WallClock::now() + kShutdownGrace);
  engine::Engine::SendApplicationQuit();  // download workers stop here
  engine::Engine::Reset();
  resources::Z5HttpClient::StopWorkers();  // and any whose component is gone
  resources::ResetStatics();
  engine::Time::SetRealClock(nullptr);
  engine::Settings::Close();
  return status;
}

}  // namespace player
