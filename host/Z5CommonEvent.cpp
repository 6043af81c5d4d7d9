#include "host/Z5CommonEvent.h"

#include <utility>

#include "platform/lua/Stack.h"

#include "platform/lua/Error.h"

namespace host {

Z5CommonEvent::Z5CommonEvent() = default;

Z5CommonEvent::Z5CommonEvent(std::string typeName) : m_type_name(std::move(typeName)) {}

void Z5CommonEvent::AddListener(lua::Function func) {
  std::string key = m_type_name + "_func_" + std::to_string(unnamed_func_count);
  ++unnamed_func_count;
  AddListener(std::move(func), key);
}

void Z5CommonEvent::AddListener(lua::Function func, const std::string& key) {
  if (!callbacks.try_emplace(key, std::move(func)).second)
    throw lua::Error("An item with the same key has already been added. Key: " + key);
}

void Z5CommonEvent::AddUniqueListener(lua::Function func, const std::string& key) {
  callbacks.try_emplace(key, std::move(func));
}

bool Z5CommonEvent::HasListener(const std::string& key) const { return callbacks.contains(key); }

lua::Function Z5CommonEvent::GetListener(const std::string& key) const {
  auto it = callbacks.find(key);
  return it == callbacks.end() ? lua::Function{} : it->second;
}

std::optional<std::string> Z5CommonEvent::GetRegistedFuncKey(const lua::Function& func) const {
  for (const auto& [key, f] : callbacks)
    if (f == func) return key;
  return std::nullopt;
}

void Z5CommonEvent::RemoveListener(const std::string& key) {
  auto it = callbacks.find(key);
  if (it == callbacks.end()) return;
  // Copy first: releasing may run script code (a collected value's finaliser) that
  // changes the table, so the iterator is not used after the release.
  lua::Function f = it->second;
  callbacks.erase(it);
  if (f) f.Release();
}

void Z5CommonEvent::RemoveListener(const lua::Function& func) {
  std::optional<std::string> key = GetRegistedFuncKey(func);
  if (key && !key->empty()) RemoveListener(*key);
}

void Z5CommonEvent::RemoveAllListeners() {
  callbacks.clear();
  unnamed_func_count = 0;
}

std::vector<lua::Function> Z5CommonEvent::Snapshot() const {
  std::vector<lua::Function> out;
  out.reserve(callbacks.size());
  for (const auto& [key, f] : callbacks)
    if (f) out.push_back(f);
  return out;
}

void Z5CommonEvent::Invoke(const lua::Value& value) {
  for (const lua::Function& f : Snapshot()) {
    if (f.IsReleased()) continue;  // removed by an earlier listener of this pass
    f.Call(value);
  }
}

void Z5CommonEvent::Invoke(const std::vector<lua::Value>& values) {
  const lua::Args args(values);
  for (const lua::Function& f : Snapshot()) {
    if (f.IsReleased()) continue;
    f.Call(args);
  }
}

}  // namespace host
