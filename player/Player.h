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

// Runs the game until it quits, `frames` frames pass or `stop` turns true; then shuts
// the scene down (every OnDestroy runs). Returns the exit status; throws UsageError for
// a bad game folder or scene.
int Run(const Options& options, const std::atomic<bool>& stop, std::ostream& out);

// Hooks that subsystems add before Run: each runs once when the player sets up
// (component types, script bindings, Java stand-ins).
void AddSetup(void (*fn)(const Options&));

}  // namespace player
