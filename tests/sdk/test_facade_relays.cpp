// The facade's relays, driven by SDK messages through "TolvaObject".MsgReceiver and
// observed in the scripts' CallLuaFunc handler.

#include <functional>

#include "platform/java/Journal.h"
#include "platform/java/StandInKilnPluginAccount.h"
#include "sdk/GooglePlatform.h"
#include "sdk/OneStorePlatform.h"
#include "sdk/TolvaPlatform.h"
#include "sdk/TolvaFunction.h"
#include "tests/sdk/test_facade_fixture.h"

namespace sdk::test {
namespace {

using java::StandInKilnPlugin::kLoginMgr;

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

class FacadeRelayTest : public FacadeTest {};

TEST_F(FacadeRelayTest, NewAccountLoginRaisesLoginSuccessThenRegistSuccess) {
  StartFacade();
  Run("TolvaSDKControl.LoginByOneClickV2()");
  Steps(10);
  const std::string pid = TolvaFunction::GetPlayerId();
  const std::string password = TolvaFunction::GetPassword();
  ASSERT_FALSE(pid.empty());
  ASSERT_FALSE(password.empty());
  EXPECT_EQ(Events(), "onTolvaSDKLoginSuccess(\"100000001\"," + Quoted(pid) + "," + Quoted(password) +
                          ") onTolvaRegistSuccess()");

  // The same account again: no registration event.
  Run("TolvaSDKControl.TryFastLogin()");
  Steps(10);
  EXPECT_EQ(Events(), "onTolvaSDKLoginSuccess(\"100000001\"," + Quoted(pid) + "," + Quoted(password) + ")");
  EXPECT_EQ(java::Journal::Count(kLoginMgr, "LoginByHashAccountId"), 1);
}

TEST_F(FacadeRelayTest, PasswordChangeClearsStoredLoginBeforeTheEvent) {
  StartFacade();
  Run("TolvaSDKControl.LoginByOneClickV2()");
  Steps(10);
  ASSERT_TRUE(TolvaFunction::HasInfoForLogin());
  Events();
  // The handler tries a fast login while the event is delivered: with the stored login
  // already cleared it can only open the login panel.
  Run(R"lua(
    local record = CallLuaFunc.onCommonCallBack
    CallLuaFunc.RegAllLuaFunc(function(name, ...)
      record(name, ...)
      if name == "onTolvaSDKPasswordHadBeenModified" then TolvaSDKControl.TryFastLogin() end
    end)
  )lua");
  java::Journal::Clear();
  Send("1@@@6@@@changed");
  EXPECT_EQ(Events(), "onTolvaSDKPasswordHadBeenModified({\"changed\"})");
  EXPECT_EQ(java::Journal::Count(kLoginMgr, "ClearTolvaInfoForLogin"), 1);
  EXPECT_EQ(java::Journal::Count(kLoginMgr, "LoginByHashAccountId"), 0);
  EXPECT_EQ(java::Journal::Count(java::StandInKilnPlugin::kTolvaPlatform, "OpenLoginAccountPanel"), 1);
}

// Each relay: what one result gives the scripts, name and values as one record.
struct RelayCase {
  const char* label;
  std::function<void(FacadeTest&)> fire;
  const char* events;
};

std::function<void(FacadeTest&)> Message(std::string m) {
  return [m](FacadeTest& t) {
    java::SendToHost("TolvaObject", "MsgReceiver", m);
    engine::Engine::Step(kFrame);
    static_cast<void>(t);
  };
}
template <class D, class... A>
std::function<void(FacadeTest&)> Fire(D& d, A... a) {
  return [&d, a...](FacadeTest&) { d.Invoke(a...); };
}

class FacadeRelayTableTest : public FacadeTest, public ::testing::WithParamInterface<RelayCase> {};

TEST_P(FacadeRelayTableTest, RaisesItsEventWithItsValues) {
  StartFacade();
  OneStorePlatform::Instance();  // the ONE store pass-through
  GetParam().fire(*this);
  EXPECT_EQ(Events(), GetParam().events);
  EXPECT_FALSE(log_.Contains(kDelegateMissed)) << "a subscribed result warned";
}

using F = FacebookResults;
using P = TelephoneVerifyResults;
INSTANTIATE_TEST_SUITE_P(
    Relays, FacadeRelayTableTest,
    ::testing::Values(
        RelayCase{"LoginError", Message("1@@@2@@@E01###more"), "onTolvaSDKLoginError(\"E01\")"},
        RelayCase{"LoginErrorWithoutArguments", Message("1@@@2"), ""},
        RelayCase{"LoginSuccessWithoutArguments", Message("1@@@1"), ""},
        RelayCase{"NetError", Message("1@@@3@@@-100###timeout"), "onTolvaSDKLoginNetError({\"-100\",\"timeout\"})"},
        RelayCase{"NetErrorWithoutArgumentList", Message("1@@@3"), "onTolvaSDKLoginNetError(nil)"},
        RelayCase{"NetErrorWithEmptyList", Message("1@@@3@@@###"), "onTolvaSDKLoginNetError({})"},
        RelayCase{"BindSuccess", Message("1@@@4@@@Facebook"), "onTolvaSDKBindSuccess({\"Facebook\"})"},
        RelayCase{"PasswordModified", Message("1@@@6@@@m"), "onTolvaSDKPasswordHadBeenModified({\"m\"})"},
        RelayCase{"PasswordModifiedWithoutArgumentList", Message("1@@@6"),
                  "onTolvaSDKPasswordHadBeenModified(nil)"},
        RelayCase{"ClearUserInfo", Message("1@@@10@@@x"), "onProcessClearUserInfo()"},
        RelayCase{"GoogleInitSucceeded", Message("2@@@1@@@1"), "onTolvaSDKPayInitSuccess()"},
        RelayCase{"GoogleInitFailed", Message("2@@@1@@@0"), "onTolvaSDKPayInitFailed()"},
        RelayCase{"GooglePurchased", Message("2@@@2"), "onTolvaPurchaseSuccess()"},
        RelayCase{"GoogleCanceled", Message("2@@@3"), "onTolvaPurchaseCancel()"},
        RelayCase{"GoogleFailed", Message("2@@@4"), "onTolvaPurchaseFailed()"},
        RelayCase{"GoogleMissAccount", Message("2@@@6"), "onTolvaSDKPayMissAccount()"},
        RelayCase{"GoogleKeyMismatch", Message("2@@@7"), "onTolvaSDKPayRSAKeyNotMatch()"},
        RelayCase{"GoogleVerifyFail", Message("2@@@9"), "onTolvaVerifyFail()"},
        RelayCase{"GoogleRequestGold", Message("2@@@10@@@3"), "onTolvaRequestGold()"},
        RelayCase{"OneStoreInitSucceeded", Message("12@@@1@@@1###1"), "onTolvaSDKPayInitSuccess()"},
        RelayCase{"OneStoreInitFailed", Message("12@@@1@@@1###0"), "onTolvaSDKPayInitFailed()"},
        RelayCase{"OneStoreCanceled", Message("12@@@1@@@2"), "onTolvaPurchaseCancel()"},
        RelayCase{"OneStoreFailed", Message("12@@@1@@@3"), "onTolvaPurchaseFailed()"},
        RelayCase{"OneStoreRequestGold", Message("12@@@1@@@4###1"), "onTolvaRequestGold()"},
        RelayCase{"OneStoreVerifyFail", Message("12@@@1@@@5"), "onTolvaVerifyFail()"},
        RelayCase{"FacebookSuccess", Fire(F::doMsgProcessCallbackOnSuccess, MessageArgs{"SharePhoto", "ok"}),
                  "onTolvaSDKFaceBookOnSuccess({\"SharePhoto\",\"ok\"})"},
        RelayCase{"FacebookCancel", Fire(F::doMsgProcessCallbackOnCancel, MessageArgs{"Login"}),
                  "onTolvaSDKFaceBookOnCancel({\"Login\"})"},
        RelayCase{"FacebookErrorWithoutArgumentList", Fire(F::doMsgProcessCallbackOnError, MessageArgs()),
                  "onTolvaSDKFaceBookOnError(nil)"},
        RelayCase{"PhoneHasBinded", Fire(P::doEventHasBinded), "phoneHasBinded()"},
        RelayCase{"PhoneBindSucceeded", Fire(P::doEventBindSucceeded), "phoneBindSuccess()"},
        RelayCase{"PhoneBindFailed", Fire(P::doEventBindFailed), "phoneBindFail()"},
        RelayCase{"PhoneCodeTimeout", Fire(P::doEventVerifyCodeTimeout), "phoneBindVerifyCodeTimeOut()"},
        RelayCase{"PhoneFailLock", Fire(P::doEventBindFailLock), "phoneBindFailCountLock()"}),
    [](const ::testing::TestParamInfo<RelayCase>& info) { return std::string(info.param.label); });

TEST_F(FacadeRelayTest, SubscribesOncePerProcess) {
  EXPECT_FALSE(TolvaSDKControl::IsRegistered());
  StartFacade();
  EXPECT_TRUE(TolvaSDKControl::IsRegistered());
  EXPECT_TRUE(QVTSDKMessageListener::IsTouched());
  // A second facade and a script's RegistCallbacks add nothing.
  auto* second = StartFacade("SecondControl");
  runtime_->Globals().Set("facade", second);
  Run("facade:RegistCallbacks()");
  EXPECT_FALSE(TolvaSDKControl::RegistCallbacks());
  EXPECT_EQ(TolvaPlatform::doMsgProcessDelegateSuccess.size(), 1u);
  EXPECT_EQ(GooglePlatform::doEventPurchaseSucceeded.size(), 1u);
  EXPECT_EQ(OneStorePlatform::doEventVerifyFail.size(), 1u);
  Send("2@@@2");
  EXPECT_EQ(Events(), "onTolvaPurchaseSuccess()");
  // Results the facade leaves alone still warn.
  Send("1@@@5");
  EXPECT_TRUE(log_.Contains("[Delegate not implemented warning] missed : TolvaPlatform.doMsgProcessDelegateModifySuccess"));
  Send("2@@@5");
  EXPECT_EQ(Events(), "");
}

TEST_F(FacadeRelayTest, ARelayAfterTheFacadeIsDestroyedIsHarmless) {
  TolvaSDKControl* facade = StartFacade();
  engine::Object::Destroy(facade->gameObject());
  Steps(2);
  ASSERT_FALSE(engine::GameObject::Find("SDKControl"));
  Send("2@@@2");
  Send("1@@@3@@@x");
  EXPECT_EQ(Events(), "onTolvaPurchaseSuccess() onTolvaSDKLoginNetError({\"x\"})");
}

TEST_F(FacadeRelayTest, NoDispatcherDropsTheEvent) {
  StartFacade();
  host::CallLuaFunc::RemoveAllLuaFunc();
  Send("1@@@3@@@x");
  Send("2@@@2");
  EXPECT_EQ(Events(), "");
}

TEST_F(FacadeRelayTest, ScriptsRaiseEventsThroughTheRelays) {
  runtime_->Globals().Set("facade", StartFacade());
  Run(R"lua(
    facade:doMsgProcessDelegateNetError({"a", "b"})
    facade:doMsgProcessDelegateError({})
    facade:FacebookCallbackOnCancel(nil)
    facade:doEventPurchaseSucceeded()
    facade:doEventVerifyFail_ons({"ignored"})
    TolvaSDKControl.doMsgProcessClearUserInfo(nil)
    TolvaSDKControl.doEventBindFailLock()
  )lua");
  EXPECT_EQ(Events(),
            "onTolvaSDKLoginNetError({\"a\",\"b\"}) onTolvaSDKFaceBookOnCancel(nil) onTolvaPurchaseSuccess() "
            "onTolvaVerifyFail() onProcessClearUserInfo() phoneBindFailCountLock()");
}

// A message's fields may be of any size; a log line shows a bounded part of them, also
// with the debug switch on.
TEST_F(FacadeRelayTest, EveryLogLineOfAMessageIsBounded) {
  StartFacade();
  Run("TolvaSDKControl.SetDebugStatus(true)");
  const std::string big(1 << 20, 'z');
  log_.Clear();
  Send("1@@@3@@@" + big);                                        // a relay's debug line
  Send("1@@@" + big);                                            // the dispatch line
  Send(big + "@@@1", "RecvMsgWithPlatformId");                   // the id's parse warning
  Send("5@@@14@@@{\"" + big + "\": \"x\"}");                     // the achievement warning
  Send("SESSION_TOKEN_5555###PASSWORD_6666@@@2", "RecvMsgWithPlatformId");
  ASSERT_GE(log_.messages().size(), 5u);
  for (const auto& m : log_.messages()) {
    EXPECT_LE(m.message.size() + m.stackTrace.size(), 1100u) << m.message.substr(0, 80);
    EXPECT_EQ(m.message.find("SESSION_TOKEN_5555"), std::string::npos) << m.message;
  }
  EXPECT_TRUE(log_.Contains(engine::LogType::Warning, "cannot read the platform id \"SESSION_TOK...\""));
  EXPECT_TRUE(log_.Contains(engine::LogType::Log, "func_name: doMsgProcessDelegateNetError ,mess: zzz"));
}

}  // namespace
}  // namespace sdk::test
