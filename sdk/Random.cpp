#include "sdk/Random.h"

#include <time.h>

#include "sdk/Statics.h"

namespace sdk {

namespace {
struct State {
  bool seeded = false;
  std::int32_t holdRand = 0;
};
State& state() {
  static State s;
  return s;
}
}  // namespace

std::int32_t Random::TickCount() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  const std::uint64_t ms =
      static_cast<std::uint64_t>(ts.tv_sec) * 1000u + static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u;
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(ms));
}

std::int32_t& Random::_holdRand() {
  State& s = state();
  if (!s.seeded) {
    static const int resetId = statics::Add([] { state().seeded = false; });
    static_cast<void>(resetId);
    s.seeded = true;
    s.holdRand = TickCount();
  }
  return s.holdRand;
}

int Random::_Rand() {
  std::int32_t& h = _holdRand();
  h = static_cast<std::int32_t>(static_cast<std::uint32_t>(h) * 214013u + 2531011u);
  return static_cast<int>((static_cast<std::uint32_t>(h) >> 16) & 0x7FFFu);
}

int Random::Randint(int v) {
  if (v <= 0) return 0;
  return _Rand() % v;
}

int Random::Randrange(int min, int max) {
  const auto span = static_cast<std::int32_t>(static_cast<std::uint32_t>(max) - static_cast<std::uint32_t>(min));
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(min) + static_cast<std::uint32_t>(Randint(span)));
}

int Random::GetRandom() { return _Rand() % 100; }

}  // namespace sdk
