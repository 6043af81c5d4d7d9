#include <unistd.h>

#include <csignal>
#include <iostream>

#include "player/Player.h"

namespace {
std::atomic<bool> g_stop{false};
volatile std::sig_atomic_t g_signal = 0;

// The first signal stops the player (it shuts the scene down); a second one ends the
// process at once.
extern "C" void OnSignal(int sig) {
  if (g_stop.exchange(true)) ::_exit(128 + sig);
  g_signal = sig;
}
}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  try {
    player::Options options = player::ParseOptions(args, Z5_DEFAULT_GAME);
    if (options.help) {
      std::cout << player::Usage();
      return 0;
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    int status = player::Run(options, g_stop, std::cout);
    return g_signal != 0 ? 128 + g_signal : status;
  } catch (const player::UsageError& e) {
    std::cerr << "z5player: " << e.message << '\n';
    if (args.empty() || e.message.rfind("unknown option", 0) == 0) std::cerr << player::Usage();
    return 2;
  }
}
