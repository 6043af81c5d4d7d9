#include "sdk/Statics.h"

#include <mutex>
#include <utility>
#include <vector>

namespace sdk::statics {

namespace {
struct List {
  std::mutex mutex;
  int next = 1;
  std::vector<std::pair<int, std::function<void()>>> resets;
};
List& list() {
  static List l;
  return l;
}
}  // namespace

int Add(std::function<void()> reset) {
  std::lock_guard lock(list().mutex);
  int id = list().next++;
  list().resets.emplace_back(id, std::move(reset));
  return id;
}

void Remove(int id) {
  std::lock_guard lock(list().mutex);
  std::erase_if(list().resets, [id](const auto& r) { return r.first == id; });
}

void ResetAll() {
  std::vector<std::pair<int, std::function<void()>>> resets;
  {
    std::lock_guard lock(list().mutex);
    resets = list().resets;
  }
  for (auto& r : resets)
    if (r.second) r.second();
}

}  // namespace sdk::statics
