#include "host/ShareManager.h"

namespace host {

ShareManager& ShareManager::Instance() {
  // Never destroyed: scripts keep references to it.
  static ShareManager* instance = new ShareManager;
  return *instance;
}

void ShareManager::ResetStatics() { Instance().callbackFun = lua::Function(); }

}  // namespace host
