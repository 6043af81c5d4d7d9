#include <csignal>
#include <iostream>

#include "player/Player.h"

namespace {
std::atomic<bool> g_stop{false};
extern "C" void OnSignal(int) { g_stop.store(true); }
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
    return player::Run(options, g_stop, std::cout);
  } catch (const player::UsageError& e) {
    std::cerr << "z5player: " << e.message << '\n';
    if (args.empty() || e.message.rfind("unknown option", 0) == 0) std::cerr << player::Usage();
    return 2;
  }
}
