#include "sdk/AgentRegistry.h"

#include <mutex>

#include "platform/core/OrderedMap.h"

namespace sdk::AgentRegistry {

namespace {
struct Table {
  std::mutex mutex;
  core::OrderedMap<std::string, Route> routes;
};
Table& table() {
  static Table t;
  return t;
}
}  // namespace

void Add(const std::string& agent, Route route) {
  std::lock_guard lock(table().mutex);
  table().routes.insert_or_assign(agent, std::move(route));
}

void Remove(const std::string& agent) {
  std::lock_guard lock(table().mutex);
  table().routes.erase(agent);
}

bool Has(const std::string& agent) {
  std::lock_guard lock(table().mutex);
  return table().routes.contains(agent);
}

std::vector<std::string> Agents() {
  std::lock_guard lock(table().mutex);
  return table().routes.Keys();
}

bool Dispatch(const std::string& agent, const std::string& code, const MessageArgs& args) {
  Route route;
  {
    std::lock_guard lock(table().mutex);
    auto it = table().routes.find(agent);
    if (it == table().routes.end()) return false;
    route = it->second;
  }
  if (route) route(code, args);
  return true;
}

void Clear() {
  std::lock_guard lock(table().mutex);
  table().routes.clear();
}

}  // namespace sdk::AgentRegistry
