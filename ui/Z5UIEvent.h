#pragma once
// The listener table of one UI gesture or event kind: script functions under text keys
// (a listener table of the host underneath), each called with three values: the event
// data, the sender component and a tag. Unnamed listeners get the keys "<type>_func_<n>"
// ("default" without a type name). Discarding the event empties its table.

#include <optional>
#include <string>

#include "host/Z5CommonEvent.h"
#include "platform/lua/Handles.h"

namespace engine {
class BaseEventData;
class Component;
}  // namespace engine

namespace ui {

class Z5UIEvent {
 public:
  Z5UIEvent();
  explicit Z5UIEvent(std::string typeName);
  ~Z5UIEvent();
  Z5UIEvent(const Z5UIEvent&) = delete;
  Z5UIEvent& operator=(const Z5UIEvent&) = delete;

  // Under the next generated key; a taken key throws lua::Error, the table unchanged.
  void AddListener(lua::Function func);
  void AddListener(lua::Function func, const std::string& key);
  // Only when the key is free.
  void AddUniqueListener(lua::Function func, const std::string& key);
  bool HasListener(const std::string& key) const;
  lua::Function GetListener(const std::string& key) const;
  std::optional<std::string> GetRegistedFuncKey(const lua::Function& func) const;
  // The removed handle is released.
  void RemoveListener(const std::string& key);
  void RemoveListener(const lua::Function& func);
  // Empties the table and restarts the generated keys at 0; handles are not released.
  void RemoveAllListeners();

  // Calls every function of a snapshot taken first (listeners added or removed meanwhile
  // change the table, not the pass; a removed one, being released, is not called) with
  // (eventData, sender, tag); without a tag the third value is nil.
  void Invoke(engine::BaseEventData* eventData, engine::Component* sender,
              const std::optional<std::string>& tag = std::nullopt);

  host::Z5CommonEvent& base() { return m_base; }
  const host::Z5CommonEvent& base() const { return m_base; }

 private:
  host::Z5CommonEvent m_base;
};

}  // namespace ui
