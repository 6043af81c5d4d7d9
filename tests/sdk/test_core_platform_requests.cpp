// The Java requests of the core platform and the publisher account: each wrapper is one
// call of the right Java method with its arguments in order, as the journal prints it,
// and each answer comes back typed.

#include <functional>
#include <string>
#include <vector>

#include "sdk/QuvanePlatform.h"
#include "sdk/TolvaFunction.h"
#include "sdk/TolvaPlatform.h"
#include "test_sdk_fixture.h"

namespace sdk::test {
namespace {

using T = TolvaPlatform;
using Q = QuvanePlatform;

struct RequestCase {
  const char* name;
  std::function<void()> call;
  std::string printed;  // the journal line, after "static <class>."
};

void PrintTo(const RequestCase& c, std::ostream* os) { *os << c.name; }

const std::vector<RequestCase>& Requests() {
  static const std::vector<RequestCase> cases = {
      {"OpenLoginAccountPanel", [] { T::OpenLoginAccountPanel(); }, "T.OpenLoginAccountPanel()"},
      {"ModifyPassword", [] { T::ModifyPassword("n1", "n2"); }, "T.ModifyTolvaPassword(***, ***)"},
      {"UseSystemData", [] { T::UseSystemData(true); }, "T.UseSystemData(true)"},
      {"OpenTelephoneVertifyPanel", [] { T::OpenTelephoneVertifyPanel(); }, "T.OpenTelephoneVertifyPanel()"},
      {"OpenURL", [] { T::OpenURL("https://w", false, "Title"); }, "T.OpenURL(\"https://w\", false, \"Title\")"},
      {"OpenURLWithFullScreen", [] { T::OpenURLWithFullScreen("u", true, "t"); },
       "T.OpenURLwithFullScreen(\"u\", true, \"t\")"},
      {"RecordStart2", [] { T::RecordStart_SyncLock(30, true); }, "T.RecordStart_SyncLock(30, true)"},
      {"RecordStart1", [] { T::RecordStart_SyncLock(false); }, "T.RecordStart_SyncLock(false)"},
      {"RecordPersonal5", [] { T::RecordPersonalVoiceStart_SyncLock("s1", "c1", 7, 15, true); },
       "T.RecordPersonalVoiceStart_SyncLock(\"s1\", \"c1\", 7, 15, true)"},
      {"RecordPersonal4", [] { T::RecordPersonalVoiceStart_SyncLock("s1", "c1", 7, false); },
       "T.RecordPersonalVoiceStart_SyncLock(\"s1\", \"c1\", 7, false)"},
      {"DownloadAndPlayFile", [] { T::DownloadAndPlayFile("k9"); }, "T.DownloadAndPlayFile(\"k9\")"},
      {"SetEnableMultiVoicePlayer", [] { T::SetEnableMultiVoicePlayer(true); }, "T.SetEnableMultiVoicePlayer(true)"},
      {"SetValue_SystemSetting", [] { T::SetValue_SystemSetting("bgm", "0"); },
       "T.SetValue_SystemSetting(\"bgm\", \"0\")"},
      {"SetVoiceVolume", [] { T::SetVoiceVolume(3); }, "T.SetVoiceVolume(3)"},
      {"UploadHeadIcon", [] { T::UploadHeadIcon("s", "c", {1, 2, 3}); },
       "T.UploadPersonalImage(\"HeadIcon\", \"s\", \"c\", byte[3])"},
      {"UploadRecentImage", [] { T::UploadRecentImage("s", "c", {1}); },
       "T.UploadPersonalImage(\"RecentImage\", \"s\", \"c\", byte[1])"},
      {"UploadMessageImage", [] { T::UploadMessageImage({1, 2}, {3}); }, "T.UploadMessageImage(byte[2], byte[1])"},
      {"AdditionalApiProtocol", [] { T::Instance().AdditionalApiProtocol(300, {"a"}); },
       "T.AdditionalApiProtocol(300, {\"a\"})"},
      {"OpenDevLoginPanel", [] { Q::OpenDevLoginPanel(); }, "Q.OpenDevLoginPanel()"},
      {"StartQVWeb", [] { Q::StartQVWeb("n", "1", "2", "zh", "c", "ch"); },
       "Q.StartQVWeb(\"n\", \"1\", \"2\", \"zh\", \"c\", \"ch\")"},
      {"OpenMainFrame", [] { Q::OpenMainFrame(); }, "Q.KilnFC_OpenMainFrame()"},
      {"OpenWebFrame", [] { Q::OpenWebFrame(); }, "Q.KilnFC_OpenWebFrame()"},
      {"CloseAllPanell", [] { Q::CloseAllPanell(); }, "Q.CloseAllPanell()"},
      {"StartWebBilling", [] { Q::StartWebBilling("n", "1", "zh", "c"); },
       "Q.StartWebBilling(\"n\", \"1\", \"zh\", \"c\")"},
      {"StartQVWebExtend", [] { Q::StartQVWebExtend("n", "1", "2", "zh", "c", "ch", Q::OptionPassURL); },
       "Q.StartQVWebExtend(\"n\", \"1\", \"2\", \"zh\", \"c\", \"ch\", 1)"},
      {"DoPurchase", [] { Q::DoPurchase("s", "c", "name", "item", "type"); },
       "Q.DoPurchase(\"s\", \"c\", \"name\", \"item\", \"type\")"},
  };
  return cases;
}

class CoreRequestTable : public SdkTest, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(CoreRequestTable, OneJavaCallWithItsArguments) {
  java::Journal::Clear();
  GetParam().call();
  std::vector<std::string> lines;
  for (const auto& e : java::Journal::Calls())
    if (e.kind != java::CallKind::FindClass) lines.push_back(e.ToString());
  std::string expected = GetParam().printed;
  const std::string cls = expected[0] == 'T' ? T::kJavaClass : Q::kJavaClass;
  expected = "static " + cls + expected.substr(1);
  EXPECT_THAT(lines, ::testing::ElementsAre(expected));
  EXPECT_TRUE(log_.Lines().empty());
}

INSTANTIATE_TEST_SUITE_P(Java, CoreRequestTable, ::testing::ValuesIn(Requests()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SdkTest, CoreRequestAnswersComeBackTyped) {
  EXPECT_EQ(T::GetMAXVolume(), 15);
  T::SetVolume(4);
  EXPECT_EQ(T::GetVolume(), 4);
  T::SetValue_SystemSetting("lang", "zh");
  EXPECT_EQ(T::GetValue_SystemSetting("lang"), "zh");
  EXPECT_EQ(T::GetEnvironment(), "release");
  EXPECT_FALSE(T::IsPlayingTemporaryVoice());
  EXPECT_FALSE(T::IsPlayingFile("k"));
  // A result of another kind is the default value and one warning.
  java::Registry::Define(T::kJavaClass).Static("GetVolume", {}, [](const java::Args&) { return java::Value("x"); });
  EXPECT_EQ(T::GetVolume(), 0);
  EXPECT_EQ(log_.Lines().size(), 1u);
}

TEST_F(SdkTest, PublisherAccountObjectIsMadeByItsFirstJavaCall) {
  Q::RequestQVOrderList("s", "c", "n");
  Q::RequestQVOrderListMultiChar("s", "c");
  EXPECT_FALSE(Q::Exists());
  Q::StartQVWeb("n", "1", "2", "zh", "c", "ch");
  EXPECT_TRUE(Q::Exists());
}

TEST_F(SdkTest, CoreRequestsThatCallNothing) {
  java::Journal::Clear();
  T::CloseVolumeUI();
  EXPECT_THAT(log_.Lines(), ::testing::ElementsAre("[Log] CloseVolumeUI, IOS Only."));
  Q::RequestQVOrderListMultiChar("s", "c");
  EXPECT_TRUE(java::Journal::Calls().empty());
}

TEST_F(SdkTest, PublisherOrderListGoesToTheGooglePlatformOfTheRunningProgram) {
  // No link is set by hand: sdk::Register and sdk::ResetStatics wire them.
  java::Journal::Clear();
  Q::RequestQVOrderList("s", "c", "n");
  auto call = java::Journal::Last(java::StandInKilnPlugin::kGooglePlatform, "RequestQVOrderList");
  ASSERT_TRUE(call);
  ASSERT_EQ(call->args.size(), 3u);
  EXPECT_EQ(call->Arg(0).AsString(), "s");
  EXPECT_EQ(call->Arg(1).AsString(), "c");
  EXPECT_EQ(call->Arg(2).AsString(), "n");
  EXPECT_FALSE(Q::Exists());  // the Google platform's call, not the publisher account's
}

TEST_F(SdkTest, CoreRequestsOutsideAndroidReachNothing) {
  java::Platform::SetAndroid(false);
  java::Journal::Clear();
  T::OpenLoginAccountPanel();
  EXPECT_EQ(T::GetMAXVolume(), 0);
  EXPECT_EQ(T::GetEnvironment(), "");
  for (const auto& e : java::Journal::Calls()) EXPECT_EQ(e.kind, java::CallKind::FindClass);
  java::Platform::SetAndroid(true);
}

}  // namespace
}  // namespace sdk::test
