// The social platforms: the three code tables walked through the Java road, Facebook's
// request-data list and game Facebook user id, the deprecated posting texts, the
// requests' Java calls, the account functions' link, and the Facebook binding of the
// plugin stand-in's default scenario through the facade.

#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/java/Journal.h"
#include "platform/java/StandInKilnPluginSocial.h"
#include "sdk/FBAppEventsConstants.h"
#include "sdk/FacebookPlatform.h"
#include "sdk/InstagramPlatform.h"
#include "sdk/TolvaFunction.h"
#include "sdk/TwitterPlatform.h"
#include "tests/sdk/test_facade_fixture.h"

namespace sdk::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Strings = std::vector<std::string>;
namespace plugin = java::StandInKilnPlugin;
using FB = FacebookPlatform;
using TW = TwitterPlatform;
using IG = InstagramPlatform;

using SocialTest = PlatformTest;

// A text as the event recorder shows it (Lua's %q).
std::string LuaQuoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// The facade's slots are the platform's own.
static_assert(std::is_same_v<FB::dMsgProcess, Delegate<MessageArgs>>);
static_assert(std::is_same_v<TW::dMsgProcess, Delegate<MessageArgs>>);
static_assert(std::is_same_v<IG::dMsgProcess, Delegate<MessageArgs>>);

// --- The code tables ---

struct CodeCase {
  const char* message;
  Delegate<MessageArgs>* slot;
  std::optional<Strings> args;  // nullopt: absent
};

void PrintTo(const CodeCase& c, std::ostream* os) { *os << '"' << c.message << '"'; }

class SocialCodeTable : public SocialTest, public ::testing::WithParamInterface<CodeCase> {};

TEST_P(SocialCodeTable, SubscriberGetsTheArgumentsUnchanged) {
  const CodeCase& c = GetParam();
  auto calls = Record(*c.slot);
  Send(c.message);
  ASSERT_EQ(calls->size(), 1u);
  const MessageArgs expected = c.args ? MessageArgs(*c.args) : MessageArgs::Absent();
  EXPECT_EQ(calls->front(), expected);
  EXPECT_THAT(Warnings(), IsEmpty());
}

