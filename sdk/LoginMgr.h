#pragma once
// The SDK's Android-side login manager: the object of the static Instance() of
// "com.quvane.tolva.core.LoginMgr", looked up once, on the first use of the class and
// only on Android ("Initialize Failed!!" when it yields nothing). Every operation is
// one instance call on it; without the object the calls answer the default value.
// Outcomes of logins and bindings come back as the core platform's messages.
//
// Passwords, and URLs that carry credentials, are passed as secrets (the call journal
// prints "***"); the getters of the one-click password, login session, pass key and
// access token answer secrets that no line of this class logs.

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "sdk/JavaHandle.h"

namespace sdk {

class LoginMgr {
 public:
  static constexpr const char* kJavaClass = "com.quvane.tolva.core.LoginMgr";

  static std::string GetServiceURL();
  static void SetServiceURL(const std::string& url);
  static void SetDSSDownloadURL(const std::string& url);
  static std::string GetDSSDownloadURL();
  static void SetDSSUploadURL(const std::string& url);
  static void SetImagePersonalUploadURL(const std::string& url);
  static void SetImageMessageUploadURL(const std::string& url);

  static void ClearInfoForLogin();
  static void ClearTolvaInfoForLogin();
  static void LoginByOneClick();
  static void LoginByOneClickV2();
  static void LoginByHashAccountId();
  static bool HasInfoForLogin();
  static void LoginByPlayerIDWithPassword(const std::string& playerid, const std::string& password);

  // The permission list { "public_profile" } and the flag (false when not given).
  static void LoginByFacebook();
  static void LoginByFacebook(bool updateToken);
  static void LoginByFacebook(const std::vector<std::string>& permission, bool updateToken);
  // The publisher's Facebook channel; the token-update flag passed to Java is false.
  static void LoginByQuvaneFacebook();
  static void LoginByQuvaneFacebook(bool updateToken);
  static void LoginByQuvaneFacebook(const std::vector<std::string>& permission, bool updateToken);
  static void BindByFacebook();
  static void BindByFacebook(const std::vector<std::string>& permission, bool replace);
  static void BindByQuvaneFacebook();
  static void BindByQuvaneFacebook(const std::vector<std::string>& permission, bool replace);

  static std::string GetPlayerID();
  static std::string GetDeviceID();
  static std::string GetOneClickPassword();
  // nullopt when the Java side answers null (or cannot be reached).
  static std::optional<std::string> GetLoginSession();
  static std::string GetPassKey();
  static std::string GetAccessToken();
  static bool IsNewAccount();

  static void RequestSetNickname();
  static void CheckRequestSetNickname(const std::string& pid, const std::string& name);
  static bool IsBindAnyPlatform();
  // "GetBindPlatformListString" read as JSON, keys in order; an empty object (and one
  // error line) when the text is null or not JSON.
  static nlohmann::ordered_json GetBindPlatformList();

  static void LoginByGooglePlay();
  static void BindByGooglePlay();
  static void UnBindGooglePlay();
  static void UnBindFacebook();

  // Runs the lookup when it has not run yet; true when the Java object is present.
  static bool Initialize();
  static bool initialized() { return _initialized; }

  static inline const std::vector<std::string> kDefaultPermission = {"public_profile"};

 private:
  template <class R = void, class... A>
  static R Call(const std::string& method, A&&... args) {
    Initialize();
    return _tolvaLoginMgr.Call<R>(method, std::forward<A>(args)...);
  }

  static inline bool _initRan = false;
  static inline bool _initialized = false;
  static inline JavaObjectHandle _tolvaLoginMgr{kJavaClass};
};

}  // namespace sdk
