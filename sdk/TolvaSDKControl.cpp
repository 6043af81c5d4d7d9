#include "sdk/TolvaSDKControl.h"

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <utility>

#include "host/CallLuaFunc.h"
#include "host/Z5CallSelfAndroid.h"
#include "platform/core/Files.h"
#include "platform/core/Format.h"
#include "platform/engine/Log.h"
#include "platform/lua/Lua.h"
#include "platform/lua/Stack.h"
#include "sdk/GooglePlatform.h"
#include "sdk/IOSPlatform.h"
#include "sdk/OneStorePlatform.h"
#include "sdk/PhoneDelegates.h"
#include "sdk/QVTSDKMessageListener.h"
#include "sdk/QuvanePlatform.h"
#include "sdk/SocialDelegates.h"
#include "sdk/Statics.h"
#include "sdk/TolvaFunction.h"
#include "sdk/TolvaPlatform.h"
#include "sdk/TolvaTools.h"

namespace sdk {

namespace {

struct FacadeState {
  int packageType = 0;
  bool debugStatus = false;
  bool registered = false;
};

FacadeState& state() {
  static FacadeState s;
  static const int resetId = statics::Add([] { s = FacadeState{}; });
  static_cast<void>(resetId);
  return s;
}

std::function<std::string()>& localeSource() {
  static std::function<std::string()> source;
  return source;
}

std::string EnvironmentLocale() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(name);
    if (v && *v) return v;
  }
  return {};
}

// The argument array as one script value: a table of its texts, nil when absent. The
// table is made in the state of the registered dispatcher; without one the event is
// dropped anyway.
lua::Value ScriptArray(const MessageArgs& args) {
  if (!args.present()) return {};
  const lua::Function& fn = host::CallLuaFunc::onCommonCallBack();
  if (!fn.IsCallable()) return {};
  lua_State* L = fn.block()->Live();
  if (!L || !lua_checkstack(L, 2)) return {};
  lua::Stack<std::vector<std::string>>::Push(L, args.values());
  lua::Value table = lua::Value::FromStack(L, -1);
  lua_pop(L, 1);
  return table;
}

void Raise(std::vector<lua::Value> values) { host::CallLuaFunc::Call(values); }
void Raise(const char* event) { Raise(std::vector<lua::Value>{lua::Value(event)}); }
// The event with the argument array as one value.
void RaiseArray(const char* event, const MessageArgs& args) {
  Raise(std::vector<lua::Value>{lua::Value(event), ScriptArray(args)});
}

// The store of the package type: Google for 2, ONE store for 3, none otherwise.
enum class Store { None, Google, OneStore };
Store Selected() {
  switch (state().packageType) {
    case TolvaSDKControl::PACKAGE_GOOGLE:
      return Store::Google;
    case TolvaSDKControl::PACKAGE_ONESTORE:
      return Store::OneStore;
    default:
      return Store::None;
  }
}

}  // namespace

// --- Start-up and subscription ---

void TolvaSDKControl::Start() {
  QVTSDKMessageListener::Touch();
  RegistCallbacks();
}

bool TolvaSDKControl::IsRegistered() { return state().registered; }

bool TolvaSDKControl::RegistCallbacks() {
  if (state().registered) return false;
  state().registered = true;
  using T = TolvaPlatform;
  using F = FacebookResults;
  using P = TelephoneVerifyResults;
  using G = GooglePlatform;
  using O = OneStorePlatform;
  // Plain function pointers: nothing here can outlive what it points to.
  T::doMsgProcessDelegateSuccess += &doMsgProcessDelegateSuccess;
  T::doMsgProcessDelegateError += &doMsgProcessDelegateError;
  T::doMsgProcessDelegateNetError += &doMsgProcessDelegateNetError;
  T::doMsgProcessDelegatePasswordHadBeenModified += &doMsgProcessDelegatePasswordHadBeenModified;
  T::doMsgProcessDelegateBindSuccess += &doMsgProcessDelegateBindSuccess;
  F::doMsgProcessCallbackOnSuccess += &FacebookCallbackOnSuccess;
  F::doMsgProcessCallbackOnCancel += &FacebookCallbackOnCancel;
  F::doMsgProcessCallbackOnError += &FacebookCallbackOnError;
  P::doEventHasBinded += &doEventHasBinded;
  P::doEventBindSucceeded += &doEventBindSucceeded;
  P::doEventBindFailed += &doEventBindFailed;
  P::doEventVerifyCodeTimeout += &doEventVerifyCodeTimeout;
  P::doEventBindFailLock += &doEventBindFailLock;
  T::doMsgProcessDelegateClearUserInfo += &doMsgProcessClearUserInfo;
  G::doEventInitSucceeded += &doEventInitSucceeded;
  G::doEventInitFailed += &doEventInitFailed;
  G::doEventMissGoogleAccount += &doEventMissGoogleAccount;
  G::doEventRSAKeyNotMatch += &doEventRSAKeyNotMatch;
  O::doEventInitSucceeded += &doEventInitSucceeded_ons;
  O::doEventInitFailed += &doEventInitFailed_ons;
  G::doEventPurchaseSucceeded += &doEventPurchaseSucceeded;
  G::doEventUserCanceled += &doEventUserCanceled;
  G::doEventPurchaseFailed += &doEventPurchaseFailed;
  G::doEventRequestGold += &doEventRequestGold;
  G::doEventVerifyFail += &doEventVerifyFail;
  O::doEventUserCanceled += &doEventUserCanceled_ons;
  O::doEventPurchaseFailed += &doEventPurchaseFailed_ons;
  O::doEventRequestGold += &doEventRequestGold_ons;
  O::doEventVerifyFail += &doEventVerifyFail_ons;
  return true;
}

