// Script surface of the SDK. The bridge classes (receiver, dispatch, platform classes,
// permissions, tools) are not exposed: scripts reach the SDK through its facade
// (TolvaSDKControl) and the iOS payment facade (MIDasIOSPay).

#include <optional>
#include <string>
#include <vector>

#include "platform/lua/Class.h"
#include "sdk/MIDasIOSPay.h"
#include "sdk/Sdk.h"
#include "sdk/TolvaSDKControl.h"

namespace sdk {

namespace {

// A script's string array: nil reads as an absent array.
using ScriptArray = std::optional<std::vector<std::string>>;
MessageArgs ArgsOf(const ScriptArray& a) { return a ? MessageArgs(*a) : MessageArgs::Absent(); }

void BindFacade(lua::Registrar& r) {
  using C = TolvaSDKControl;
  auto b = r.Class<C>("TolvaSDKControl");
  // The engine's base when its classes are bound; the facade works without it.
  try {
    b.Base<engine::MonoBehaviour>();
  } catch (const lua::Error&) {
  }
  b.StaticProperty("PACKAGE_GOOGLE", [] { return C::PACKAGE_GOOGLE; })
      .StaticProperty("PACKAGE_ONESTORE", [] { return C::PACKAGE_ONESTORE; })
      .StaticProperty("GetPackageType", [] { return C::GetPackageType(); })
      .StaticMethod("InitTolvaSdk", [](int type, int language) { C::InitTolvaSdk(type, language); })
      .StaticMethod("GetKoreanCode", [] { return C::GetKoreanCode(); })
      .StaticMethod("GetChineseCode", [] { return C::GetChineseCode(); })
      .StaticMethod("GetNowSystemLanguageCode", [] { return C::GetNowSystemLanguageCode(); })
      .StaticMethod("SetDebugStatus", [](bool on) { C::SetDebugStatus(on); })
      .StaticMethod("OpenLoginAccountPanel", [] { C::OpenLoginAccountPanel(); })
      .StaticMethod("TryFastLogin", [] { C::TryFastLogin(); })
      .StaticMethod("OpenUserCenterPanel", [] { C::OpenUserCenterPanel(); })
      .StaticMethod("LoginByOneClickV2", [] { C::LoginByOneClickV2(); })
      .StaticMethod("LoginByHashAccountId", [] { C::LoginByHashAccountId(); })
      .StaticMethod("ClearInfoForLogin", [] { C::ClearInfoForLogin(); })
      .StaticMethod("GetPlayerId", [] { return C::GetPlayerId(); })
      .StaticMethod("GetPassword", [] { C::GetPassword(); })
      .StaticMethod("GetLoginState", [] { return C::GetLoginState(); })
      .StaticMethod("SetServiceUrl", [](std::string url) { C::SetServiceUrl(url); })
      .StaticMethod("IsBindFacebook", [] { return C::IsBindFacebook(); })
      .StaticMethod("BindByFacebook", [] { C::BindByFacebook(); })
      .StaticMethod("SetGameFacebookAppId", [](std::string id) { C::SetGameFacebookAppId(id); })
      .StaticMethod("SetGameFacebookAppName", [](std::string name) { C::SetGameFacebookAppName(name); })
      .StaticMethod("FacebookSharePhoto", [](lua::Path path) { C::FacebookSharePhoto(path); })
      .StaticMethod("InitPaySdk", [](std::string key) { C::InitPaySdk(key); })
      .StaticMethod("DoPurchase",
                    [](std::string designID, std::string serverID, std::string characterID, std::string characterName,
                       std::string extraInformation) {
                      C::DoPurchase(designID, serverID, characterID, characterName, extraInformation);
                    })
      .StaticMethod("RequestQVOrderList",
                    [](std::string serverID, std::string characterID, std::string characterName) {
                      C::RequestQVOrderList(serverID, characterID, characterName);
                    })
      .StaticMethod("GetSkuPriceByKiln", [](std::string sku) { return C::GetSkuPriceByKiln(sku); })
      .StaticMethod("GetSkuCurrencyByKiln", [](std::string sku) { return C::GetSkuCurrencyByKiln(sku); })
      .StaticMethod("GetSkuFormatPriceByKiln", [](std::string sku) { return C::GetSkuFormatPriceByKiln(sku); })
      .StaticMethod("RecheckProductListByKiln", [] { C::RecheckProductListByKiln(); })
      .StaticMethod("GetProductPriceByKiln", [](std::string id) { return C::GetProductPriceByKiln(id); })
      .StaticMethod("GetProductFormatPriceByKiln", [](std::string id) { return C::GetProductFormatPriceByKiln(id); })
      .StaticMethod("GetProductCurrencyByKiln", [](std::string id) { return C::GetProductCurrencyByKiln(id); })
      .StaticMethod("StartQVWeb", [](std::vector<std::string> param) { C::StartQVWeb(param); })
      .StaticMethod("StartBindPhone", [](std::string number) { C::StartBindPhone(number); })
      .StaticMethod("DoTelephoneBind", [](std::string code) { C::DoTelephoneBind(code); })
      .StaticMethod("CheckPhoneIsBind", [] { return C::CheckPhoneIsBind(); })
      .StaticMethod("CheckReadWritePermissionStatus", [] { return C::CheckReadWritePermissionStatus(); })
      .StaticMethod("doMsgProcessClearUserInfo", [](ScriptArray a) { C::doMsgProcessClearUserInfo(ArgsOf(a)); })
      .StaticMethod("doEventHasBinded", [] { C::doEventHasBinded(); })
      .StaticMethod("doEventBindSucceeded", [] { C::doEventBindSucceeded(); })
      .StaticMethod("doEventBindFailed", [] { C::doEventBindFailed(); })
      .StaticMethod("doEventVerifyCodeTimeout", [] { C::doEventVerifyCodeTimeout(); })
      .StaticMethod("doEventBindFailLock", [] { C::doEventBindFailLock(); });

  // Operations on the component: the subscription and the relays.
  b.Method("RegistCallbacks", [](C&) { C::RegistCallbacks(); });
  using ArrayRelay = void (*)(const MessageArgs&);
  struct NamedArray {
    const char* name;
    ArrayRelay relay;
  };
  for (const NamedArray& n : {
           NamedArray{"doMsgProcessDelegateSuccess", &C::doMsgProcessDelegateSuccess},
           NamedArray{"doMsgProcessDelegateError", &C::doMsgProcessDelegateError},
           NamedArray{"doMsgProcessDelegateNetError", &C::doMsgProcessDelegateNetError},
           NamedArray{"doMsgProcessDelegatePasswordHadBeenModified", &C::doMsgProcessDelegatePasswordHadBeenModified},
           NamedArray{"doMsgProcessDelegateBindSuccess", &C::doMsgProcessDelegateBindSuccess},
           NamedArray{"FacebookCallbackOnSuccess", &C::FacebookCallbackOnSuccess},
           NamedArray{"FacebookCallbackOnError", &C::FacebookCallbackOnError},
           NamedArray{"FacebookCallbackOnCancel", &C::FacebookCallbackOnCancel},
           NamedArray{"doEventInitSucceeded_ons", &C::doEventInitSucceeded_ons},
           NamedArray{"doEventInitFailed_ons", &C::doEventInitFailed_ons},
           NamedArray{"doEventUserCanceled_ons", &C::doEventUserCanceled_ons},
           NamedArray{"doEventPurchaseFailed_ons", &C::doEventPurchaseFailed_ons},
           NamedArray{"doEventPurchaseSucceeded_ons", &C::doEventPurchaseSucceeded_ons},
           NamedArray{"doEventRequestGold_ons", &C::doEventRequestGold_ons},
           NamedArray{"doEventVerifyFail_ons", &C::doEventVerifyFail_ons},
       })
    b.Method(n.name, [relay = n.relay](C&, ScriptArray a) { relay(ArgsOf(a)); });
  using PlainRelay = void (*)();
  struct NamedPlain {
    const char* name;
    PlainRelay relay;
  };
  for (const NamedPlain& n : {
           NamedPlain{"doEventInitSucceeded", &C::doEventInitSucceeded},
           NamedPlain{"doEventInitFailed", &C::doEventInitFailed},
           NamedPlain{"doEventMissGoogleAccount", &C::doEventMissGoogleAccount},
           NamedPlain{"doEventRSAKeyNotMatch", &C::doEventRSAKeyNotMatch},
           NamedPlain{"doEventUserCanceled", &C::doEventUserCanceled},
           NamedPlain{"doEventPurchaseFailed", &C::doEventPurchaseFailed},
           NamedPlain{"doEventPurchaseSucceeded", &C::doEventPurchaseSucceeded},
           NamedPlain{"doEventRequestGold", &C::doEventRequestGold},
           NamedPlain{"doEventVerifyFail", &C::doEventVerifyFail},
       })
    b.Method(n.name, [relay = n.relay](C&) { relay(); });
}

void BindMidas(lua::Registrar& r) {
  using M = MIDasIOSPay;
  r.Class<M>("MIDasIOSPay")
      .Constructor<>()
      .StaticMethod("Instance", [] { return M::Shared(); })
      .Method("SetLuaCallBack", [](M& m, lua::Function f) { m.SetLuaCallBack(std::move(f)); })
      .Method("InitSdk",
              [](M& m, std::string offerId, std::string openId, std::string openKey, std::string sessionId,
                 std::string sessionType, std::string pf, std::string pfKey, std::string partitionId,
                 std::string env) {
                m.InitSdk(offerId, openId, openKey, sessionId, sessionType, pf, pfKey, partitionId, env);
              })
      .Method("LaunchPay",
              [](M& m, std::string payItem, std::string productId, std::uint32_t productType, std::string varItem,
                 std::string zoneId, std::string isDepositGameCoin) {
                m.LaunchPay(payItem, productId, productType, varItem, zoneId, isDepositGameCoin);
              })
      .Method("LaunchMpInfo", [](M& m, std::string varItem, std::string zoneId,
                                 bool isDepositGameCoin) { m.LaunchMpInfo(varItem, zoneId, isDepositGameCoin); })
      .Method("LaunchAPProductInfo",
              [](M& m, std::string varItem, std::string zoneId, bool isDepositGameCoin,
                 std::vector<std::string> productIds) {
                m.LaunchAPProductInfo(varItem, zoneId, isDepositGameCoin, productIds);
              })
      .Method("handleMidasSdkCallBack", [](M& m, std::string message) { m.handleMidasSdkCallBack(message); });
}

}  // namespace

void BindSdk(lua::Registrar& r) {
  BindFacade(r);
  BindMidas(r);
  BindPublisherButtons(r);
}

}  // namespace sdk
