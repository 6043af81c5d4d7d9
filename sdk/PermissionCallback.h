#pragma once
// The answer of one permission request: three events (confirm, cancel, denied) of
// handlers taking the permission names. Adding and removing handlers is safe from any
// thread: each event's list is replaced as a whole, and a call runs over the list it
// found.

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace sdk {

using PermissionDelegate = std::function<void(const std::vector<std::string>& permissions)>;

class PermissionEvent {
 public:
  // Adds a handler; returns its id for Remove (0 for an empty function, which is not added).
  int Add(PermissionDelegate handler);
  // Removes the handler of that id; false when it is not there.
  bool Remove(int id);
  bool empty() const;
  std::size_t size() const;
  // Calls every handler over a snapshot; false when there was none.
  bool Invoke(const std::vector<std::string>& permissions) const;

 private:
  using List = std::vector<std::pair<int, std::shared_ptr<const PermissionDelegate>>>;
  std::shared_ptr<const List> Snapshot() const;

  mutable std::mutex mutex_;
  std::shared_ptr<const List> list_ = std::make_shared<const List>();
  int next_ = 1;
};

class PermissionCallback {
 public:
  PermissionCallback() = default;
  // The confirm, cancel and denied handlers, in that order (empty ones are skipped).
  PermissionCallback(PermissionDelegate onConfirm, PermissionDelegate onCancel, PermissionDelegate onDenied);

  PermissionEvent eventConfirm;
  PermissionEvent eventCancel;
  PermissionEvent eventDanied;

  // Invoke the matching event; with no handler each logs the error
  // "[Kiln PermissionCallback] OnConfirm , but no instance here" (OnCancel, OnDenied).
  void OnConfirm(const std::vector<std::string>& permissions) const;
  void OnCancel(const std::vector<std::string>& permissions) const;
  void OnDenied(const std::vector<std::string>& permissions) const;
};

}  // namespace sdk