// --- Debug line ---

void TolvaSDKControl::DebugLog(std::string_view func, std::string_view mess) {
  if (!state().debugStatus) return;
  engine::Debug::Log(core::Format(kDebugLine, func, LogExcerpt(mess, kDebugDetailBytes)));
}

std::string TolvaSDKControl::Detail(const MessageArgs& args, bool secret) {
  if (!args.present()) return "null";
  if (secret) return core::Format("{0} values", args.size());
  return args.Join(",");
}

namespace {
// The debug line of an operation without arguments.
void Trace(std::string_view func) { TolvaSDKControl::DebugLog(func, "null"); }
// The debug line of a relay with an argument array; the array is only read when the
// switch is on.
void Trace(std::string_view func, const MessageArgs& args, bool secret = false) {
  if (TolvaSDKControl::GetDebugStatus()) TolvaSDKControl::DebugLog(func, TolvaSDKControl::Detail(args, secret));
}
}  // namespace

// --- Set-up ---

void TolvaSDKControl::InitTolvaSdk(int _type, int _language) {
  state().packageType = _type;
  TolvaTools::SetSDKLanguage(_language);
}

int TolvaSDKControl::GetPackageType() { return state().packageType; }

void TolvaSDKControl::SetSystemLocaleSource(std::function<std::string()> source) {
  localeSource() = std::move(source);
}

int TolvaSDKControl::LanguageOfLocale(std::string_view locale) {
  // "ll[_RR][.codeset][@modifier]", also "ll-RR" and "zh-Hant".
  std::string_view base = locale.substr(0, locale.find_first_of(".@"));
  std::string_view lang = base.substr(0, base.find_first_of("_-"));
  std::string_view rest = lang.size() < base.size() ? base.substr(lang.size() + 1) : std::string_view();
  struct Entry {
    const char* code;
    int value;
  };
  // The engine's values, by ISO 639-1 code.
  static constexpr Entry kLanguages[] = {
      {"af", 0},  {"ar", 1},  {"eu", 2},  {"be", 3},  {"bg", 4},  {"ca", 5},  {"cs", 7},  {"da", 8},
      {"nl", 9},  {"en", 10}, {"et", 11}, {"fo", 12}, {"fi", 13}, {"fr", 14}, {"de", 15}, {"el", 16},
      {"he", 17}, {"hu", 18}, {"is", 19}, {"id", 20}, {"it", 21}, {"ja", 22}, {"ko", 23}, {"lv", 24},
      {"lt", 25}, {"nb", 26}, {"no", 26}, {"pl", 27}, {"pt", 28}, {"ro", 29}, {"ru", 30}, {"hr", 31},
      {"sr", 31}, {"sk", 32}, {"sl", 33}, {"es", 34}, {"sv", 35}, {"th", 36}, {"tr", 37}, {"uk", 38},
      {"vi", 39},
  };
  if (lang == "zh") {
    // Traditional for Taiwan, Hong Kong, Macau and the Hant script; Simplified otherwise.
    if (rest.starts_with("TW") || rest.starts_with("HK") || rest.starts_with("MO") || rest.starts_with("Hant"))
      return 41;
    return kLanguageChineseSimplified;
  }
  for (const Entry& e : kLanguages)
    if (lang == e.code) return e.value;
  return kLanguageUnknown;
}

int TolvaSDKControl::GetNowSystemLanguageCode() {
  return LanguageOfLocale(localeSource() ? localeSource()() : EnvironmentLocale());
}

