#include "host/Z5MemoryManager.h"

#include "platform/lua/Lua.h"

namespace host {

void Z5MemoryManager::ReceivedMemoryWarning(const std::string& message) {
  if (onMemoryWarning) onMemoryWarning.Call();
}

void Z5MemoryManager::RegisterMessages() {
  engine::RegisterMessage<Z5MemoryManager>("ReceivedMemoryWarning", &Z5MemoryManager::ReceivedMemoryWarning);
}

}  // namespace host
