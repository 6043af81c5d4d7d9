#include "platform/engine/Messages.h"

#include <mutex>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace engine {

namespace {
struct Queue {
  std::mutex mutex;
  MainThread::Pending pending;
};
Queue& queue() {
  static Queue q;
  return q;
}
}  // namespace

void SendMessage(std::string objectName, std::string method, std::string text) {
  auto& q = queue();
  std::lock_guard lock(q.mutex);
  q.pending.messages.push_back({std::move(objectName), std::move(method), std::move(text)});
}

namespace MainThread {

void Post(std::function<void()> fn) {
  auto& q = queue();
  std::lock_guard lock(q.mutex);
  q.pending.callbacks.push_back(std::move(fn));
}

Pending TakePending() {
  auto& q = queue();
  std::lock_guard lock(q.mutex);
  Pending out = std::move(q.pending);
  q.pending = {};
  return out;
}

void Deliver(const ObjectMessage& m) {
  GameObject* go = GameObject::Find(m.objectName);
  if (!go) {
    Debug::LogWarning("SendMessage: object " + m.objectName + " not found!");
    return;
  }
  go->SendMessage(m.method, m.text);
}

void Clear() { (void)TakePending(); }

}  // namespace MainThread

}  // namespace engine
