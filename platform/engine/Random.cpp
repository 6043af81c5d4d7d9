#include "platform/engine/Random.h"

#include <random>

namespace engine::Random {

namespace {
std::mt19937& generator() {
  static std::mt19937 g(kDefaultSeed);
  return g;
}
// 24 random bits: every float of the form k / (2^24 - 1) is exact.
constexpr std::uint32_t kBits = 24;
constexpr float kScale = 1.0f / static_cast<float>((1u << kBits) - 1u);
}  // namespace

void InitState(std::uint32_t seed) { generator().seed(seed); }

float value() { return static_cast<float>(generator()() >> (32 - kBits)) * kScale; }

float Range(float min, float max) { return min + (max - min) * value(); }

int Range(int min, int max) {
  if (max <= min) return min;
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  return static_cast<int>(min + static_cast<std::int64_t>(generator()() % span));
}

}  // namespace engine::Random
