#pragma once
// The engine's random numbers: one generator for the process, seeded with a fixed
// value when the engine is reset, so a simulated run draws the same numbers each time.

#include <cstdint>

namespace engine::Random {

// Restarts the sequence from the seed.
void InitState(std::uint32_t seed);
// A float in [0, 1], both ends included.
float value();
// A float in [min, max] (both included); the ends may come in either order.
float Range(float min, float max);
// An integer in [min, max) (min when max <= min).
int Range(int min, int max);

// The seed Engine::Reset starts from.
inline constexpr std::uint32_t kDefaultSeed = 5489u;

}  // namespace engine::Random
