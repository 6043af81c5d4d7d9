#pragma once
// The SDK's random numbers: a linear congruential generator with the constants of the
// common C library's rand() (state * 214013 + 2531011, 15-bit results 0 to 32767),
// seeded from the system tick count (milliseconds since the machine started, as a
// 32-bit value) when the class is first used. Main thread only.

#include <cstdint>

namespace sdk {

class Random {
 public:
  // The generator state. Reading or writing it counts as a first use: the tick-count
  // seed is taken before.
  static std::int32_t& _holdRand();

  // The next value, 0 to 32767.
  static int _Rand();
  // 0 when v is 0 or less, else _Rand() % v.
  static int Randint(int v);
  // min + Randint(max - min), both with 32-bit wrap-around.
  static int Randrange(int min, int max);
  // _Rand() % 100.
  static int GetRandom();

  // The system tick count: milliseconds since the machine started, wrapped to 32 bits.
  static std::int32_t TickCount();
};

}  // namespace sdk
