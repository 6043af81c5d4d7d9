// The voice-host profiles and the SDK utilities as scripts reach them: under their
// namespaces and their short names, with the Part's argument order and results, nil
// for a failed decode, and records shared with the cache.

#include "platform/engine/Assets.h"
#include "platform/engine/GUI.h"
#include "platform/engine/Paths.h"
#include "platform/java/StandInKilnPlugin.h"
#include "sdk/RealTimeVoicePlatform.h"
#include "tests/sdk/test_facade_fixture.h"

namespace sdk::test {
namespace {

using LibraryScriptTest = FacadeTest;

TEST_F(LibraryScriptTest, NamespacesAndShortNames) {
  EXPECT_EQ(Lua(R"(
    local U, R, P = TolvaSDK.Utils, TolvaSDK.QvRandom, TolvaSDK.Platform
    return tostring(U.Base64Kit == Base64Kit and U.XXTEA == XXTEA and U.JivHash == JivHash and
      U.SimpleMd5 == SimpleMd5 and U.StringKit == StringKit and U.QvUtils == QvUtils and
      U.ClipboardHelper == ClipboardHelper and R.ExtRandom == ExtRandom and
      P.RealTimeVoicePlatform == RealTimeVoicePlatform and P.HostInfo == HostInfo and
      type(R.Random) == "table" and Random == nil and _G["TolvaSDK.QvRandom.Random"] == nil))"),
            "true");
}

TEST_F(LibraryScriptTest, GeneratorAndDraws) {
  EXPECT_EQ(Lua(R"(
    local R = TolvaSDK.QvRandom.Random
    R._holdRand = 1
    local a, b, c, d = R._Rand(), R._Rand(), R._Rand(), R._Rand()
    local seen = table.concat({a, b, c, d, R._holdRand}, " ")
    R._holdRand = 1
    local t = {"a", "b", "c", "d"}
    local same = ExtRandom.Shuffle(t) == t
    return seen .. " | " .. R.Randint(0) .. " " .. R.Randrange(3, 3) .. " " .. table.concat(t) .. " " ..
      tostring(same) .. " " .. tostring(ExtRandom.Choice({})) .. " " ..
      tostring(ExtRandom.WeightedChoice({"a", "b"}, {0, 0})) .. " " ..
      ExtRandom.WeightedChoice({"a", "b"}, {0, 3}) .. " " .. #StringKit.random_string(5) ..
      " " .. tostring(ExtRandom.SplitChance() ~= nil) .. " " .. tostring(ExtRandom.Chance(0, 10)))"),
            "41 18467 6334 26500 -410750699 | 0 3 dacb true nil nil b 5 true false");
}

TEST_F(LibraryScriptTest, CodecsAnswerNilOnFailure) {
  EXPECT_EQ(Lua(R"(
    local B = TolvaSDK.Utils.Base64Kit
    local bin = "\0\255\62\63"
    return table.concat({B.encode("foobar"), B.decode("Zm9vYmFy"), B.urlsafe_encode(bin), B.trimmed_encode(bin),
      tostring(B.decode(B.encode(bin)) == bin), tostring(B.urlsafe_decode("AP8-Pw==") == bin),
      tostring(B.trimmed_decode("AP8-Pw") == bin), tostring(B.decode("Zm9v!")), tostring(B.trimmed_decode("Z")),
      XXTEA.decrypt(XXTEA.encrypt("voice", "key"), "key"), tostring(XXTEA.decrypt("AAAAAAAAAAA", "key")),
      JivHash.decrypt(JivHash.encrypt("envelope", "k"), "k"), "[" .. JivHash.decrypt("Zg", "k") .. "]",
      SimpleMd5.Convert("abc")}, " "))"),
            "Zm9vYmFy foobar AP8-Pw== AP8-Pw true true true nil nil voice nil envelope [] "
            "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_TRUE(log_.Contains(engine::LogType::Error, "e = FormatException: more than two padding characters, "
                                                    "UrlEncoded = Z, base64EncodedText = Z==="));
  EXPECT_TRUE(log_.Contains(engine::LogType::Error, "NG1"));
}

TEST_F(LibraryScriptTest, QvUtilsAndTheClipboard) {
  engine::GC::Collect();
  const int collected = engine::GC::CollectCount();
  EXPECT_EQ(Lua(R"(
    local Q = TolvaSDK.Utils.QvUtils
    Q.MemFree(Q.eMemFree.all)
    local root = GameObject("root")
    local child = GameObject("child")
    child.transform:SetParent(root.transform)
    Q.ActivateRecursively(root, false)
    local off = tostring(Q.GetActive(child)) .. tostring(child.activeSelf)
    Q.SetActiveChildren(root, true)
    Q.SetActiveSelf(root, true)
    ClipboardHelper.clipBoard = "copied"
    return table.concat({Q.EncodeJsString('a"b\n'), Q.ConvertHexStringToUnicode("\\u0041\\u00e9"),
      Q.GetTargetLocalPath("/x/Assets/y.png"), "[" .. Q.GetTargetLocalPath("none") .. "]",
      tostring(Q.eMemFree.gc) .. tostring(Q.eMemFree.unloadUnusedAssets) .. tostring(Q.eMemFree.all),
      off, tostring(Q.GetActive(child)), tostring(Q.GetActive(nil)), ClipboardHelper.clipBoard}, " "))"),
            "\"a\\\"b\\n\" A\xC3\xA9 Assets/y.png [] 123 falsefalse true false copied");
  EXPECT_EQ(engine::GC::CollectCount(), collected + 1);
  EXPECT_EQ(engine::GUIUtility::systemCopyBuffer(), "copied");
}

TEST_F(LibraryScriptTest, VoiceHostsThroughThePlatformHandle) {
  EXPECT_EQ(Lua(R"(
    local P = RealTimeVoicePlatform
    local v = P.Instance()
    local before = tostring(v:GetHostInfo("h1"))
    v:MsgProcessSendHostInfo({"h1", "2", "{}", '["a.jpg","b.jpg"]'})
    local h = v:GetHostInfo("h1")
    local shared = rawequal(h, v:GetHostInfo("h1"))
    h.height = string.rep("x", 20)
    local cut = v:CutInfoLength(h)
    local record = HostInfo()
    record.signature = string.rep("s", 120)
    v:SetHostInfo("h1", record)
    v:SetHostInfo("h1", "1", "2", "3", "4", "5", "6", "7")
    local now = v:GetHostInfo("h1")
    v:DeleteRecentImage("h1", 7)
    v:DoMessageProcess(P.REAL_TIME_VOICE_PLATFORM_COMMIT_INFO_RESULT, {"1"})
    return table.concat({before, h.version, h.photoList[2], tostring(shared), #h.height, tostring(rawequal(cut, h)),
      tostring(rawequal(now, record)), now.signature, now.version, #now.photoList,
      #v:GetRecentImageURLList("h1"), #v:GetRecentImageURLList("nobody"), tostring(v:CheckHostInfo("h1")),
      P.Length_Normal, P.Length_Signature, P.Tag_LoverType, P.Action_DeleteRecentImage,
      P.REAL_TIME_VOICE_PLATFORM_SYNC_ALL_HOST_INFO}, " "))"),
            "nil 2 h1/b.jpg true 16 true true 7 0 0 0 0 true 16 100 loverType 3 2");
  EXPECT_EQ(java::Journal::Count(java::StandInKilnPlugin::kRealTimeVoicePlatform, "CheckHostInfo"), 5);
  // Through the plugin: the scripts' request, the plugin's answer a few frames later.
  Touch();
  Run("RealTimeVoicePlatform.Instance():SyncAllHostInfo()");
  Steps(5);
  EXPECT_EQ(Lua("local h = RealTimeVoicePlatform.Instance():GetHostInfo('vh1001') return h.area .. ' ' .. "
                "RealTimeVoicePlatform.Instance():GetRecentImageURLList('vh1001')[1]"),
            "Taipei https://dss.example.com/download/vh1001/stage.jpg");
}

TEST_F(LibraryScriptTest, ScriptsHookTheResultSlots) {
  Touch();
  Run(R"(
    seen = {}
    local P = RealTimeVoicePlatform
    P.doEventCommitInfoSuccess = function() seen[#seen + 1] = "commit" end
    P.doEventHostInfoUpdated = function() seen[#seen + 1] = "first" end
    P.doEventHostInfoUpdated = function() seen[#seen + 1] = "updated" end
    hooked = tostring(type(P.doEventHostInfoUpdated)) .. " " .. tostring(P.doEventCommitInfoFail))");
  int native = 0;
  RealTimeVoicePlatform::doEventHostInfoUpdated += [&] { ++native; };
  log_.Clear();
  Send("10@@@3@@@1");
  Send("10@@@1@@@h###0");
  Run("RealTimeVoicePlatform.doEventHostInfoUpdated = nil");
  Send("10@@@1@@@h###0");
  EXPECT_EQ(Lua("return hooked .. ' ' .. table.concat(seen, ' ')"), "function nil commit updated");
  EXPECT_EQ(native, 2);
  EXPECT_THAT(log_.Lines(), ::testing::IsEmpty());
}

// The demo game's page (game/resources/lua/demo_voicehosts.lua), its delays run by
// the test a few frames apart.
TEST_F(LibraryScriptTest, DemoPage) {
  engine::Paths::SetBuiltinResources(Z5_SOURCE_DIR "/game/resources");
  Touch();
  Run(R"(
    pending = {}
    ok = require("lua.demo_voicehosts").run(function(seconds, fn) pending[#pending + 1] = fn end)
    function RunPending()
      local now = pending
      pending = {}
      for _, fn in ipairs(now) do fn() end
      return #now
    end)");
  ASSERT_EQ(Lua("return tostring(ok)"), "true");
  for (int i = 0; i < 3; ++i) {
    Steps(5);
    ASSERT_EQ(Lua("return tostring(RunPending())"), "1");
  }
  Steps(5);
  Run("RunPending()");
  const std::vector<std::string> expected = {
      "[voice] generator from seed 1: 41 18467 6334 26500",
      "[voice] base64: +/92b2ljZT8= -_92b2ljZT8= -_92b2ljZT8, back: true",
      "[voice] xxtea: CsoWx6a2-MRzv8azp6tCHg -> host profile",
      "[voice] envelope opens to: see you on stage",
      "[voice] md5 of abc: 900150983cd24fb0d6963f7d28e17f72",
      "[voice] script literal: \"say \\\"hi\\\"\\n\"",
      "[voice] vh1001 version 3: 165cm, Taipei, \"Sing with me tonight!\", 2 photos",
      "[voice] image https://dss.example.com/download/vh1001/stage.jpg",
      "[voice] image https://dss.example.com/download/vh1001/studio.jpg",
      "[voice] edited height, cut to 16: 170cm tall and s",
      "[voice] vh1001 version 5: 170cm tall and s, Taipei, \"Thanks for listening!\", 1 photos",
  };
  std::vector<std::string> voice;
  for (const std::string& line : log_.Messages(engine::LogType::Log))
    if (line.rfind("[voice] ", 0) == 0) voice.push_back(line);
  EXPECT_EQ(voice, expected);
  EXPECT_TRUE(log_.Messages(engine::LogType::Error).empty());
}

}  // namespace
}  // namespace sdk::test
