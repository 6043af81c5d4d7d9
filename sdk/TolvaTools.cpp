#include "sdk/TolvaTools.h"

#include "platform/engine/Log.h"
#include "platform/java/Host.h"
#include "sdk/Statics.h"

namespace sdk {

bool TolvaTools::Initialize() {
  if (_initRan) return _initialized;
  static const int resetId = statics::Add([] {
    _initRan = false;
    _initialized = false;
  });
  static_cast<void>(resetId);
  _initRan = true;
  if (java::Platform::IsAndroid()) {
    _qvTools.Open();
    if (_qvTools.IsOpen()) _WaitProgress.ObtainFromInstance();
  }
  _initialized = _qvTools.IsOpen() && _WaitProgress.initialized();
  if (!_initialized) engine::Debug::Log(kInitializeFailed);
  return _initialized;
}

void TolvaTools::SafeToast(const std::string& msg) { Tools("SafeToast", msg); }
void TolvaTools::SetSDKLanguage(int language) { Tools("SetSDKLanguage", language); }
void TolvaTools::ShowProgress(const std::string& msg) {
  Progress("SetProgressMessage", msg);
  Progress("ShowProgress");
}
void TolvaTools::DismissProgress() { Progress("DismissProgress"); }
bool TolvaTools::CheckNetworkConnection() { return Tools<bool>("CheckNetworkConnection"); }
std::string TolvaTools::GetNetworkType() { return Tools<std::string>("GetNetworkType"); }
void TolvaTools::CopyToClipboard(const std::string& msg, const std::string& toastMsg) {
  CopyToClipboard("Tolva", msg, toastMsg);
}
void TolvaTools::CopyToClipboard(const std::string& label, const std::string& msg, const std::string& toastMsg) {
  Tools("CopyToClipboard", label, msg, toastMsg);
}
std::string TolvaTools::GetDeviceLanguage() { return Tools<std::string>("GetDeviceLanguage"); }
int TolvaTools::GetDeviceLanguageAfterMapping() { return Tools<int>("GetDeviceLanguageAfterMapping"); }
int TolvaTools::GetSDKLanguage() { return Tools<int>("GetSDKLanguage"); }
std::string TolvaTools::GetFacebookAndroidKeyHashes() { return Tools<std::string>("GetFacebookAndroidKeyHashes"); }
void TolvaTools::RestartKiln() { Tools("RestartKiln"); }

std::int64_t TolvaTools::CurrentTimeMillis() { return DateTimeToMillis(std::chrono::system_clock::now()); }

std::int64_t TolvaTools::DateTimeToMillis(std::chrono::system_clock::time_point dateTime) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(dateTime - Jan1st1970).count();
}

}  // namespace sdk
