#include "ui/Z5UIEventTrigger.h"

#include <utility>

namespace ui {

Z5UIEventTrigger::~Z5UIEventTrigger() { Clear(); }

std::shared_ptr<Z5UIEvent> Z5UIEventTrigger::FindListener(Kind kind) const {
  auto it = m_listeners.find(static_cast<int>(kind));
  return it == m_listeners.end() ? nullptr : it->second;
}

std::shared_ptr<Z5UIEvent> Z5UIEventTrigger::getZ5UIListener(Kind kind) {
  if (auto found = FindListener(kind)) return found;
  auto made = std::make_shared<Z5UIEvent>(std::to_string(GetInstanceID()) + "_" + engine::EventTriggerTypeName(kind));
  m_listeners.emplace(static_cast<int>(kind), made);
  return made;
}

void Z5UIEventTrigger::AddListener(Kind kind, lua::Function func, const std::string& key) {
  getZ5UIListener(kind)->AddListener(std::move(func), key);
}

void Z5UIEventTrigger::AddListener(Kind kind, lua::Function func) { getZ5UIListener(kind)->AddListener(std::move(func)); }

void Z5UIEventTrigger::RemoveListener(Kind kind, const std::string& key) {
  if (auto e = FindListener(kind)) e->RemoveListener(key);
}

void Z5UIEventTrigger::RemoveListener(Kind kind, const lua::Function& func) {
  if (auto e = FindListener(kind)) e->RemoveListener(func);
}

void Z5UIEventTrigger::RemoveAllListeners(Kind kind) {
  if (auto e = FindListener(kind)) e->RemoveAllListeners();
}

void Z5UIEventTrigger::Relay(Kind kind, engine::BaseEventData& e) {
  if (cleared_) return;
  if (auto table = FindListener(kind)) table->Invoke(&e, this);
}

void Z5UIEventTrigger::Clear() {
  cleared_ = true;
  auto tables = std::move(m_listeners);
  m_listeners.clear();
  for (auto& [kind, table] : tables)
    if (table) table->RemoveAllListeners();
}

void Z5UIEventTrigger::OnDestroy() { Clear(); }

}  // namespace ui
