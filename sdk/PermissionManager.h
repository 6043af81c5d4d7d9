#pragma once
// The SDK's Android runtime-permission bridge (agent "0"). A request stores its
// callback (replacing the one before; the stored callback also hears later answers)
// and asks the Java permission manager; the answers come back as codes "0" cancel,
// "1" confirm and "2" denied with the permission names as arguments. Outside Android
// the Java object cannot be obtained ("Initialize Failed!!") and the requests change
// nothing.

#include <memory>
#include <string>
#include <vector>

#include "sdk/JavaHandle.h"
#include "sdk/PermissionCallback.h"
#include "sdk/PlatformTable.h"

namespace sdk {

class PermissionManager : public PlatformSingleton<PermissionManager> {
 public:
  static constexpr const char* PERMISSION_MSG_ONCANCEL = "0";
  static constexpr const char* PERMISSION_MSG_ONCONFIRM = "1";
  static constexpr const char* PERMISSION_MSG_USRDENIED = "2";
  static constexpr const char* kJavaClass = "com.quvane.tolva.core.common.PermissionManager";

  PermissionManager();

  // A null callback becomes one without handlers.
  void RequestPermission(const std::string& permission, std::shared_ptr<PermissionCallback> callback);
  void RequestPermissions(const std::vector<std::string>& permissions, std::shared_ptr<PermissionCallback> callback);
  bool CheckPermission(const std::string& permission);
  void OpenPermissionSetting();

  void PermissionProcessOnCancel(const std::vector<std::string>& permissions);
  void PermissionProcessOnConfirm(const std::vector<std::string>& permissions);
  void PermissionProcessOnDenied(const std::vector<std::string>& permissions);

  static bool initialized() { return _initialized; }
  static const std::shared_ptr<PermissionCallback>& callback() { return _callback; }

 private:
  static void Store(std::shared_ptr<PermissionCallback> callback);

  static inline std::shared_ptr<PermissionCallback> _callback;
  static inline JavaObjectHandle _permissionManager{kJavaClass};
  static inline bool _initialized = false;
};

}  // namespace sdk
