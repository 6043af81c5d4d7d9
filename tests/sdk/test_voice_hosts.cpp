// The voice-host profiles: single profiles and synchronisations through the Java
// road, the doubly encoded JSON, the bad messages that change nothing, the length
// cut, the silent slots, and the requests' Java calls against the plugin stand-in.

#include <string>
#include <vector>

#include "platform/core/Utf.h"
#include "platform/java/StandInKilnPluginAccount.h"
#include "platform/java/StandInKilnPluginVoice.h"
#include "sdk/RealTimeVoicePlatform.h"
#include "test_sdk_fixture.h"

namespace sdk::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using P = RealTimeVoicePlatform;
namespace plugin = java::StandInKilnPlugin;

constexpr const char* kFullInfo =
    R"({"height":"170cm","weight":"50kg","measurements":"80-60-85","like":"jazz","area":"Tainan",)"
    R"("loverType":"funny","signature":"Hello"})";

class VoiceHostTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    P::doEventHostInfoUpdated += [this] { ++updated_; };
    P::doEventSyncAllHostInfoDone += [this] { ++synced_; };
  }
  P& Voice() { return P::Instance(); }
  P::HostInfoPtr Host(const std::string& id) { return Voice().Cached(id); }
  std::vector<std::string> HostIds() { return Voice().AllHostInfo().Keys(); }
  int updated_ = 0;
  int synced_ = 0;
};

TEST_F(VoiceHostTest, AgentTenHoldsFourCodes) {
  EXPECT_THAT(Voice().Codes(), ElementsAre("1", "2", "3", "4"));
  Send("10@@@5@@@1");
  Send("10@@@0");
  EXPECT_EQ(LogCount(), 0u);
}

TEST_F(VoiceHostTest, SingleProfileReadsTextsAndPhotosInOrder) {
  Send(std::string("10@@@1@@@vh7###4###") + kFullInfo + R"(###["b.jpg","a.jpg"])");
  ASSERT_NE(Host("vh7"), nullptr);
  const HostInfo& h = *Host("vh7");
  EXPECT_EQ(h.version, 4);
  EXPECT_EQ(h.height + "|" + h.weight + "|" + h.measurements + "|" + h.like + "|" + h.area + "|" + h.loverType + "|" +
                h.signature,
            "170cm|50kg|80-60-85|jazz|Tainan|funny|Hello");
  EXPECT_THAT(h.photoList, ElementsAre("vh7/b.jpg", "vh7/a.jpg"));
  EXPECT_THAT(Logs(), ElementsAre("tolva:b.jpg", "tolva:a.jpg"));
  EXPECT_EQ(updated_, 1);
}

TEST_F(VoiceHostTest, EmptyInformationWithTwoImages) {
  Send(R"(10@@@1@@@vh7###2###{}###["one.png","two.png"])");
  ASSERT_NE(Host("vh7"), nullptr);
  const HostInfo& h = *Host("vh7");
  EXPECT_EQ(h.height + h.weight + h.measurements + h.like + h.area + h.loverType + h.signature, "");
  EXPECT_EQ(h.version, 2);
  EXPECT_THAT(h.photoList, ElementsAre("vh7/one.png", "vh7/two.png"));
  EXPECT_EQ(updated_, 1);
}

TEST_F(VoiceHostTest, VersionZeroEmptiesTheCachedRecord) {
  Send(std::string("10@@@1@@@vh7###4###") + kFullInfo + R"(###["a.jpg"])");
  const P::HostInfoPtr before = Host("vh7");
  Send(std::string("10@@@1@@@vh7###0###") + kFullInfo + R"(###["a.jpg"])");
  ASSERT_NE(Host("vh7"), nullptr);
  EXPECT_NE(Host("vh7"), before);
  EXPECT_EQ(Host("vh7")->version, 0);
  EXPECT_EQ(Host("vh7")->height, "");
  EXPECT_THAT(Host("vh7")->photoList, IsEmpty());
  EXPECT_EQ(updated_, 2);
  // Version 0 reads only the host and the version.
  Send("10@@@1@@@vh8###0");
  EXPECT_NE(Host("vh8"), nullptr);
  EXPECT_EQ(updated_, 3);
}

