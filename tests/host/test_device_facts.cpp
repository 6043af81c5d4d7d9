// Platform facts (battery file, fixed answers), the clipboard, the two relay
// components, and the device classes driven from scripts.

#include <sys/stat.h>

#include "host/Z5ClipBoard.h"
#include "host/Z5MemoryManager.h"
#include "platform/engine/GameObject.h"
#include "test_device_fixture.h"

namespace devtest {
namespace {

using host::Z5Platform;

struct BatteryCase {
  const char* name;
  const char* text;  // null: no file; "<dir>": a folder at the path; "<fifo>": a FIFO
  float level;
  const char* error;  // the text after "Failed to read battery power : ", or null
};

class BatteryLevel : public DeviceTest, public ::testing::WithParamInterface<BatteryCase> {};

TEST_P(BatteryLevel, ReadsTheWholeNumberOrLogsAndGivesMinusOne) {
  const BatteryCase& c = GetParam();
  fs::path file = dir / "capacity";
  if (c.text && std::string(c.text) == "<dir>") {
    fs::create_directories(file);
  } else if (c.text && std::string(c.text) == "<fifo>") {
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
  } else if (c.text) {
    WriteFile(file, c.text);
  }
  Z5Platform::SetBatteryFile(file.string());
  EXPECT_EQ(Z5Platform::GetBatteryLevel(), c.level);
  if (c.error) {
    std::string expected = std::string("Failed to read battery power : ") + c.error;
    if (expected.find("%s") != std::string::npos) expected.replace(expected.find("%s"), 2, file.string());
    EXPECT_TRUE(log.Contains(engine::LogType::Error, expected)) << testing::PrintToString(log.Lines());
  } else {
    EXPECT_TRUE(log.messages().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, BatteryLevel,
    ::testing::Values(BatteryCase{"lineBreak", "87\n", 87.0f, nullptr},
                      BatteryCase{"blanksAround", " \t100 \r\n", 100.0f, nullptr},
                      BatteryCase{"signed", "+5", 5.0f, nullptr},
                      BatteryCase{"missing", nullptr, -1.0f, "Could not find file '%s'."},
                      BatteryCase{"overflow", "2147483648\n", -1.0f,
                                  "Value was either too large or too small for an Int32."},
                      BatteryCase{"notANumber", "87%", -1.0f, "Input string was not in a correct format."},
                      BatteryCase{"decimal", "87.5", -1.0f, "Input string was not in a correct format."},
                      BatteryCase{"empty", "", -1.0f, "Input string was not in a correct format."},
                      BatteryCase{"folder", "<dir>", -1.0f, "Access to the path '%s' is denied."},
                      BatteryCase{"fifo", "<fifo>", -1.0f, "Could not find file '%s'."}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(DeviceTest, BatteryFileDefaultsToThePlatformPath) {
  EXPECT_EQ(Z5Platform::BatteryFile(), "/sys/class/power_supply/battery/capacity");
}

TEST_F(DeviceTest, FixedAnswersAndTheTwoMisplacedQuestions) {
  EXPECT_FALSE(Z5Platform::IsEditor());
  EXPECT_EQ(Z5Platform::GetPlatformName(), "android");
  EXPECT_EQ(Z5Platform::GetRuntimePlatform(), "Android");
  EXPECT_EQ(Z5Platform::GetIDFA(), "");
  EXPECT_EQ(Z5Platform::GetIDFV(), "");
  EXPECT_EQ(Z5Platform::GetiOSVersion(), "");
  EXPECT_TRUE(Z5Platform::GetMicState());
  EXPECT_EQ(Z5Platform::Is64Bit(), sizeof(void*) == 8);
  EXPECT_TRUE(log.messages().empty());

  EXPECT_EQ(Z5Platform::GetCarrierType(), -1);
  EXPECT_EQ(Z5Platform::GetNetType(), "Error");
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"[Error] 安卓获取运营商信息不在这!!!", "[Error] 安卓获取网络类型不在这!!!"}));

  Z5Platform::SetNetworkStatus(1);
  Z5Platform::SetIpAddress("10.0.0.7");
  EXPECT_EQ(Z5Platform::GetNetworkStatus(), 1);
  EXPECT_EQ(Z5Platform::GetIpAddress(), "10.0.0.7");
  Z5Platform::ResetStatics();
  EXPECT_EQ(Z5Platform::GetNetworkStatus(), 2);
  EXPECT_FALSE(Z5Platform::GetIpAddress().empty());
}

TEST_F(DeviceTest, ClipboardReadsTheActivityAfreshEachTime) {
  java::DeviceFacts f;
  f.clipboard = "copied text";
  java::StandInCallMethod::SetFacts(f);
  EXPECT_EQ(host::Z5ClipBoard::GetFromClipBoard(), "copied text");
  host::Z5ClipBoard::CopyToClipBoard("ignored");
  java::Registry::Reset();  // a new activity object
  EXPECT_EQ(host::Z5ClipBoard::GetFromClipBoard(), "copied text");
  EXPECT_EQ(java::Journal::Count(java::kPlayerClass, java::kCurrentActivityField), 1);
}

TEST_F(DeviceTest, IosUtilInstanceIsTheLiveComponentOrLogsNull) {
  EXPECT_EQ(host::Z6IOSUtil::Instance(), nullptr);
  EXPECT_EQ(log.Count("Z6IOSUtil Instance Is Null!!!"), 1);

  std::vector<std::string> got;
  host::Z6IOSUtil::SetMidasHandler([&](const std::string& m) { got.push_back(m); });
  host::RegisterDeviceComponents();
  auto* go = engine::GameObject::Create("ios");
  auto* util = go->AddComponent<host::Z6IOSUtil>();
  EXPECT_EQ(host::Z6IOSUtil::Instance(), util);
  engine::SendMessage("ios", "HandleMidasSdkCallBack", "{\"ret\":0}");
  engine::Engine::Step(0.02f);
  EXPECT_EQ(got, std::vector<std::string>{"{\"ret\":0}"});
  engine::Object::DestroyImmediate(go);
  EXPECT_EQ(host::Z6IOSUtil::Instance(), nullptr);
}

TEST_F(DeviceTest, ScriptsReachTheDeviceClasses) {
  java::DeviceFacts f;
  f.systemModel = "Pixel 8";
  f.operatorType = 2;
  java::StandInCallMethod::SetFacts(f);
  WriteFile(dir / "capacity", "64\n");
  Z5Platform::SetBatteryFile((dir / "capacity").string());
  StartLua();
  EXPECT_EQ(RunText("return Z6DeviceUtil.GetDeivceName() .. ' ' .. Z5CallSelfAndroid.GetOperatorType() .. ' ' .."
                    " Z5CallSelfAndroid.GetOperatorType() .. ' ' .. Z5Platform.GetBatteryLevel() .. ' ' .."
                    " Z5Platform.GetPlatformName() .. ' ' .. tostring(Z5Platform.IsEditor())"),
            "Pixel 8 2 2 64.0 android false");
  EXPECT_EQ(Calls("GetOperatorType"), 1);
  EXPECT_EQ(RunText("Z5CallSelfAndroid.OBB_PATH = '/x.obb'; return Z5CallSelfAndroid.GetMainObbFilePath() .. "
                    "Z5CallSelfAndroid.OBB_PATH"),
            "/x.obb/x.obb");
  EXPECT_EQ(RunText("local c = Z5CallSelfAndroid.New(); return tostring(Z5CallSelfAndroid.CheckPermission("
                    "'android.permission.READ_EXTERNAL_STORAGE'))"),
            "0");
  EXPECT_EQ(RunText("return Z6DeviceUtil.GetAndroidNotchInfo() .. '|' .. Z6DeviceUtil.GetIOSNotchInfo()"), "|");

  // Java failures and the closed bridge are script errors, not crashes.
  EXPECT_NE(ErrorOf("Z5CallSelfAndroid.readFromStreamAsset('none.txt')").find("java.io.FileNotFoundException"),
            std::string::npos);
  EXPECT_EQ(ErrorOf("Z5CallSelfAndroid.Restart(0)"), "");
  EXPECT_NE(ErrorOf("Z5CallSelfAndroid.GetSystemModel()").find("the device bridge was closed by Restart"),
            std::string::npos);
}

TEST_F(DeviceTest, MemoryWarningCallsTheStoredFunctionWithoutTheText) {
  host::RegisterDeviceComponents();
  StartLua();
  auto* go = engine::GameObject::Create("mem");
  go->AddComponent<host::Z5MemoryManager>();
  // No function: the message does nothing.
  engine::SendMessage("mem", "ReceivedMemoryWarning", "low");
  engine::Engine::Step(0.02f);
  Run("warnings = {}\n"
      "local m = GameObject.Find('mem'):GetComponent('Z5MemoryManager')\n"
      "m:SetMemoryWarningCb(function(...) warnings[#warnings + 1] = select('#', ...) end)");
  engine::SendMessage("mem", "ReceivedMemoryWarning", "low");
  engine::Engine::Step(0.02f);
  EXPECT_EQ(RunText("return tostring(#warnings) .. ':' .. tostring(warnings[1])"), "1:0");
}

}  // namespace
}  // namespace devtest
