#include "platform/java/StandInMedia.h"

#include <mutex>

#include "platform/java/Registry.h"

namespace java::StandInMedia {

namespace {

struct State {
  std::mutex mutex;
  std::vector<std::string> scanned;
};

State& state() {
  static State* s = new State;
  return *s;
}

void Define() {
  Registry::Define(kMediaScannerClass)
      .Constructor([](const Object&, Object context, Object client) {
        if (context.IsNull()) throw Exception("java.lang.NullPointerException", "context is null");
      })
      .Method("disconnect", [](const Object&) {})
      .Static("scanFile", [](Object context, StringArray paths, StringArray mimeTypes, Object callback) {
        if (context.IsNull()) throw Exception("java.lang.NullPointerException", "context is null");
        std::lock_guard lock(state().mutex);
        for (auto& p : paths) state().scanned.push_back(std::move(p));
      });
}

}  // namespace

void Install() {
  static std::once_flag once;
  std::call_once(once, [] { Registry::AddDefiner(&Define); });
}

std::vector<std::string> ScannedPaths() {
  std::lock_guard lock(state().mutex);
  return state().scanned;
}

void ResetRecords() {
  std::lock_guard lock(state().mutex);
  state().scanned.clear();
}

}  // namespace java::StandInMedia