TEST_F(VoiceHostTest, SameVersionChangesNothingButStillReports) {
  Send(std::string("10@@@1@@@vh7###4###") + kFullInfo + R"(###["a.jpg"])");
  const P::HostInfoPtr before = Host("vh7");
  log_.Clear();
  Send(R"(10@@@1@@@vh7###4###{}###["other.jpg"])");
  EXPECT_EQ(Host("vh7"), before);
  EXPECT_EQ(Host("vh7")->height, "170cm");
  EXPECT_THAT(Host("vh7")->photoList, ElementsAre("vh7/a.jpg"));
  EXPECT_EQ(LogCount(), 0u);
  EXPECT_EQ(updated_, 2);
  // A new version replaces it.
  Send(R"(10@@@1@@@vh7###5###{}###[])");
  EXPECT_EQ(Host("vh7")->version, 5);
  EXPECT_EQ(Host("vh7")->height, "");
}

TEST_F(VoiceHostTest, BadSingleProfilesLeaveTheCacheAndCallNoSlot) {
  Send(std::string("10@@@1@@@vh7###4###") + kFullInfo + R"(###["a.jpg"])");
  const P::HostInfoPtr before = Host("vh7");
  const std::string sixKeys = R"({"height":"1","weight":"2","measurements":"3","like":"4","area":"5","loverType":"6"})";
  const std::string numberText =
      R"({"height":1,"weight":"2","measurements":"3","like":"4","area":"5","loverType":"6","signature":"7"})";
  for (const std::string& m : {
           std::string("10@@@1"),
           std::string("10@@@1@@@vh7"),
           std::string("10@@@1@@@vh7###five###{}###[]"),
           std::string("10@@@1@@@vh7###5.0###{}###[]"),
           std::string("10@@@1@@@vh7###5"),
           std::string("10@@@1@@@vh7###5###{}"),
           std::string("10@@@1@@@vh7###5###{oops###[]"),
           std::string("10@@@1@@@vh7###5###[]###[]"),
           std::string("10@@@1@@@vh7###5###{}###{}"),
           std::string("10@@@1@@@vh7###5###{}###[\"a.jpg\",3]"),
           std::string("10@@@1@@@vh7###5###") + sixKeys + "###[]",
           std::string("10@@@1@@@vh7###5###") + numberText + "###[]",
           std::string("10@@@1@@@new###5###{}###[1]"),
       }) {
    updated_ = 0;
    log_.Clear();
    Send(m);
    EXPECT_EQ(updated_, 0) << m;
    EXPECT_EQ(Host("vh7"), before) << m;
    EXPECT_THAT(HostIds(), ElementsAre("vh7")) << m;
    EXPECT_EQ(LogCount(), 0u) << m;
  }
}

TEST_F(VoiceHostTest, SynchronisationReplacesTheCacheInKeyOrder) {
  Send(R"(10@@@1@@@old###1###{}###[])");
  // JSON written inside JSON strings: "information" and "recentImage" are parsed again.
  Send(R"(10@@@2@@@{"zeta":{"information":"{\"height\":\"1\",\"weight\":\"2\",\"measurements\":\"3\",)"
       R"(\"like\":\"4\",\"area\":\"5\",\"loverType\":\"6\",\"signature\":\"7\"}","version":3,)"
       R"("recentImage":"[\"p.jpg\"]"},"alpha":{"information":"{}","version":0,"recentImage":"[]"}})");
  EXPECT_THAT(HostIds(), ElementsAre("zeta", "alpha"));
  EXPECT_EQ(synced_, 1);
  EXPECT_EQ(updated_, 1);  // the single profile only
  EXPECT_EQ(Host("zeta")->version, 3);
  EXPECT_EQ(Host("zeta")->signature, "7");
  EXPECT_THAT(Host("zeta")->photoList, ElementsAre("zeta/p.jpg"));
  EXPECT_EQ(Host("alpha")->version, 0);
  EXPECT_THAT(Logs(), ElementsAre("tolva:p.jpg"));
}

