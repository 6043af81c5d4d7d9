#include "sdk/TolvaSingletonBase.h"

namespace sdk::detail {

engine::GameObject* NewSingletonObject(const char* name) { return engine::GameObject::Create(name); }

void KeepAcrossLoads(engine::Component* c) {
  if (c && c->gameObject()) engine::Object::DontDestroyOnLoad(c->gameObject());
}

}  // namespace sdk::detail
