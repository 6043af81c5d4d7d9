#pragma once
// The headless player: reads its options, sets up the engine's folders from a game
// folder, builds the first scene and runs the frame loop.

#include <atomic>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace player {

struct Options {
  std::string gameDir;
  std::optional<long> frames;  // stop after this many frames
  bool realtime = false;
  double fps = 60.0;
  std::string dataDir;    // persistent data folder; empty: the per-game default
  std::string deviceFile; // JSON answers of the Java stand-ins
  std::string microphone; // the stand-in microphone's source; empty: the default sine
  std::string eventsFile; // outside events by frame (player/Events.h)
  std::string galleryDir; // the phone's gallery pictures; empty: GAME_DIR/gallery
  bool help = false;
};

// Bad command line or game folder: the message goes to standard error, exit status 2.
struct UsageError {
  std::string message;
};

const char* Usage();

// Parses argv (without argv[0]); throws UsageError.
Options ParseOptions(const std::vector<std::string>& args, const std::string& defaultGame);

// The default persistent data folder of a game: $XDG_DATA_HOME (or ~/.local/share)
// /z5host/<game folder name>.
std::string DefaultDataDir(const std::string& gameDir);

// Runs the game until it quits, `frames` frames pass, the main script cannot run or
// `stop` turns true; then shuts the scene down (every OnDestroy runs). Returns the exit
// status: 0, or 1 when the main script could not run. Throws UsageError for a bad game
// folder, scene, device or events file, before the first frame.
//
// Simulated time (the default): before each frame the player waits for the work that
// the engine handed to other threads (engine::PendingWork), and, while a network
// transfer is pending, for network activity up to one frame's length of wall time.
// `stop` also interrupts scripts (lua::Runtime::AllowScriptsUntil) and aborts blocking
// transfers; after it, the shutdown gets half a second before scripts are interrupted
// again.
int Run(const Options& options, const std::atomic<bool>& stop, std::ostream& out);

// Hooks that subsystems add before Run: each runs once when the player sets up
// (component types, script bindings, Java stand-ins).
void AddSetup(void (*fn)(const Options&));

}  // namespace player