TEST_F(VoiceHostTest, BadSynchronisationKeepsTheHostsBeforeTheFaultyOne) {
  const std::string good = R"("a":{"information":"{}","version":1,"recentImage":"[]"})";
  for (const std::string& faulty : {
           std::string(R"("b":{"information":{},"version":1,"recentImage":"[]"})"),
           std::string(R"("b":{"information":"{}","version":"1","recentImage":"[]"})"),
           std::string(R"("b":{"information":"{}","version":1.5,"recentImage":"[]"})"),
           std::string(R"("b":{"information":"{}","version":4294967296,"recentImage":"[]"})"),
           std::string(R"("b":{"information":"{}","version":1,"recentImage":[]})"),
           std::string(R"("b":{"information":"{}","recentImage":"[]"})"),
           std::string(R"("b":{"information":"{bad","version":1,"recentImage":"[]"})"),
           std::string(R"("b":{"information":"{}","version":1,"recentImage":"[2]"})"),
           std::string(R"("b":[])"),
       }) {
    Send(R"(10@@@1@@@old###1###{}###[])");
    synced_ = 0;
    Send("10@@@2@@@{" + good + "," + faulty + R"(,"c":{"information":"{}","version":1,"recentImage":"[]"}})");
    EXPECT_THAT(HostIds(), ElementsAre("a")) << faulty;
    EXPECT_EQ(synced_, 0) << faulty;
  }
  // The cache is cleared first, whatever follows.
  for (const char* m : {"10@@@2", "10@@@2@@@not json", "10@@@2@@@[]"}) {
    Send(R"(10@@@1@@@old###1###{}###[])");
    Send(m);
    EXPECT_THAT(HostIds(), IsEmpty()) << m;
    EXPECT_EQ(synced_, 0) << m;
  }
}

// --- Length cut ---

TEST_F(VoiceHostTest, CutInfoLengthCountsUtf16UnitsAndKeepsPairs) {
  struct Case {
    std::string text;
    int limit;
    std::string kept;
  };
  const std::string emoji = "\xF0\x9F\x98\x80";  // two UTF-16 units
  const std::string han = "\xE5\xAD\x97";        // one unit, three bytes
  std::string sixteenHan;
  for (int i = 0; i < 16; ++i) sixteenHan += han;
  const std::vector<Case> cases = {
      {"abcdefghijklmnopq", 16, "abcdefghijklmnop"},
      {"abcdefghijklmnop", 16, "abcdefghijklmnop"},
      {sixteenHan + han, 16, sixteenHan},
      {"abcdefghijklmno" + emoji, 16, "abcdefghijklmno"},
      {std::string(100, 's'), 100, std::string(100, 's')},
      {std::string(101, 's'), 100, std::string(100, 's')},
      {std::string(99, 's') + emoji, 100, std::string(99, 's')},
  };
  for (const Case& c : cases) {
    auto info = std::make_shared<HostInfo>();
    (c.limit == 16 ? info->height : info->signature) = c.text;
    info->version = 9;
    info->photoList = {"x/y"};
    EXPECT_EQ(P::CutInfoLength(info), info);
    EXPECT_EQ(c.limit == 16 ? info->height : info->signature, c.kept) << c.text;
    EXPECT_EQ(info->version, 9);
  }
  // Every short text has the short limit.
  HostInfo all;
  for (std::string* s : {&all.height, &all.weight, &all.measurements, &all.like, &all.area, &all.loverType})
    *s = std::string(17, 'x');
  all.signature = std::string(17, 'x');
  P::CutInfoLength(all);
  for (const std::string* s : {&all.height, &all.weight, &all.measurements, &all.like, &all.area, &all.loverType})
    EXPECT_EQ(*s, std::string(16, 'x'));
  EXPECT_EQ(all.signature, std::string(17, 'x'));
  EXPECT_EQ(P::CutInfoLength(P::HostInfoPtr()), nullptr);
}

// --- Results ---

TEST_F(VoiceHostTest, ResultsWithoutSlotsLogNothing) {
  for (const char* m : {"10@@@3@@@1", "10@@@3@@@0", "10@@@4@@@1", "10@@@4@@@7"}) {
    Send(m);
    EXPECT_EQ(LogCount(), 0u) << m;
  }
  sdk::ResetStatics();  // no slot at all, the updated ones included
  Touch();
  log_.Clear();
  Send(R"(10@@@1@@@vh7###1###{}###[])");
  Send(R"(10@@@2@@@{})");
  EXPECT_EQ(LogCount(), 0u);
}

TEST_F(VoiceHostTest, CommitAndDeleteResultsPickTheirSlot) {
  std::string seen;
  P::doEventCommitInfoSuccess += [&] { seen += "commit+ "; };
  P::doEventCommitInfoFail += [&] { seen += "commit- "; };
  P::doEventDeleteRecentImageSuccess += [&] { seen += "delete+ "; };
  P::doEventDeleteRecentImageFail += [&] { seen += "delete- "; };
  for (const char* m : {"10@@@3@@@1", "10@@@3@@@0", "10@@@3@@@2###1", "10@@@3@@@ok", "10@@@3", "10@@@4@@@1",
                        "10@@@4@@@-1", "10@@@4@@@1.0", "10@@@4"})
    Send(m);
  EXPECT_EQ(seen, "commit+ commit- commit- delete+ delete- ");
  EXPECT_EQ(LogCount(), 0u);
}

// --- Requests ---

TEST_F(VoiceHostTest, CheckHostInfoAsksThePluginAndAnswersFromTheCache) {
  EXPECT_FALSE(Voice().CheckHostInfo("vh1001"));
  EXPECT_EQ(java::Journal::Last(plugin::kRealTimeVoicePlatform, "CheckHostInfo")->Arg(0).AsString(), "vh1001");
  EXPECT_EQ(Voice().GetHostInfo("vh1001"), nullptr);
  Steps(plugin::kVoiceReplyFrames + 1);
  ASSERT_NE(Host("vh1001"), nullptr);
  EXPECT_EQ(Host("vh1001")->version, 3);
  EXPECT_EQ(Host("vh1001")->signature, "Sing with me tonight!");
  EXPECT_TRUE(Voice().CheckHostInfo("vh1001"));
  EXPECT_EQ(Voice().GetHostInfo("vh1001"), Host("vh1001"));
  EXPECT_EQ(java::Journal::Count(plugin::kRealTimeVoicePlatform, "CheckHostInfo"), 4);
  // An unknown host comes back as an empty record of version 0.
  Voice().CheckHostInfo("nobody");
  Steps(plugin::kVoiceReplyFrames + 1);
  ASSERT_NE(Host("nobody"), nullptr);
  EXPECT_EQ(Host("nobody")->version, 0);
}

TEST_F(VoiceHostTest, SyncAllHostInfoFillsTheCacheFromThePlugin) {
  Send(R"(10@@@1@@@old###1###{}###[])");
  Voice().SyncAllHostInfo();
  Steps(plugin::kVoiceReplyFrames + 1);
  EXPECT_EQ(synced_, 1);
  EXPECT_THAT(HostIds(), ElementsAre("vh1001", "vh1002"));
  EXPECT_THAT(Host("vh1001")->photoList, ElementsAre("vh1001/stage.jpg", "vh1001/studio.jpg"));
}

TEST_F(VoiceHostTest, SetHostInfoOnlyForCachedHostsAndCuts) {
  auto info = std::make_shared<HostInfo>();
  info->height = std::string(20, 'h');
  Voice().SetHostInfo("vh7", info);
  Voice().SetHostInfo("vh7", "a", "b", "c", "d", "e", "f", "g");
  EXPECT_THAT(HostIds(), IsEmpty());

  Send(R"(10@@@1@@@vh7###6###{}###["a.jpg"])");
  Voice().SetHostInfo("vh7", std::string(17, '1'), "2", "3", "4", "5", "6", std::string(120, '7'));
  const HostInfo& h = *Host("vh7");
  EXPECT_EQ(h.height, std::string(16, '1'));
  EXPECT_EQ(h.signature, std::string(100, '7'));
  EXPECT_EQ(h.loverType, "6");
  EXPECT_EQ(h.version, 6);
  EXPECT_THAT(h.photoList, ElementsAre("vh7/a.jpg"));

  Voice().SetHostInfo("vh7", info);
  EXPECT_EQ(Host("vh7"), info);
  EXPECT_EQ(info->height, std::string(16, 'h'));
  Voice().SetHostInfo("vh7", P::HostInfoPtr());
  EXPECT_EQ(Host("vh7"), info);
}

TEST_F(VoiceHostTest, CommitHostInfoSendsTheSevenKeysInOrder) {
  Voice().CommitHostInfo("vh1001");
  EXPECT_EQ(java::Journal::Count(plugin::kRealTimeVoicePlatform, "CommitHostInfo"), 0);

  Send(std::string("10@@@1@@@vh1001###3###") + kFullInfo + "###[]");
  Host("vh1001")->signature = "say \"hi\"\n";
  Voice().CommitHostInfo("vh1001");
  auto call = java::Journal::Last(plugin::kRealTimeVoicePlatform, "CommitHostInfo");
  ASSERT_TRUE(call);
  EXPECT_EQ(call->Arg(0).AsString(), "vh1001");
  EXPECT_EQ(call->Arg(1).AsString(),
            R"({"height":"170cm","weight":"50kg","measurements":"80-60-85","like":"jazz","area":"Tainan",)"
            R"("loverType":"funny","signature":"say \"hi\"\n"})");
  // The stand-in keeps it and answers success; its next profile has a new version.
  int ok = 0;
  P::doEventCommitInfoSuccess += [&] { ++ok; };
  Steps(plugin::kVoiceReplyFrames + 1);
  EXPECT_EQ(ok, 1);
  Voice().CheckHostInfo("vh1001");
  Steps(plugin::kVoiceReplyFrames + 1);
  EXPECT_EQ(Host("vh1001")->version, 4);
  EXPECT_EQ(Host("vh1001")->signature, "say \"hi\"\n");
}

