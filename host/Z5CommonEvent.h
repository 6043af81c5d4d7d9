#pragma once
// A listener table: script functions under text keys, all called when the owner
// invokes the table. Unnamed listeners get keys "<type>_func_<n>" from a counter.
//
// Iteration (GetRegistedFuncKey, Invoke) follows insertion order.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/OrderedMap.h"
#include "platform/lua/Handles.h"

namespace host {

class Z5CommonEvent {
 public:
  using Map = core::OrderedMap<std::string, lua::Function>;

  Z5CommonEvent();
  explicit Z5CommonEvent(std::string typeName);

  // Adds under the next generated key; a taken generated key raises like any key.
  void AddListener(lua::Function func);
  // Adds under `key`; a taken key throws lua::Error and leaves the table unchanged.
  void AddListener(lua::Function func, const std::string& key);
  // Adds under `key` unless it is taken (then nothing).
  void AddUniqueListener(lua::Function func, const std::string& key);

  bool HasListener(const std::string& key) const;
  // The handle under `key`; absent for a missing key or a nil entry.
  lua::Function GetListener(const std::string& key) const;
  // The key of the first entry whose handle equals `func` (absent equals absent).
  std::optional<std::string> GetRegistedFuncKey(const lua::Function& func) const;

  // Releases the entry's handle (when present), then removes the key.
  void RemoveListener(const std::string& key);
  // Removes (and releases) the first entry whose handle equals `func`.
  void RemoveListener(const lua::Function& func);
  // Empties the table and resets the counter; the handles are not released.
  void RemoveAllListeners();

  // Calls every listener of a snapshot taken first, with one value, or with the
  // values spread into arguments. A listener released during the pass is skipped.
  void Invoke(const lua::Value& value);
  void Invoke(const std::vector<lua::Value>& values);

  const std::string& typeName() const { return m_type_name; }
  std::int64_t unnamedFuncCount() const { return unnamed_func_count; }

  // The listeners; scripts read and replace them through the `callbacks` property.
  Map callbacks;

 private:
  std::vector<lua::Function> Snapshot() const;

  std::string m_type_name = "default";
  std::int64_t unnamed_func_count = 0;
};

}  // namespace host
