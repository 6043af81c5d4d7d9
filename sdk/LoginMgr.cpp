#include "sdk/LoginMgr.h"

#include "platform/core/Json.h"
#include "platform/engine/Log.h"
#include "platform/java/Host.h"
#include "platform/java/Value.h"
#include "sdk/Statics.h"
#include "sdk/TolvaFunction.h"

namespace sdk {

namespace {
// A URL argument: secret when it carries credentials.
java::Value UrlArg(const std::string& url) {
  java::Value v(url);
  return TolvaFunction::RedactUrl(url) == url ? v : java::Value::Secret(std::move(v));
}
}  // namespace

bool LoginMgr::Initialize() {
  if (_initRan) return _initialized;
  static const int resetId = statics::Add([] {
    _initRan = false;
    _initialized = false;
  });
  static_cast<void>(resetId);
  _initRan = true;
  if (java::Platform::IsAndroid() && !_initialized) _initialized = _tolvaLoginMgr.ObtainFromInstance();
  return _initialized;
}

std::string LoginMgr::GetServiceURL() { return Call<std::string>("GetServiceURL"); }
void LoginMgr::SetServiceURL(const std::string& url) { Call("SetServiceURL", UrlArg(url)); }
void LoginMgr::SetDSSDownloadURL(const std::string& url) { Call("SetDSSDownloadURL", UrlArg(url)); }
std::string LoginMgr::GetDSSDownloadURL() { return Call<std::string>("GetDSSDownloadURL"); }
void LoginMgr::SetDSSUploadURL(const std::string& url) { Call("SetDSSUploadURL", UrlArg(url)); }
void LoginMgr::SetImagePersonalUploadURL(const std::string& url) { Call("SetImagePersonalUploadURL", UrlArg(url)); }
void LoginMgr::SetImageMessageUploadURL(const std::string& url) { Call("SetImageMessageUploadURL", UrlArg(url)); }

void LoginMgr::ClearInfoForLogin() { Call("ClearInfoForLogin"); }
void LoginMgr::ClearTolvaInfoForLogin() { Call("ClearTolvaInfoForLogin"); }
void LoginMgr::LoginByOneClick() { Call("LoginByOneClick"); }
void LoginMgr::LoginByOneClickV2() { Call("LoginByOneClickV2"); }
void LoginMgr::LoginByHashAccountId() { Call("LoginByHashAccountId"); }
bool LoginMgr::HasInfoForLogin() { return Call<bool>("HasInfoForLogin"); }
void LoginMgr::LoginByPlayerIDWithPassword(const std::string& playerid, const std::string& password) {
  Call("LoginByPlayerIDWithPassword", playerid, java::Value::Secret(password));
}

void LoginMgr::LoginByFacebook() { LoginByFacebook(kDefaultPermission, false); }
void LoginMgr::LoginByFacebook(bool updateToken) { LoginByFacebook(kDefaultPermission, updateToken); }
void LoginMgr::LoginByFacebook(const std::vector<std::string>& permission, bool updateToken) {
  Call("LoginByFacebook", permission, updateToken);
}
void LoginMgr::LoginByQuvaneFacebook() { LoginByQuvaneFacebook(kDefaultPermission, false); }
void LoginMgr::LoginByQuvaneFacebook(bool /*updateToken*/) { LoginByQuvaneFacebook(kDefaultPermission, false); }
void LoginMgr::LoginByQuvaneFacebook(const std::vector<std::string>& permission, bool /*updateToken*/) {
  Call("LoginByQuvaneFacebook", permission, false);
}
void LoginMgr::BindByFacebook() { Call("BindByFacebook"); }
void LoginMgr::BindByFacebook(const std::vector<std::string>& permission, bool replace) {
  Call("BindByFacebook", permission, replace);
}
void LoginMgr::BindByQuvaneFacebook() { Call("BindByQuvaneFacebook"); }
void LoginMgr::BindByQuvaneFacebook(const std::vector<std::string>& permission, bool replace) {
  Call("BindByQuvaneFacebook", permission, replace);
}

std::string LoginMgr::GetPlayerID() { return Call<std::string>("GetPlayerID"); }
std::string LoginMgr::GetDeviceID() { return Call<std::string>("GetDeviceID"); }
std::string LoginMgr::GetOneClickPassword() { return Call<std::string>("GetOneClickPassword"); }
std::optional<std::string> LoginMgr::GetLoginSession() {
  java::Value v = Call<java::Value>("GetLoginSession");
  if (v.kind() != java::Kind::String) return std::nullopt;
  return v.AsString();
}
std::string LoginMgr::GetPassKey() { return Call<std::string>("GetPassKey"); }
std::string LoginMgr::GetAccessToken() { return Call<std::string>("GetAccessToken"); }
bool LoginMgr::IsNewAccount() { return Call<bool>("IsNewAccount"); }

void LoginMgr::RequestSetNickname() { Call("RequestSetNickname"); }
void LoginMgr::CheckRequestSetNickname(const std::string& pid, const std::string& name) {
  Call("CheckRequestSetNickname", pid, name);
}
bool LoginMgr::IsBindAnyPlatform() { return Call<bool>("IsBindAnyPlatform"); }

nlohmann::ordered_json LoginMgr::GetBindPlatformList() {
  java::Value v = Call<java::Value>("GetBindPlatformListString");
  if (v.kind() != java::Kind::String) {
    if (initialized()) engine::Debug::LogError("GetBindPlatformList: the bound-platform list is null");
    return nlohmann::ordered_json::object();
  }
  nlohmann::ordered_json list;
  if (!core::ParseJson(v.AsString(), list)) {
    engine::Debug::LogError("GetBindPlatformList: the bound-platform list is not JSON");
    return nlohmann::ordered_json::object();
  }
  return list;
}

void LoginMgr::LoginByGooglePlay() { Call("LoginByGooglePlay"); }
void LoginMgr::BindByGooglePlay() { Call("BindByGooglePlay"); }
void LoginMgr::UnBindGooglePlay() { Call("UnBindGooglePlay"); }
void LoginMgr::UnBindFacebook() { Call("UnBindFacebook"); }

}  // namespace sdk