TEST_F(VoiceHostTest, RecentImageUrlsUseTheDownloadBase) {
  EXPECT_THAT(Voice().GetRecentImageURLList("vh7"), IsEmpty());
  Send(R"(10@@@1@@@vh7###6###{}###["a.jpg","b c.jpg"])");
  EXPECT_THAT(Voice().GetRecentImageURLList("vh7"),
              ElementsAre("https://dss.example.com/download/vh7/a.jpg", "https://dss.example.com/download/vh7/b c.jpg"));
  // A null string from Java reads as "".
  plugin::Accept({plugin::kLoginMgr, "GetDSSDownloadURL", {}, java::Value(), {}});
  EXPECT_THAT(Voice().GetRecentImageURLList("vh7"), ElementsAre("/vh7/a.jpg", "/vh7/b c.jpg"));
  EXPECT_THAT(Warnings(), IsEmpty());
}

TEST_F(VoiceHostTest, DeleteRecentImageByIndexStaysInRange) {
  Send(R"(10@@@1@@@vh1001###3###{}###["stage.jpg","studio.jpg"])");
  for (int index : {-1, 2, 100}) Voice().DeleteRecentImage("vh1001", index);
  Voice().DeleteRecentImage("unknown", 0);
  EXPECT_EQ(java::Journal::Count(plugin::kRealTimeVoicePlatform, "DeleteRecentImage"), 0);

  std::string seen;
  P::doEventDeleteRecentImageSuccess += [&] { seen += "+"; };
  P::doEventDeleteRecentImageFail += [&] { seen += "-"; };
  Voice().DeleteRecentImage("vh1001", 1);
  EXPECT_EQ(java::Journal::Last(plugin::kRealTimeVoicePlatform, "DeleteRecentImage")->Arg(0).AsString(),
            "vh1001/studio.jpg");
  Steps(plugin::kVoiceReplyFrames + 1);
  Voice().DeleteRecentImage("vh1001/studio.jpg");  // gone by now
  Steps(plugin::kVoiceReplyFrames + 1);
  EXPECT_EQ(seen, "+-");
}

TEST_F(VoiceHostTest, OutsideAndroidTheRequestsChangeNothing) {
  java::Platform::SetAndroid(false);
  EXPECT_FALSE(Voice().CheckHostInfo("vh1001"));
  Voice().SyncAllHostInfo();
  Steps(plugin::kVoiceReplyFrames + 1);
  EXPECT_THAT(HostIds(), IsEmpty());
  java::Platform::SetAndroid(true);
}

}  // namespace
}  // namespace sdk::test
