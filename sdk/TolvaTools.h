#pragma once
// Static wrappers of the SDK's Java tools: "com.quvane.tolva.core.common.utils.QvTools"
// (static methods) and the wait panel, the object of the static Instance() of
// "com.quvane.tolva.core.common.utils.WaitProgress". Both are looked up once, on the
// first use of the class, and only on Android; when either is missing the class logs
// "Initialize Failed!!" and the wrappers that need it answer the default value.

#include <chrono>
#include <cstdint>
#include <string>
#include <utility>

#include "sdk/JavaHandle.h"

namespace sdk {

class TolvaTools {
 public:
  static constexpr const char* kQvToolsClass = "com.quvane.tolva.core.common.utils.QvTools";
  static constexpr const char* kWaitProgressClass = "com.quvane.tolva.core.common.utils.WaitProgress";
  static constexpr std::chrono::system_clock::time_point Jan1st1970{};

  static void SafeToast(const std::string& msg);
  static void SetSDKLanguage(int language);
  static void ShowProgress(const std::string& msg);
  static void DismissProgress();
  static bool CheckNetworkConnection();
  static std::string GetNetworkType();
  static void CopyToClipboard(const std::string& msg, const std::string& toastMsg);
  static void CopyToClipboard(const std::string& label, const std::string& msg, const std::string& toastMsg);
  static std::string GetDeviceLanguage();
  static int GetDeviceLanguageAfterMapping();
  static int GetSDKLanguage();
  static std::string GetFacebookAndroidKeyHashes();
  static void RestartKiln();

  // Milliseconds since Jan1st1970 (UTC), the fraction cut off.
  static std::int64_t CurrentTimeMillis();
  static std::int64_t DateTimeToMillis(std::chrono::system_clock::time_point dateTime);

  // Runs the lookup when it has not run yet; true when both handles are present.
  static bool Initialize();
  static bool initialized() { return _initialized; }

 private:
  template <class R = void, class... A>
  static R Tools(const std::string& method, A&&... args) {
    Initialize();
    if (!_qvTools.IsOpen()) return detail::DefaultResult<R>();
    return _qvTools.Call<R>(method, std::forward<A>(args)...);
  }
  template <class R = void, class... A>
  static R Progress(const std::string& method, A&&... args) {
    Initialize();
    return _WaitProgress.Call<R>(method, std::forward<A>(args)...);
  }

  static inline bool _initRan = false;
  static inline bool _initialized = false;
  static inline JavaStatics _qvTools{kQvToolsClass};
  static inline JavaObjectHandle _WaitProgress{kWaitProgressClass};
};

}  // namespace sdk