void TolvaSDKControl::SetDebugStatus(bool var) { state().debugStatus = var; }
bool TolvaSDKControl::GetDebugStatus() { return state().debugStatus; }

// --- Account ---

void TolvaSDKControl::OpenLoginAccountPanel() {
  Trace("OpenLoginAccountPanel");
  TolvaFunction::OpenLoginAccountPanel();
}

void TolvaSDKControl::TryFastLogin() {
  Trace("TryFastLogin");
  if (TolvaFunction::HasInfoForLogin())
    TolvaFunction::LoginByHashAccountId();
  else
    TolvaFunction::OpenLoginAccountPanel();
}

void TolvaSDKControl::OpenUserCenterPanel() {
  Trace("OpenUserCenterPanel");
  TolvaFunction::OpenUserCenterPanel();
}

void TolvaSDKControl::LoginByOneClickV2() {
  Trace("LoginByOneClickV2");
  TolvaFunction::LoginByOneClickV2();
}

void TolvaSDKControl::LoginByHashAccountId() {
  Trace("LoginByHashAccountId");
  TolvaFunction::LoginByHashAccountId();
}

void TolvaSDKControl::ClearInfoForLogin() {
  Trace("ClearInfoForLogin");
  TolvaFunction::ClearInfoForLogin();
}

std::string TolvaSDKControl::GetPlayerId() {
  Trace("GetPlayerId");
  return TolvaFunction::GetPlayerId();
}

void TolvaSDKControl::GetPassword() { Trace("GetPassword"); }

bool TolvaSDKControl::GetLoginState() {
  Trace("GetLoginState");
  std::optional<std::string> session = TolvaFunction::GetLoginSession();
  return session.has_value() && session->empty();
}

void TolvaSDKControl::SetServiceUrl(const std::string& url) {
  DebugLog("SetServiceUrl", TolvaFunction::RedactUrl(url));
  TolvaFunction::SetServiceUrl(url);
}

// --- Facebook ---

bool TolvaSDKControl::IsBindFacebook() {
  Trace("IsBindFacebook");
  const auto& fb = facebookRequests();
  return fb.isBindFacebook ? fb.isBindFacebook() : false;
}

void TolvaSDKControl::BindByFacebook() {
  Trace("BindByFacebook");
  TolvaFunction::BindByFacebook();
}

void TolvaSDKControl::SetGameFacebookAppId(const std::string& addid) {
  DebugLog("SetGameFacebookAppId", addid);
  if (const auto& fn = facebookRequests().setGameFacebookAppId) fn(addid);
}

void TolvaSDKControl::SetGameFacebookAppName(const std::string& appname) {
  DebugLog("SetGameFacebookAppName", appname);
  if (const auto& fn = facebookRequests().setGameFacebookAppName) fn(appname);
}

