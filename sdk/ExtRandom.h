#pragma once
// Draws over the SDK's generator (Random::Randrange), for any item type. Empty inputs
// have a defined result: Choice of an empty list and WeightedChoice without a positive
// weight give the item type's default value (nil for scripts) and draw nothing.

#include <climits>
#include <cstdint>
#include <utility>
#include <vector>

#include "sdk/Random.h"

namespace sdk {

template <class T>
class ExtRandom {
 public:
  // A fair coin: Randrange(0, 2) == 0.
  static bool SplitChance() { return Random::Randrange(0, 2) == 0; }

  // nProbabilityFactor chances in nProbabilitySpace: Randrange(0, space) < factor.
  static bool Chance(int nProbabilityFactor, int nProbabilitySpace) {
    return Random::Randrange(0, nProbabilitySpace) < nProbabilityFactor;
  }

  static T Choice(const std::vector<T>& items) {
    if (items.empty()) return T{};
    return items[Index(items.size())];
  }

  // Item i weighs weights[i]; a missing or negative weight counts as 0. A draw r in
  // [0, total) picks the first item whose running total passes r.
  static T WeightedChoice(const std::vector<T>& items, const std::vector<int>& weights) {
    std::int64_t total = 0;
    for (std::size_t i = 0; i < items.size() && i < weights.size(); ++i)
      if (weights[i] > 0) total += weights[i];
    if (total <= 0) return T{};
    const std::int64_t r = Random::Randrange(0, total > INT_MAX ? INT_MAX : static_cast<int>(total));
    std::int64_t running = 0;
    for (std::size_t i = 0; i < items.size() && i < weights.size(); ++i) {
      if (weights[i] <= 0) continue;
      running += weights[i];
      if (r < running) return items[i];
    }
    return T{};
  }

  // In place, from the last item down: item i swaps with one drawn from 0 to i.
  static void Shuffle(std::vector<T>& items) {
    for (std::size_t i = items.size(); i > 1; --i) {
      const std::size_t j = Index(i);
      using std::swap;
      swap(items[i - 1], items[j]);
    }
  }

 private:
  // A draw in [0, n).
  static std::size_t Index(std::size_t n) {
    const int bound = n > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(n);
    return static_cast<std::size_t>(Random::Randrange(0, bound));
  }
};

}  // namespace sdk
