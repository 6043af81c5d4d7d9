#include "sdk/PermissionCallback.h"

#include <algorithm>

#include "platform/engine/Log.h"

namespace sdk {

// --- PermissionEvent ---

int PermissionEvent::Add(PermissionDelegate handler) {
  if (!handler) return 0;
  auto fn = std::make_shared<const PermissionDelegate>(std::move(handler));
  std::lock_guard lock(mutex_);
  auto next = std::make_shared<List>(*list_);
  const int id = next_++;
  next->emplace_back(id, std::move(fn));
  list_ = std::move(next);
  return id;
}

bool PermissionEvent::Remove(int id) {
  std::lock_guard lock(mutex_);
  auto it = std::find_if(list_->begin(), list_->end(), [id](const auto& e) { return e.first == id; });
  if (it == list_->end()) return false;
  auto next = std::make_shared<List>(*list_);
  next->erase(next->begin() + (it - list_->begin()));
  list_ = std::move(next);
  return true;
}

std::shared_ptr<const PermissionEvent::List> PermissionEvent::Snapshot() const {
  std::lock_guard lock(mutex_);
  return list_;
}

bool PermissionEvent::empty() const { return Snapshot()->empty(); }
std::size_t PermissionEvent::size() const { return Snapshot()->size(); }

bool PermissionEvent::Invoke(const std::vector<std::string>& permissions) const {
  auto list = Snapshot();
  for (const auto& [id, fn] : *list) (*fn)(permissions);
  return !list->empty();
}

// --- PermissionCallback ---

PermissionCallback::PermissionCallback(PermissionDelegate onConfirm, PermissionDelegate onCancel,
                                       PermissionDelegate onDenied) {
  eventConfirm.Add(std::move(onConfirm));
  eventCancel.Add(std::move(onCancel));
  eventDanied.Add(std::move(onDenied));
}

namespace {
void NoInstance(const char* outcome) {
  engine::Debug::LogError(std::string("[Kiln PermissionCallback] ") + outcome + " , but no instance here");
}
}  // namespace

void PermissionCallback::OnConfirm(const std::vector<std::string>& permissions) const {
  if (!eventConfirm.Invoke(permissions)) NoInstance("OnConfirm");
}

void PermissionCallback::OnCancel(const std::vector<std::string>& permissions) const {
  if (!eventCancel.Invoke(permissions)) NoInstance("OnCancel");
}

void PermissionCallback::OnDenied(const std::vector<std::string>& permissions) const {
  if (!eventDanied.Invoke(permissions)) NoInstance("OnDenied");
}

}  // namespace sdk
