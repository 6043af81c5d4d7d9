#include "ui/Z5UIEvent.h"

#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ui/UIEvents.h"
#include "platform/lua/Lua.h"

namespace ui {

Z5UIEvent::Z5UIEvent() = default;

Z5UIEvent::Z5UIEvent(std::string typeName) : m_base(std::move(typeName)) {}

Z5UIEvent::~Z5UIEvent() { m_base.RemoveAllListeners(); }

void Z5UIEvent::AddListener(lua::Function func) { m_base.AddListener(std::move(func)); }

void Z5UIEvent::AddListener(lua::Function func, const std::string& key) { m_base.AddListener(std::move(func), key); }

void Z5UIEvent::AddUniqueListener(lua::Function func, const std::string& key) {
  m_base.AddUniqueListener(std::move(func), key);
}

bool Z5UIEvent::HasListener(const std::string& key) const { return m_base.HasListener(key); }

lua::Function Z5UIEvent::GetListener(const std::string& key) const { return m_base.GetListener(key); }

std::optional<std::string> Z5UIEvent::GetRegistedFuncKey(const lua::Function& func) const {
  return m_base.GetRegistedFuncKey(func);
}

void Z5UIEvent::RemoveListener(const std::string& key) { m_base.RemoveListener(key); }

void Z5UIEvent::RemoveListener(const lua::Function& func) { m_base.RemoveListener(func); }

void Z5UIEvent::RemoveAllListeners() { m_base.RemoveAllListeners(); }

void Z5UIEvent::Invoke(engine::BaseEventData* eventData, engine::Component* sender,
                       const std::optional<std::string>& tag) {
  std::vector<lua::Function> list;
  list.reserve(m_base.callbacks.size());
  for (const auto& [key, f] : m_base.callbacks)
    if (f) list.push_back(f);
  // The data and the sender may go while listeners run; a gone one reads as nil.
  engine::EventDataHandle<engine::BaseEventData> data(eventData);
  engine::Ref<engine::Component> from(sender);
  for (const lua::Function& f : list) {
    if (f.IsReleased()) continue;  // removed by an earlier listener of this pass
    f.Call(data.get(), from.get(), tag);
  }
}

}  // namespace ui
