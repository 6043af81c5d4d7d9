#include "sdk/PermissionManager.h"

#include "platform/engine/Log.h"
#include "sdk/Statics.h"

namespace sdk {

PermissionManager::PermissionManager() {
  static const int resetId = statics::Add([] {
    _callback.reset();
    _initialized = false;
  });
  static_cast<void>(resetId);
  Code(PERMISSION_MSG_ONCANCEL, [this](const MessageArgs& a) { PermissionProcessOnCancel(a.values()); });
  Code(PERMISSION_MSG_ONCONFIRM, [this](const MessageArgs& a) { PermissionProcessOnConfirm(a.values()); });
  Code(PERMISSION_MSG_USRDENIED, [this](const MessageArgs& a) { PermissionProcessOnDenied(a.values()); });
  _initialized = _permissionManager.ObtainFromInstance();
}

void PermissionManager::Store(std::shared_ptr<PermissionCallback> callback) {
  _callback = callback ? std::move(callback) : std::make_shared<PermissionCallback>();
}

void PermissionManager::RequestPermission(const std::string& permission, std::shared_ptr<PermissionCallback> callback) {
  if (!_initialized) return;
  Store(std::move(callback));
  engine::Debug::Log("RequestPermission call java api");
  _permissionManager.Call("RequestPermission", permission);
}

void PermissionManager::RequestPermissions(const std::vector<std::string>& permissions,
                                           std::shared_ptr<PermissionCallback> callback) {
  if (!_initialized) return;
  Store(std::move(callback));
  _permissionManager.Call("RequestPermissions", permissions);
}

bool PermissionManager::CheckPermission(const std::string& permission) {
  return _permissionManager.Call<bool>("CheckPermission", permission);
}

void PermissionManager::OpenPermissionSetting() { _permissionManager.Call("OpenPermissionSetting"); }

void PermissionManager::PermissionProcessOnCancel(const std::vector<std::string>& permissions) {
  if (auto cb = _callback) cb->OnCancel(permissions);
}

void PermissionManager::PermissionProcessOnConfirm(const std::vector<std::string>& permissions) {
  if (auto cb = _callback) cb->OnConfirm(permissions);
}

void PermissionManager::PermissionProcessOnDenied(const std::vector<std::string>& permissions) {
  if (auto cb = _callback) cb->OnDenied(permissions);
}

}  // namespace sdk
