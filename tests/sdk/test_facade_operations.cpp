// The facade's static operations through the scripts: debug lines, store selection by
// package type, the storage permission check and the host's gate, the phone and
// Facebook forwarding, and the iOS payment facade.

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "host/Hooks.h"
#include "host/Z6IOSUtil.h"
#include "platform/java/Host.h"
#include "platform/java/Journal.h"
#include "platform/java/Registry.h"
#include "sdk/MIDasIOSPay.h"
#include "sdk/OneStorePlatform.h"
#include "sdk/TolvaFunction.h"
#include "tests/sdk/test_facade_fixture.h"

namespace sdk::test {
namespace {

using namespace java::StandInKilnPlugin;

std::string Line(const std::string& func, const std::string& mess) {
  return "=== TolvaSdk: func_name: " + func + " ,mess: " + mess;
}

class FacadeOperationTest : public FacadeTest {};

// --- Debug lines ---

struct DebugCase {
  const char* label;
  const char* script;  // or a message when it starts with a digit
  std::vector<std::string> lines;
};

class FacadeDebugLineTest : public FacadeTest, public ::testing::WithParamInterface<DebugCase> {};

TEST_P(FacadeDebugLineTest, LogsItsNameAndDetail) {
  StartFacade();
  Run("TolvaSDKControl.InitTolvaSdk(2, 1) TolvaSDKControl.SetDebugStatus(true)");
  log_.Clear();
  const std::string what = GetParam().script;
  if (std::isdigit(static_cast<unsigned char>(what[0])))
    Send(what);
  else
    Run(what);
  EXPECT_EQ(DebugLines(), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, FacadeDebugLineTest,
    ::testing::Values(
        DebugCase{"NoArguments", "TolvaSDKControl.TryFastLogin()", {Line("TryFastLogin", "null")}},
        DebugCase{"PurchaseValues", "TolvaSDKControl.DoPurchase('gem_100', 's1', 'c7', 'Hero', 'x')",
                  {Line("DoPurchase", "gem_100,s1,c7,Hero,x")}},
        DebugCase{"OrderList", "TolvaSDKControl.RequestQVOrderList('s1', 'c7', 'Hero')",
                  {Line("RequestQVOrderList", "s1,c7,Hero")}},
        DebugCase{"StoreGetter", "TolvaSDKControl.GetSkuPriceByKiln('gem_100')",
                  {Line("GetSkuPriceByKiln", "gem_100")}},
        DebugCase{"RecheckHasEmptyDetail", "TolvaSDKControl.RecheckProductListByKiln()",
                  {Line("RecheckProductListByKiln", "")}},
        DebugCase{"WebParameters", "TolvaSDKControl.StartQVWeb({'n', 'set', '3', 'tw', 'c', 'id'})",
                  {Line("StartQVWeb", "n,set,3,tw,c,id")}},
        DebugCase{"VerifyCodeNotShown", "TolvaSDKControl.DoTelephoneBind('824613')", {Line("DoTelephoneBind", "null")}},
        DebugCase{"PhoneNumberMasked", "TolvaSDKControl.StartBindPhone('0912345678')",
                  {Line("StartBindPhone", "091*****78")}},
        DebugCase{"PhoneBound", "TolvaSDKControl.CheckPhoneIsBind()", {Line("CheckPhoneIsBind", "False")}},
        DebugCase{"ServiceUrlRedacted", "TolvaSDKControl.SetServiceUrl('https://u:pw@h.example/?token=abc')",
                  {Line("SetServiceUrl", "https://***@h.example/?token=***")}},
        DebugCase{"UndebuggedOperations",
                  "TolvaSDKControl.InitTolvaSdk(3, 2) TolvaSDKControl.GetKoreanCode() "
                  "TolvaSDKControl.GetChineseCode() TolvaSDKControl.GetNowSystemLanguageCode()",
                  {}},
        DebugCase{"RelayArray", "1@@@3@@@-1###lost", {Line("doMsgProcessDelegateNetError", "-1,lost")}},
        DebugCase{"RelayWithoutArgumentList", "1@@@3", {Line("doMsgProcessDelegateNetError", "null")}},
        DebugCase{"RelayWithoutArguments", "2@@@2", {Line("doEventPurchaseSucceeded", "null")}},
        DebugCase{"LoginSecretsCounted", "1@@@1@@@100000001###s3ss10n###pa55key",
                  {Line("doMsgProcessDelegateSuccess", "3 values")}},
        DebugCase{"PasswordChangeCounted", "1@@@6@@@newPa55", {Line("doMsgProcessDelegatePasswordHadBeenModified", "1 values")}},
        DebugCase{"BindCounted", "1@@@4@@@Facebook###t0ken", {Line("doMsgProcessDelegateBindSuccess", "2 values")}}),
    [](const ::testing::TestParamInfo<DebugCase>& info) { return std::string(info.param.label); });

TEST_F(FacadeOperationTest, DebugLinesNeverShowTheLoginSecrets) {
  StartFacade();
  Run("TolvaSDKControl.SetDebugStatus(true)");
  Run("TolvaSDKControl.LoginByOneClickV2()");
  Steps(10);
  const std::string password = TolvaFunction::GetPassword();
  const std::optional<std::string> session = TolvaFunction::GetLoginSession();
  Run("TolvaSDKControl.GetPassword() TolvaSDKControl.GetLoginState()");
  Send("1@@@6@@@n3wSecret");
  ASSERT_FALSE(password.empty());
  EXPECT_FALSE(DebugLines().empty());
  for (const auto& m : log_.messages()) {
    EXPECT_EQ(m.message.find(password), std::string::npos) << m.message;
    if (session && !session->empty()) {
      EXPECT_EQ(m.message.find(*session), std::string::npos) << m.message;
    }
    EXPECT_EQ(m.message.find("n3wSecret"), std::string::npos) << m.message;
  }
  EXPECT_NE(std::find(DebugLines().begin(), DebugLines().end(), Line("GetPassword", "null")), DebugLines().end());
}

TEST_F(FacadeOperationTest, SwitchOffLogsNothing) {
  StartFacade();
  Run("TolvaSDKControl.InitTolvaSdk(2, 1) TolvaSDKControl.DoPurchase('a', 'b', 'c', 'd', 'e')");
  Send("1@@@3@@@x");
  Send("2@@@2");
  EXPECT_TRUE(DebugLines().empty());
}

TEST_F(FacadeOperationTest, PurchaseLogsItsLineAndThenStarts) {
  StartFacade();
  Run("TolvaSDKControl.InitTolvaSdk(2, 1) TolvaSDKControl.SetDebugStatus(true)");
  int callsAtLine = -1;
  const int sub = engine::LogEvents::Subscribe([&](const std::string& m, const std::string&, engine::LogType) {
    if (m.rfind("=== TolvaSdk: func_name: DoPurchase", 0) == 0)
      callsAtLine = java::Journal::Count(kGooglePlatform, "DoPurchase");
  });
  Run("TolvaSDKControl.DoPurchase('gem', 's', 'c', 'n', 'x')");
  engine::LogEvents::Unsubscribe(sub);
  EXPECT_EQ(callsAtLine, 0);
  ASSERT_EQ(java::Journal::Count(kGooglePlatform, "DoPurchase"), 1);
  EXPECT_EQ(java::Journal::Last(kGooglePlatform, "DoPurchase")->ToString(),
            "static com.quvane.tolva.platform.GooglePlatform.DoPurchase(\"gem\", \"s\", \"c\", \"n\", \"x\")");
}

// --- Store selection ---

struct StoreCase {
  int package;
  int google;    // Java calls to the Google platform's billing
  int oneStore;  // and to the ONE store's
};

class FacadeStoreTest : public FacadeTest, public ::testing::WithParamInterface<StoreCase> {};

TEST_P(FacadeStoreTest, PackageTypeSelectsTheStoreEachTime) {
  StartFacade();
  Run("TolvaSDKControl.InitTolvaSdk(" + std::to_string(GetParam().package) + ", 1)");
  EXPECT_EQ(Lua("return tostring(TolvaSDKControl.GetPackageType)"), std::to_string(GetParam().package));
  Run("TolvaSDKControl.InitPaySdk('KEY') TolvaSDKControl.DoPurchase('d', 's', 'c', 'n', 'x') "
      "TolvaSDKControl.RequestQVOrderList('s', 'c', 'n')");
  int google = 0, oneStore = 0;
  for (const char* m : {"InitGoogleIAB", "DoPurchase", "RequestQVOrderList"})
    google += java::Journal::Count(kGooglePlatform, m);
  for (const char* m : {"InitOneStoreIAP", "DoPurchase", "RequestQVOrderList"})
    oneStore += java::Journal::Count(kOneStorePlatform, m);
  EXPECT_EQ(google, GetParam().google);
  EXPECT_EQ(oneStore, GetParam().oneStore);
  EXPECT_EQ(OneStorePlatform::Exists(), GetParam().oneStore > 0);
}

INSTANTIATE_TEST_SUITE_P(Packages, FacadeStoreTest,
                         ::testing::Values(StoreCase{2, 3, 0}, StoreCase{3, 0, 3}, StoreCase{0, 0, 0},
                                           StoreCase{4, 0, 0}, StoreCase{-2, 0, 0}));

TEST_F(FacadeOperationTest, PriceQueriesIgnoreThePackageType) {
  StartFacade();
  Run("TolvaSDKControl.InitTolvaSdk(3, 1)");
  Run("TolvaSDKControl.GetSkuPriceByKiln('gem')");
  EXPECT_EQ(java::Journal::Count(kGooglePlatform, "GetSkuPrice"), 1);
  EXPECT_EQ(Lua("return TolvaSDKControl.GetProductPriceByKiln('gem') .. TolvaSDKControl.GetProductFormatPriceByKiln('gem')"
                " .. TolvaSDKControl.GetProductCurrencyByKiln('gem')"),
            "-1-1-1");
}

TEST_F(FacadeOperationTest, StoreRoadOfTheDemo) {
  StartFacade();
  Run("TolvaSDKControl.InitTolvaSdk(2, 1) TolvaSDKControl.InitPaySdk('KEY')");
  Steps(5);
  Run("TolvaSDKControl.DoPurchase('gem_100', 's1', 'c7', 'Hero', '')");
  Steps(12);
  EXPECT_EQ(Events(), "onTolvaSDKPayInitSuccess() onTolvaPurchaseSuccess()");
}

// --- Storage permission ---

struct PermissionCase {
  int write, read;
  bool granted;
};

class FacadePermissionTest : public FacadeTest, public ::testing::WithParamInterface<PermissionCase> {};

TEST_P(FacadePermissionTest, GrantedWhenTheTwoChecksAddUpToZero) {
  const PermissionCase c = GetParam();
  java::Registry::Define(java::kActivityClass).Static("CheckPermission", [c](std::string permission) {
    return permission == TolvaSDKControl::kWritePermission ? c.write : c.read;
  });
  EXPECT_EQ(TolvaSDKControl::CheckReadWritePermissionStatus(), c.granted);
  // The host's start-up gate asks the facade.
  Run("TolvaSDKControl.SetDebugStatus(true)");
  EXPECT_EQ(host::hooks::CheckStoragePermission(), c.granted);
  EXPECT_EQ(DebugLines(), std::vector<std::string>{Line("CheckReadWritePermissionStatus", "null")});
  const auto calls = java::Journal::Find(java::kActivityClass, "CheckPermission");
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[2].Arg(0).AsString(), "android.permission.WRITE_EXTERNAL_STORAGE");
  EXPECT_EQ(calls[3].Arg(0).AsString(), "android.permission.READ_EXTERNAL_STORAGE");
}

INSTANTIATE_TEST_SUITE_P(Checks, FacadePermissionTest,
                         ::testing::Values(PermissionCase{0, 0, true}, PermissionCase{0, -1, false},
                                           PermissionCase{-1, 0, false}, PermissionCase{-1, -1, false},
                                           PermissionCase{1, -1, true}));

TEST_F(FacadeOperationTest, AFailingJavaCheckIsAnErrorToScriptsAndNotGrantedToTheHost) {
  java::Registry::Define(java::kActivityClass).Static("CheckPermission", [](std::string) -> int {
    throw std::runtime_error("no activity");
  });
  EXPECT_NE(testfx::ErrorOf(*runtime_, "TolvaSDKControl.CheckReadWritePermissionStatus()"), "");
  EXPECT_FALSE(host::hooks::CheckStoragePermission());
  EXPECT_TRUE(log_.Contains(engine::LogType::Error, "storage permission check failed"));
}

// --- Account ---

TEST_F(FacadeOperationTest, LoginStateIsFalseWithoutASession) {
  StartFacade();
  EXPECT_EQ(Lua("return tostring(TolvaSDKControl.GetLoginState())"), "false");
  EXPECT_EQ(Lua("return tostring(select('#', TolvaSDKControl.GetPassword()))"), "0");
}

TEST_F(FacadeOperationTest, WebPagesNeedSixParameters) {
  Run("TolvaSDKControl.StartQVWeb({'n', 'set', '3', 'tw', 'c'})");
  EXPECT_EQ(java::Journal::Count(kQuvanePlatform, "StartQVWeb"), 0);
  Run("TolvaSDKControl.StartQVWeb({'n', 'set', '3', 'tw', 'c', 'id', 'more'})");
  ASSERT_EQ(java::Journal::Count(kQuvanePlatform, "StartQVWeb"), 1);
  EXPECT_EQ(java::Journal::Last(kQuvanePlatform, "StartQVWeb")->args.size(), 6u);
}

// --- Phone and Facebook, through the requests their platforms fill ---

TEST_F(FacadeOperationTest, PhoneBindChecksTheFormatFirst) {
  std::vector<std::string> started, codes;
  telephoneVerifyRequests() = {
      .checkTelephoneNumberFormat = [](const std::string& n) { return n.size() == 10; },
      .startTelephoneBind = [&](const std::string& n) { started.push_back(n); },
      .doTelephoneBind = [&](const std::string& c) { codes.push_back(c); },
      .isBind = [] { return true; },
  };
  StartFacade();
  Run("TolvaSDKControl.StartBindPhone('0912345678') TolvaSDKControl.StartBindPhone('12')"
      " TolvaSDKControl.DoTelephoneBind('4242')");
  EXPECT_EQ(started, std::vector<std::string>{"0912345678"});
  EXPECT_EQ(codes, std::vector<std::string>{"4242"});
  EXPECT_EQ(Events(), "formatError()");
  EXPECT_EQ(Lua("return tostring(TolvaSDKControl.CheckPhoneIsBind())"), "true");
}

TEST_F(FacadeOperationTest, WithoutThePhonePlatformNothingStartsAndNoEventIsRaised) {
  StartFacade();
  Run("TolvaSDKControl.StartBindPhone('0912345678') TolvaSDKControl.DoTelephoneBind('4242')");
  EXPECT_EQ(Events(), "");
  EXPECT_TRUE(log_.Contains(engine::LogType::Warning, "phone platform is not available"));
  EXPECT_EQ(Lua("return tostring(TolvaSDKControl.CheckPhoneIsBind())"), "false");
}

TEST_F(FacadeOperationTest, SharePhotoPassesTheFileBytesOrRaises) {
  std::vector<std::vector<std::uint8_t>> shared;
  std::string appId, appName;
  facebookRequests() = {
      .isBindFacebook = [] { return true; },
      .setGameFacebookAppId = [&](const std::string& v) { appId = v; },
      .setGameFacebookAppName = [&](const std::string& v) { appName = v; },
      .sharePhoto = [&](const std::vector<std::uint8_t>& b) { shared.push_back(b); },
  };
  const auto dir = std::filesystem::temp_directory_path() / ("facade_photo_" + std::to_string(::getpid()));
  const auto photo = dir / "shot.jpg";
  testfx::WriteFile(photo, std::string("\xff\xd8\x00jpeg\xff\xd9", 9));
  Run("TolvaSDKControl.FacebookSharePhoto('" + photo.string() + "')");
  ASSERT_EQ(shared.size(), 1u);
  EXPECT_EQ(shared[0], (std::vector<std::uint8_t>{0xff, 0xd8, 0x00, 'j', 'p', 'e', 'g', 0xff, 0xd9}));
  // A folder, a FIFO (nothing writes to it), an endless device and a cut path read as a
  // missing file does: an error at once, nothing shared, nothing waited on.
  const auto fifo = dir / "pipe.jpg";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string unreadable[] = {"'" + (dir / "missing.jpg").string() + "'", "'" + dir.string() + "'",
                                    "'" + fifo.string() + "'", "'/dev/zero'", "'/dev/urandom'",
                                    "'" + photo.string() + "\\0.bak'"};
  for (const std::string& path : unreadable) {
    std::string error = testfx::ErrorOf(*runtime_, "TolvaSDKControl.FacebookSharePhoto(" + path + ")");
    EXPECT_NE(error.find("cannot read"), std::string::npos) << path << ": " << error;
    EXPECT_EQ(error.find('\0'), std::string::npos) << path;
  }
  EXPECT_EQ(shared.size(), 1u);
  Run("TolvaSDKControl.SetGameFacebookAppId('1234') TolvaSDKControl.SetGameFacebookAppName('Demo')");
  EXPECT_EQ(appId, "1234");
  EXPECT_EQ(appName, "Demo");
  EXPECT_EQ(Lua("return tostring(TolvaSDKControl.IsBindFacebook())"), "true");
  std::filesystem::remove_all(dir);
}

// --- Languages ---

TEST_F(FacadeOperationTest, SystemLanguageAsTheEngineValue) {
  struct {
    const char* locale;
    int value;
  } cases[] = {{"ko_KR.UTF-8", 23}, {"zh_CN.UTF-8", 40}, {"zh_TW", 41}, {"zh-Hant", 41}, {"zh", 40},
               {"en_US", 10},       {"ja_JP@x", 22},     {"C", 42},     {"", 42},        {"xx_YY", 42}};
  for (const auto& c : cases) {
    TolvaSDKControl::SetSystemLocaleSource([&] { return std::string(c.locale); });
    EXPECT_EQ(Lua("return tostring(TolvaSDKControl.GetNowSystemLanguageCode())"), std::to_string(c.value))
        << c.locale;
  }
  TolvaSDKControl::SetSystemLocaleSource(nullptr);
  EXPECT_EQ(Lua("return TolvaSDKControl.GetKoreanCode() .. ',' .. TolvaSDKControl.GetChineseCode()"), "23,40");
  Run("TolvaSDKControl.InitTolvaSdk(2, 7)");
  EXPECT_EQ(java::Journal::Last(kQvTools, "SetSDKLanguage")->Arg(0).AsInt(), 7);
}

// --- The iOS payment facade ---

TEST_F(FacadeOperationTest, MidasMessagesReachTheStoredFunction) {
  auto* go = engine::GameObject::Create("ios");
  auto* util = go->AddComponent<host::Z6IOSUtil>();
  util->HandleMidasSdkCallBack("dropped");  // no function yet
  Run(R"lua(
    got = {}
    local pay = MIDasIOSPay.Instance()
    pay:InitSdk('o', 'i', 'k', 's', 't', 'pf', 'pk', 'p', 'env')
    pay:LaunchPay('item', 'pid', 1, 'v', 'z', 'no')
    pay:SetLuaCallBack(function(m) got[#got + 1] = 'a:' .. m end)
  )lua");
  util->HandleMidasSdkCallBack("{\"ret\":0}");
  Run("MIDasIOSPay.Instance():SetLuaCallBack(function(m) got[#got + 1] = 'b:' .. m end)");
  util->HandleMidasSdkCallBack("second");
  EXPECT_EQ(Lua("return table.concat(got, '|')"), "a:{\"ret\":0}|b:second");
  // A script's own object is not the shared one.
  EXPECT_EQ(Lua("local own = MIDasIOSPay.New() own:handleMidasSdkCallBack('x') return table.concat(got, '|')"),
            "a:{\"ret\":0}|b:second");
}

}  // namespace
}  // namespace sdk::test