void TolvaSDKControl::FacebookSharePhoto(const std::string& photoPath) {
  DebugLog("FacebookSharePhoto", photoPath);
  // A regular file only, opened without waiting on a FIFO, and no bigger than a photo.
  std::string bytes;
  if (std::error_code ec = core::files::ReadFile(photoPath, kMaxSharedPhotoBytes, bytes)) {
    const std::string shown = core::files::NamesFile(photoPath) ? photoPath : "a path holding a NUL byte";
    throw std::runtime_error("FacebookSharePhoto: cannot read " + shown +
                             (ec == std::errc::file_too_large ? " (larger than a photo may be)" : ""));
  }
  if (const auto& fn = facebookRequests().sharePhoto) fn(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

// --- Stores ---

void TolvaSDKControl::InitPaySdk(const std::string& RSAKey) {
  DebugLog("InitPaySdk", RSAKey);
  switch (Selected()) {
    case Store::Google:
      GooglePlatform::Instance().InitGoogleIAB(RSAKey);
      break;
    case Store::OneStore:
      OneStorePlatform::Instance().InitOneStoreIAP(RSAKey);
      break;
    case Store::None:
      break;
  }
}

void TolvaSDKControl::DoPurchase(const std::string& designID, const std::string& serverID,
                                 const std::string& characterID, const std::string& characterName,
                                 const std::string& extraInformation) {
  if (GetDebugStatus())
    DebugLog("DoPurchase",
             MessageArgs{designID, serverID, characterID, characterName, extraInformation}.Join(","));
  switch (Selected()) {
    case Store::Google:
      GooglePlatform::Instance().DoPurchase(designID, serverID, characterID, characterName, extraInformation);
      break;
    case Store::OneStore:
      OneStorePlatform::Instance().DoPurchase(designID, serverID, characterID, characterName, extraInformation);
      break;
    case Store::None:
      break;
  }
}

void TolvaSDKControl::RequestQVOrderList(const std::string& serverID, const std::string& characterID,
                                         const std::string& characterName) {
  if (GetDebugStatus()) DebugLog("RequestQVOrderList", core::Format("{0},{1},{2}", serverID, characterID, characterName));
  switch (Selected()) {
    case Store::Google:
      GooglePlatform::Instance().RequestQVOrderList(serverID, characterID, characterName);
      break;
    case Store::OneStore:
      OneStorePlatform::Instance().RequestQVOrderList(serverID, characterID, characterName);
      break;
    case Store::None:
      break;
  }
}

std::string TolvaSDKControl::GetSkuPriceByKiln(const std::string& sku) {
  DebugLog("GetSkuPriceByKiln", sku);
  return GooglePlatform::Instance().GetSkuPrice(sku);
}

std::string TolvaSDKControl::GetSkuCurrencyByKiln(const std::string& sku) {
  DebugLog("GetSkuCurrencyByKiln", sku);
  return GooglePlatform::Instance().GetSkuCurrency(sku);
}

std::string TolvaSDKControl::GetSkuFormatPriceByKiln(const std::string& sku) {
  DebugLog("GetSkuFormatPriceByKiln", sku);
  return GooglePlatform::Instance().GetSkuFormatPrice(sku);
}

void TolvaSDKControl::RecheckProductListByKiln() {
  DebugLog("RecheckProductListByKiln", "");
  GooglePlatform::Instance().RecheckProductList();
}

std::string TolvaSDKControl::GetProductPriceByKiln(const std::string& productID) {
  DebugLog("GetProductPriceByKiln", productID);
  return IOSPlatform::Instance().GetProductPrice(productID);
}

std::string TolvaSDKControl::GetProductFormatPriceByKiln(const std::string& productID) {
  DebugLog("GetProductFormatPriceByKiln", productID);
  return IOSPlatform::Instance().GetProductFormatPrice(productID);
}

std::string TolvaSDKControl::GetProductCurrencyByKiln(const std::string& productID) {
  DebugLog("GetProductCurrencyByKiln", productID);
  return IOSPlatform::Instance().GetProductCurrency(productID);
}

// --- Web pages ---

void TolvaSDKControl::StartQVWeb(const std::vector<std::string>& param) {
  if (GetDebugStatus()) DebugLog("StartQVWeb", MessageArgs(param).Join(","));
  if (param.size() < 6) return;
  QuvanePlatform::StartQVWeb(param[0], param[1], param[2], param[3], param[4], param[5]);
}

// --- Phone ---

void TolvaSDKControl::StartBindPhone(const std::string& phoneNum) {
  // The number only masked.
  if (GetDebugStatus()) DebugLog("StartBindPhone", MaskedTelephoneNumber(phoneNum));
  const TelephoneVerifyRequests& phone = telephoneVerifyRequests();
  if (!phone.present()) {
    engine::Debug::LogWarning("StartBindPhone: the phone platform is not available");
    return;
  }
  if (phone.checkTelephoneNumberFormat(phoneNum))
    phone.startTelephoneBind(phoneNum);
  else
    Raise("formatError");
}

void TolvaSDKControl::DoTelephoneBind(const std::string& verifyCode) {
  Trace("DoTelephoneBind");
  if (const auto& fn = telephoneVerifyRequests().doTelephoneBind) fn(verifyCode);
}

bool TolvaSDKControl::CheckPhoneIsBind() {
  const auto& isBind = telephoneVerifyRequests().isBind;
  const bool bound = isBind ? isBind() : false;
  DebugLog("CheckPhoneIsBind", bound ? "True" : "False");
  return bound;
}

bool TolvaSDKControl::CheckReadWritePermissionStatus() {
  Trace("CheckReadWritePermissionStatus");
  const std::int64_t write = host::Z5CallSelfAndroid::CheckPermission(kWritePermission);
  const std::int64_t read = host::Z5CallSelfAndroid::CheckPermission(kReadPermission);
  return write + read == 0;
}

// --- Relays ---

void TolvaSDKControl::doMsgProcessDelegateSuccess(const MessageArgs& args) {
  // The message may carry the login session; the relay adds the password.
  Trace("doMsgProcessDelegateSuccess", args, true);
  const std::string* first = args.At(0);
  if (!first) return;
  Raise({lua::Value("onTolvaSDKLoginSuccess"), lua::Value(*first), lua::Value(TolvaFunction::GetPlayerId()),
         lua::Value(TolvaFunction::GetPassword())});
  if (TolvaFunction::IsNewAccount()) Raise("onTolvaRegistSuccess");
}

void TolvaSDKControl::doMsgProcessDelegateError(const MessageArgs& args) {
  Trace("doMsgProcessDelegateError", args);
  const std::string* first = args.At(0);
  if (!first) return;
  Raise({lua::Value("onTolvaSDKLoginError"), lua::Value(*first)});
}

void TolvaSDKControl::doMsgProcessDelegateNetError(const MessageArgs& args) {
  Trace("doMsgProcessDelegateNetError", args);
  RaiseArray("onTolvaSDKLoginNetError", args);
}

void TolvaSDKControl::doMsgProcessDelegatePasswordHadBeenModified(const MessageArgs& args) {
  Trace("doMsgProcessDelegatePasswordHadBeenModified", args, true);
  TolvaFunction::ClearInfoForLogin();
  RaiseArray("onTolvaSDKPasswordHadBeenModified", args);
}

void TolvaSDKControl::doMsgProcessDelegateBindSuccess(const MessageArgs& args) {
  Trace("doMsgProcessDelegateBindSuccess", args, true);
  RaiseArray("onTolvaSDKBindSuccess", args);
}

void TolvaSDKControl::doMsgProcessClearUserInfo(const MessageArgs& args) {
  Trace("doMsgProcessClearUserInfo", args);
  Raise("onProcessClearUserInfo");
}

void TolvaSDKControl::FacebookCallbackOnSuccess(const MessageArgs& args) {
  // A login or permission result may carry an access token.
  Trace("FacebookCallbackOnSuccess", args, true);
  RaiseArray("onTolvaSDKFaceBookOnSuccess", args);
}

void TolvaSDKControl::FacebookCallbackOnError(const MessageArgs& args) {
  Trace("FacebookCallbackOnError", args);
  RaiseArray("onTolvaSDKFaceBookOnError", args);
}

void TolvaSDKControl::FacebookCallbackOnCancel(const MessageArgs& args) {
  Trace("FacebookCallbackOnCancel", args);
  RaiseArray("onTolvaSDKFaceBookOnCancel", args);
}

#define Z5_FACADE_EVENT(relay, event) \
  void TolvaSDKControl::relay() {     \
    Trace(#relay);                    \
    Raise(event);                     \
  }

Z5_FACADE_EVENT(doEventInitSucceeded, "onTolvaSDKPayInitSuccess")
Z5_FACADE_EVENT(doEventInitFailed, "onTolvaSDKPayInitFailed")
Z5_FACADE_EVENT(doEventMissGoogleAccount, "onTolvaSDKPayMissAccount")
Z5_FACADE_EVENT(doEventRSAKeyNotMatch, "onTolvaSDKPayRSAKeyNotMatch")
Z5_FACADE_EVENT(doEventUserCanceled, "onTolvaPurchaseCancel")
Z5_FACADE_EVENT(doEventPurchaseFailed, "onTolvaPurchaseFailed")
Z5_FACADE_EVENT(doEventPurchaseSucceeded, "onTolvaPurchaseSuccess")
Z5_FACADE_EVENT(doEventRequestGold, "onTolvaRequestGold")
Z5_FACADE_EVENT(doEventVerifyFail, "onTolvaVerifyFail")
Z5_FACADE_EVENT(doEventHasBinded, "phoneHasBinded")
Z5_FACADE_EVENT(doEventBindSucceeded, "phoneBindSuccess")
Z5_FACADE_EVENT(doEventBindFailed, "phoneBindFail")
Z5_FACADE_EVENT(doEventVerifyCodeTimeout, "phoneBindVerifyCodeTimeOut")
Z5_FACADE_EVENT(doEventBindFailLock, "phoneBindFailCountLock")
#undef Z5_FACADE_EVENT

// The ONE store twins take the remaining arguments and ignore them.
void TolvaSDKControl::doEventInitSucceeded_ons(const MessageArgs&) { doEventInitSucceeded(); }
void TolvaSDKControl::doEventInitFailed_ons(const MessageArgs&) { doEventInitFailed(); }
void TolvaSDKControl::doEventUserCanceled_ons(const MessageArgs&) { doEventUserCanceled(); }
void TolvaSDKControl::doEventPurchaseFailed_ons(const MessageArgs&) { doEventPurchaseFailed(); }
void TolvaSDKControl::doEventPurchaseSucceeded_ons(const MessageArgs&) { doEventPurchaseSucceeded(); }
void TolvaSDKControl::doEventRequestGold_ons(const MessageArgs&) { doEventRequestGold(); }
void TolvaSDKControl::doEventVerifyFail_ons(const MessageArgs&) { doEventVerifyFail(); }

}  // namespace sdk
