#include "platform/engine/Component.h"

#include "platform/engine/GameObject.h"

namespace engine {

bool ClassInfo::Is(std::string_view typeName) const {
  for (const ClassInfo* c = this; c; c = c->base)
    if (typeName == c->name) return true;
  return false;
}

const ClassInfo::Method* ClassInfo::FindMethod(std::string_view methodName) const {
  std::string key(methodName);
  for (const ClassInfo* c = this; c; c = c->base) {
    auto it = c->methods.find(key);
    if (it != c->methods.end()) return &it->second;
  }
  return nullptr;
}

const ClassInfo::Message* ClassInfo::FindMessage(std::string_view methodName) const {
  std::string key(methodName);
  for (const ClassInfo* c = this; c; c = c->base) {
    auto it = c->messages.find(key);
    if (it != c->messages.end()) return &it->second;
  }
  return nullptr;
}

ClassInfo& Component::StaticClassInfo() {
  static ClassInfo info{"Component", nullptr, {}, {}, ~0u};
  return info;
}

Component::Component() = default;
Component::~Component() = default;

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

void Component::set_name(std::string name) {
  if (gameObject_)
    gameObject_->set_name(std::move(name));
  else
    Object::set_name(std::move(name));
}

const std::string& Component::tag() const {
  static const std::string untagged = "Untagged";
  return gameObject_ ? gameObject_->tag() : untagged;
}

bool Component::CompareTag(std::string_view tag) const { return this->tag() == tag; }

void Behaviour::set_enabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (gameObject() && !IsDestroyed() && !detail::Building()) detail::SyncComponent(this);
}

bool Behaviour::isActiveAndEnabled() const {
  return enabled_ && !IsDestroyed() && gameObject() && gameObject()->activeInHierarchy();
}

MonoBehaviour::MonoBehaviour() = default;
MonoBehaviour::~MonoBehaviour() = default;

bool MonoBehaviour::CallMethod(std::string_view methodName) {
  if (auto* m = classInfo().FindMethod(methodName)) {
    (*m)(this);
    return true;
  }
  return false;
}

bool MonoBehaviour::CallMessage(std::string_view methodName, const std::string& text) {
  if (auto* m = classInfo().FindMessage(methodName)) {
    (*m)(this, text);
    return true;
  }
  return CallMethod(methodName);
}

}  // namespace engine