TEST_P(SocialCodeTable, WithoutSubscriberLogsTheExactWarning) {
  Send(GetParam().message);
  EXPECT_THAT(Warnings(), ElementsAre(MissedLine(GetParam().slot->name())));
  EXPECT_EQ(LogCount(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Facebook, SocialCodeTable,
    ::testing::Values(CodeCase{"4@@@1@@@Login###fb-1", &FB::doMsgProcessCallbackOnSuccess, Strings{"Login", "fb-1"}},
                      CodeCase{"4@@@1@@@ShareLink", &FB::doMsgProcessCallbackOnSuccess, Strings{"ShareLink"}},
                      CodeCase{"4@@@2", &FB::doMsgProcessCallbackOnCancel, std::nullopt},
                      CodeCase{"4@@@2@@@SharePhoto", &FB::doMsgProcessCallbackOnCancel, Strings{"SharePhoto"}},
                      CodeCase{"4@@@3@@@###", &FB::doMsgProcessCallbackOnError, Strings{}},
                      CodeCase{"4@@@3@@@Login###denied", &FB::doMsgProcessCallbackOnError,
                               Strings{"Login", "denied"}}));

INSTANTIATE_TEST_SUITE_P(
    Twitter, SocialCodeTable,
    ::testing::Values(CodeCase{"6@@@1@@@Compose", &TW::doMsgProcessCallbackOnSuccess, Strings{"Compose"}},
                      CodeCase{"6@@@2", &TW::doMsgProcessCallbackOnCancel, std::nullopt},
                      CodeCase{"6@@@3@@@Login###e", &TW::doMsgProcessCallbackOnError, Strings{"Login", "e"}}));

INSTANTIATE_TEST_SUITE_P(
    Instagram, SocialCodeTable,
    ::testing::Values(CodeCase{"8@@@1@@@SharePhoto", &IG::doMsgProcessCallbackOnSuccess, Strings{"SharePhoto"}},
                      CodeCase{"8@@@2@@@###", &IG::doMsgProcessCallbackOnCancel, Strings{}},
                      CodeCase{"8@@@3", &IG::doMsgProcessCallbackOnError, std::nullopt}));

TEST_F(SocialTest, TablesHoldExactlyTheirCodesAndOthersEndSilently) {
  for (auto codes : {FB::Instance().Codes(), TW::Instance().Codes(), IG::Instance().Codes()})
    EXPECT_THAT(codes, ElementsAre("1", "2", "3"));
  for (const char* m : {"4@@@0", "4@@@4@@@x", "6@@@9", "8@@@01", "4@@@1", "4@@@1@@@###"}) {
    log_.Clear();
    Send(m);
    EXPECT_EQ(LogCount(), 0u) << m;
  }
}

TEST_F(SocialTest, TwitterCancelWarningNamesItsSlot) {
  Send("6@@@2");
  EXPECT_THAT(Warnings(), ElementsAre("[Delegate not implemented warning] missed : TwitterPlatform.doMsgProcessCallbackOnCancel"));
}

TEST_F(SocialTest, InstagramCodesAreFieldsSetBeforeTheTable) {
  EXPECT_EQ(IG::INSTAGRAM_PLATFORM_CALLBACK_ONSUCCESS_MSG, "1");
  EXPECT_EQ(IG::INSTAGRAM_PLATFORM_CALLBACK_ONCANCEL_MSG, "2");
  EXPECT_EQ(IG::INSTAGRAM_PLATFORM_CALLBACK_ONERROR_MSG, "3");
  // The table is built from the fields' values.
  sdk::ResetStatics();
  IG::INSTAGRAM_PLATFORM_CALLBACK_ONERROR_MSG = "7";
  EXPECT_THAT(IG::Instance().Codes(), ElementsAre("1", "2", "7"));
  sdk::ResetStatics();
  EXPECT_EQ(IG::INSTAGRAM_PLATFORM_CALLBACK_ONERROR_MSG, "3");
  EXPECT_THAT(IG::Instance().Codes(), ElementsAre("1", "2", "3"));
}

// --- Request data ---

std::string Request(const std::string& id, const std::string& to = R"({"id":"u1","name":"Ann"})") {
  return R"({"id":")" + id + R"(","created_time":"2024-05-01T08:00:00+0000","to":)" + to +
         R"(,"from":{"id":"u2","name":"Bob"},"message":"hi"})";
}

TEST_F(SocialTest, EmptyRequestListStillRelaysBothArguments) {
  Send("4@@@1@@@Send_Request_Data###" + Request("old") );  // not an object with "data": nothing
  auto calls = Record(FB::doMsgProcessCallbackOnSuccess);
  Send(R"(4@@@1@@@Send_Request_Data###{"data":[]})");
  EXPECT_TRUE(FB::GetRequestDatatList().empty());
  ASSERT_EQ(calls->size(), 1u);
  EXPECT_EQ(calls->front(), MessageArgs({"Send_Request_Data", R"({"data":[]})"}));
}

TEST_F(SocialTest, RequestsAreReadInOrderWithTheirToAndFromObjects) {
  Send(R"(4@@@1@@@Send_Request_Data###{"data":[)" + Request("r1") + "," +
       Request("r2", R"({"name":"Cid","id":"u3","extra":1})") + R"(],"paging":{}})");
  EXPECT_THAT(FB::GetRequestDatatList(),
              ElementsAre(FacebookRequestData{"r1", "u1", "Ann", "u2", "Bob", "2024-05-01T08:00:00+0000"},
                          FacebookRequestData{"r2", "u3", "Cid", "u2", "Bob", "2024-05-01T08:00:00+0000"}));
  // The warning of the unsubscribed slot: the success was relayed.
  EXPECT_THAT(Warnings(), ElementsAre(MissedLine("FacebookPlatform.doMsgProcessCallbackOnSuccess")));
}

TEST_F(SocialTest, MalformedRequestDataEndsTheResultKeepingWhatWasRead) {
  auto calls = Record(FB::doMsgProcessCallbackOnSuccess);
  struct Case {
    std::string data;
    std::size_t kept;
  };
  const Case cases[] = {
      {"[" + Request("r1") + "," + Request("r2", R"({"id":"u3"})") + "," + Request("r3") + "]", 1},  // "to" lacks its name
      {"[" + Request("r1") + "," + Request("r2", R"({"id":7,"name":"x"})") + "]", 1},  // a number, not a text
      {"[" + Request("r1") + R"(,"r2"])", 1},                                            // not an object
      {"[" + Request("r1") + "," + Request("r2", "null") + "]", 1},
      {R"([{"id":"r1"}])", 0},
  };
  for (const Case& c : cases) {
    Send(R"(4@@@1@@@Send_Request_Data###{"data":)" + c.data + "}");
    EXPECT_EQ(FB::GetRequestDatatList().size(), c.kept) << c.data;
  }
  for (const std::string bad : {"not json", "[1,2]", R"({"data":{}})", R"({"paging":[]})", R"({"data":[)", "\"text\""}) {
    Send(R"(4@@@1@@@Send_Request_Data###{"data":[)" + Request("kept") + "]}");
    ASSERT_EQ(FB::GetRequestDatatList().size(), 1u);
    calls->clear();
    Send("4@@@1@@@Send_Request_Data###" + bad);
    EXPECT_TRUE(FB::GetRequestDatatList().empty()) << bad << ": the list is cleared before the parse";
  }
  EXPECT_TRUE(calls->empty());

  // Without its data the result ends before touching the list.
  Send(R"(4@@@1@@@Send_Request_Data###{"data":[)" + Request("kept") + "]}");
  calls->clear();
  Send("4@@@1@@@Send_Request_Data");
  EXPECT_EQ(FB::GetRequestDatatList().size(), 1u);
  EXPECT_TRUE(calls->empty());
  EXPECT_THAT(Warnings(), IsEmpty());
}

// --- The game Facebook user id ---

TEST_F(SocialTest, FirstPermissionResultKeepsTheGameFacebookUserId) {
  auto calls = Record(FB::doMsgProcessCallbackOnSuccess);
  Send("4@@@1@@@Request_Pemissions");  // no id: no effect
  EXPECT_TRUE(calls->empty());
  Send("4@@@1@@@Request_Pemissions###A");
  Send("4@@@1@@@Request_Pemissions###B");
  EXPECT_EQ(calls->size(), 2u);
  java::Journal::Clear();
  EXPECT_EQ(FB::GetGameFBUID(), "A");
  EXPECT_EQ(java::Journal::Count(plugin::kFacebookPlatform, "GetGameFBUserID"), 0);
}

TEST_F(SocialTest, GameFacebookUserIdIsAskedUntilItIsNotEmpty) {
  int asked = 0;
  plugin::Accept({plugin::kFacebookPlatform, "GetGameFBUserID", {}, {}, [&](const java::Args&) {
                    return java::Value(++asked < 3 ? "" : "fb-game-9");
                  }});
  EXPECT_EQ(FB::GetGameFBUID(), "");
  EXPECT_EQ(FB::GetGameFBUID(), "");
  EXPECT_EQ(FB::GetGameFBUID(), "fb-game-9");
  EXPECT_EQ(FB::GetGameFBUID(), "fb-game-9");
  EXPECT_EQ(asked, 3);
  // A permission result no longer replaces it.
  Send("4@@@1@@@Request_Pemissions###other");
  EXPECT_EQ(FB::GetGameFBUID(), "fb-game-9");
}

// --- Requests ---

TEST_F(SocialTest, DeprecatedPostingLogsAndCallsNothing) {
  FB::Sharer("t", "https://l", "https://p", "d");
  FB::Sharer("t", "https://l", "https://p", "d", true);
  FB::PostMessage("m", "l", "p", "d", "n", "c");
  FB::PostPhoto("album", {1, 2, 3}, "m");
  const std::string link = "Facebook deprecated this API, please use FacebookPlatform.ShareLink(url) instead";
  EXPECT_THAT(Errors(), ElementsAre(link, link, link,
                                    "Facebook deprecated this API, please use FacebookPlatform.SharePhoto(imageData) "
                                    "instead"));
  EXPECT_EQ(java::Journal::Count(plugin::kFacebookPlatform), 0);
}

struct CallCase {
  const char* label;
  std::function<void()> call;
  std::string line;  // the journal's printed form
};

TEST_F(SocialTest, RequestsCallTheirJavaMethods) {
  const std::string fb = std::string("static ") + plugin::kFacebookPlatform + ".";
  const std::string tw = std::string("static ") + plugin::kTwitterPlatform + ".";
  const std::string ig = std::string("static ") + plugin::kInstagramPlatform + ".";
  nlohmann::ordered_json info = {{"fb_level", 3}, {"fb_currency", "TWD"}};
  const CallCase cases[] = {
      {"SharePhoto", [] { FB::SharePhoto({0xff, 0xd8}); }, fb + "SharePhoto(byte[2])"},
      {"AppId", [] { FB::SetGameFacebookAppId("1234"); }, fb + "SetGameFacebookAppId(\"1234\")"},
      {"AppName", [] { FB::SetGameFacebookAppName("Demo"); }, fb + "SetGameFacebookAppName(\"Demo\")"},
      {"IsBind", [] { FB::IsBindFacebook(); }, fb + "IsBindFacebook()"},
      {"LogOut", [] { FB::LogOut(); }, fb + "LogOut()"},
      {"GameRequest", [] { FB::GameRequest("come"); }, fb + "GameRequest(\"come\")"},
      {"ShareLink", [] { FB::ShareLink("https://x"); }, fb + "ShareLink(\"https://x\")"},
      {"Friends", [] { FB::RequestFriendList(); }, fb + "RequestFriendList()"},
      {"FriendList", [] { EXPECT_EQ(FB::GetFriendList(), Strings{plugin::kFriendUserId}); },
       fb + "GetFriendList()"},
      {"FriendName", [] { EXPECT_EQ(FB::GetFriendName(plugin::kFriendUserId), plugin::kFriendName); },
       fb + "GetFriendName(\"fb-200000002\")"},
      {"SendRequest", [] { FB::SendGameRequest("T", "M", true); }, fb + "SendGameRequest(\"T\", \"M\", true)"},
      {"RequestList", [] { FB::GetGameRequestList(); }, fb + "GetGameRequestList()"},
      {"Delete", [] { FB::DeleteGameRequest("r1"); }, fb + "DeleteGameRequest(\"r1\")"},
      {"DisplayName", [] { FB::GetFacebookDisplayName(); }, fb + "GetFacebookDisplayName()"},
      {"PhotoUri", [] { FB::GetFacebookPhotoUri(); }, fb + "GetFacebookPhotoUri()"},
      {"Uid", [] { FB::GetFacebookUID(); }, fb + "GetFacebookUID()"},
      {"BindUid", [] { FB::GetBindFacebookUID(); }, fb + "GetBindFacebookUID()"},
      {"LogEvent", [] { FB::LogEvent(FBAppEventsConstants::EVENT_NAME_ACTIVATED_APP); },
       fb + "LogEvent(\"fb_mobile_activate_app\", \"\", \"\")"},
      {"LogEventValue", [] { FB::LogEvent("buy", 0.1); }, fb + "LogEvent(\"buy\", \"0.1\", \"\")"},
      {"LogEventBigValue", [] { FB::LogEvent("buy", 1e20); }, fb + "LogEvent(\"buy\", \"1E+20\", \"\")"},
      {"LogEventInfo", [info] { FB::LogEvent("lv", info); },
       fb + R"(LogEvent("lv", "", "{\"fb_level\":3,\"fb_currency\":\"TWD\"}"))"},
      {"LogEventBoth", [info] { FB::LogEvent("lv", 2.5, info); },
       fb + R"(LogEvent("lv", "2.5", "{\"fb_level\":3,\"fb_currency\":\"TWD\"}"))"},
      {"LogEventBadText", [] { FB::LogEvent("x", nlohmann::ordered_json{{"k", "\xff"}}); },
       fb + "LogEvent(\"x\", \"\", \"{\\\"k\\\":\\\"\xEF\xBF\xBD\\\"}\")"},
      {"TwitterLogout", [] { TW::Logout(); }, tw + "LogOut()"},
      {"Compose", [] { TW::Compose("hello", "/tmp/a.png"); }, tw + "Compose(\"hello\", \"/tmp/a.png\")"},
      {"Instagram", [] { IG::SharePhoto("/tmp/a.png"); }, ig + "SharePhoto(\"/tmp/a.png\")"},
  };
  for (const CallCase& c : cases) {
    java::Journal::Clear();
    c.call();
    const auto calls = java::Journal::Calls();
    std::vector<std::string> lines;
    for (const auto& e : calls)
      if (e.kind == java::CallKind::Static) lines.push_back(e.ToString());
    EXPECT_THAT(lines, ElementsAre(c.line)) << c.label;
  }
  EXPECT_THAT(Warnings(), IsEmpty());
}

TEST_F(SocialTest, OutsideAndroidRequestsAnswerDefaultsAndChangeNothing) {
  java::Platform::SetAndroid(false);
  EXPECT_FALSE(FB::IsBindFacebook());
  EXPECT_EQ(FB::GetGameFBUID(), "");
  EXPECT_TRUE(FB::GetFriendList().empty());
  TW::Compose("m", "p");
  IG::SharePhoto("p");
  for (const auto& e : java::Journal::Calls()) EXPECT_NE(e.kind, java::CallKind::Static) << e.ToString();
  java::Platform::SetAndroid(true);
}

// --- The account functions' link ---

TEST_F(SocialTest, AccountFunctionsAskTheFacebookPlatformAfterEveryReset) {
  for (int round = 0; round < 2; ++round) {
    java::Journal::Clear();
    EXPECT_FALSE(TolvaFunction::IsBindFacebook());
    EXPECT_EQ(java::Journal::Count(plugin::kFacebookPlatform, "IsBindFacebook"), 1);
    TolvaFunction::BindByFacebook();
    Steps(1);
    EXPECT_TRUE(TolvaFunction::IsBindFacebook());
    Steps(15);
    sdk::ResetStatics();
    java::Registry::Reset();  // a fresh phone
  }
}

// --- The default scenario through the facade ---

class SocialFacadeTest : public FacadeTest {
 protected:
  void SetUp() override {
    FacadeTest::SetUp();
    FB::RegisterLinks();  // the facade fixture starts without the platforms' requests
  }
};

TEST_F(SocialFacadeTest, BindingThroughFacebookLogsInGrantsAndReadsTheGameRequests) {
  StartFacade();
  Run("TolvaSDKControl.SetGameFacebookAppId('1234') TolvaSDKControl.SetGameFacebookAppName('Demo')");
  EXPECT_EQ(java::Journal::Last(plugin::kFacebookPlatform, "SetGameFacebookAppId")->Arg(0).AsString(), "1234");
  EXPECT_EQ(java::Journal::Last(plugin::kFacebookPlatform, "SetGameFacebookAppName")->Arg(0).AsString(), "Demo");
  EXPECT_EQ(Lua("return tostring(TolvaSDKControl.IsBindFacebook())"), "false");
  Run("TolvaSDKControl.BindByFacebook()");
  Steps(14);
  EXPECT_EQ(Events(), std::string(R"(onTolvaSDKFaceBookOnSuccess({"Login","fb-200000001"}) )") +
                          R"(onTolvaSDKFaceBookOnSuccess({"Request_Pemissions","fb-game-300000001"}) )" +
                          R"(onTolvaSDKBindSuccess({"Facebook"}) )" + "onTolvaSDKFaceBookOnSuccess({\"Send_Request_Data\"," +
                          LuaQuoted(plugin::kGameRequestList) + "})");
  EXPECT_EQ(Lua("return tostring(TolvaSDKControl.IsBindFacebook())"), "true");
  EXPECT_EQ(FB::GetGameFBUID(), plugin::kGameFacebookUserId);
  EXPECT_THAT(FB::GetRequestDatatList(),
              ElementsAre(FacebookRequestData{"req-400000001", "fb-200000001", "Stand-in Player", "fb-200000002",
                                              "Demo Friend", "2024-05-01T08:00:00+0000"}));
  // Sending a request answers its id; the list is read again on request.
  FB::SendGameRequest("Join", "Come and play", false);
  FB::GetGameRequestList();
  Steps(9);
  EXPECT_EQ(Events(), std::string("onTolvaSDKFaceBookOnSuccess({\"Send_Request_Data\",") +
                          LuaQuoted(plugin::kGameRequestList) +
                          R"(}) onTolvaSDKFaceBookOnSuccess({"Send_Game_Request","req-400000002"}))");
  EXPECT_EQ(FB::GetRequestDatatList().size(), 1u);
}

}  // namespace
}  // namespace sdk::test
