// The device bridge from C++: set-up order, caches, packaged-file copies, version
// facts, Java failures reaching the caller, and Restart closing the handles.

#include "test_device_fixture.h"

namespace devtest {
namespace {

using host::Z5CallSelfAndroid;

TEST_F(DeviceTest, FirstUseOpensHandlesInOrderThenCallsInitWithTheActivity) {
  java::Journal::Clear();
  EXPECT_EQ(Z5CallSelfAndroid::GetSystemModel(), "Pixel 7");
  std::vector<std::string> lines;
  for (const auto& e : java::Journal::Calls()) lines.push_back(e.ToString());
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[0], std::string("find ") + java::kPlayerClass);
  EXPECT_EQ(lines[1], std::string("find ") + java::kDeviceClass);
  EXPECT_EQ(lines[2].rfind(std::string("get ") + java::kPlayerClass + ".currentActivity", 0), 0u) << lines[2];
  EXPECT_EQ(lines[3].rfind(std::string("static ") + java::kDeviceClass + ".init(" + java::kActivityClass, 0), 0u)
      << lines[3];
  EXPECT_EQ(lines[4].rfind(std::string("static ") + java::kDeviceClass + ".GetSystemModel()", 0), 0u) << lines[4];

  Z5CallSelfAndroid::GetSystemVersion();
  EXPECT_EQ(java::StandInCallMethod::InitCount(), 1) << "set-up runs once";
  EXPECT_EQ(java::Journal::Count(java::kDeviceClass, ""), 1) << "the device class is found once";
}

// Any first use runs the set-up, even one that makes no Java call of its own.
TEST_F(DeviceTest, ReadingOrWritingObbPathOrConstructingIsAFirstUse) {
  const char* uses[] = {"return Z5CallSelfAndroid.OBB_PATH", "Z5CallSelfAndroid.OBB_PATH = '/s.obb'",
                        "local c = Z5CallSelfAndroid.New()"};
  StartLua();
  for (const char* use : uses) {
    SCOPED_TRACE(use);
    host::Z5CallSelfAndroid::ResetStatics();
    java::StandInCallMethod::ResetRecords();
    EXPECT_EQ(ErrorOf(use), "");
    EXPECT_EQ(java::StandInCallMethod::InitCount(), 1);
    EXPECT_EQ(ErrorOf(use), "");
    EXPECT_EQ(java::StandInCallMethod::InitCount(), 1) << "set-up runs once";
  }

  // A set-up failure reaches the script that read the property.
  host::Z5CallSelfAndroid::ResetStatics();
  java::Registry::Remove(java::kDeviceClass);
  EXPECT_NE(ErrorOf("return Z5CallSelfAndroid.OBB_PATH").find("ClassNotFoundException"), std::string::npos);
}

TEST_F(DeviceTest, EveryDeviceFactComesFromTheFacts) {
  java::DeviceFacts f;
  f.systemVersion = "14";
  f.systemModel = "SM-S918B";
  f.deviceBrand = "samsung";
  f.iniConfig = "cfg";
  f.imei = "356938035643809";
  f.cpuName = "Exynos";
  f.batteryState = 0.5f;
  f.channelInfo = "taptap";
  f.metaData = {{"GAME_ID", 77}};
  f.versionCode = 42;
  f.versionName = "2.3.4";
  java::StandInCallMethod::SetFacts(f);
  EXPECT_EQ(Z5CallSelfAndroid::GetSystemVersion(), "14");
  EXPECT_EQ(Z5CallSelfAndroid::GetSystemModel(), "SM-S918B");
  EXPECT_EQ(Z5CallSelfAndroid::GetDeviceBrand(), "samsung");
  EXPECT_EQ(Z5CallSelfAndroid::GetIniConfig(), "cfg");
  EXPECT_EQ(Calls("GetiniConfig"), 1) << "the Java name has a lower-case i";
  EXPECT_EQ(Z5CallSelfAndroid::GetIMEI(), "356938035643809");
  EXPECT_EQ(Z5CallSelfAndroid::GetCpuName(), "Exynos");
  EXPECT_FLOAT_EQ(Z5CallSelfAndroid::MonitorBatteryState(), 0.5f);
  EXPECT_EQ(Z5CallSelfAndroid::GetChannelInfo(), "taptap");
  EXPECT_EQ(Z5CallSelfAndroid::GetMetaData("GAME_ID"), 77);
  EXPECT_EQ(Z5CallSelfAndroid::GetMetaData("MISSING"), 0);
  EXPECT_EQ(Z5CallSelfAndroid::GetVersionCode(), 42);
  EXPECT_EQ(Z5CallSelfAndroid::GetVersionName(), "2.3.4");
  auto info = java::Journal::Last(java::kPackageManagerClass, "getPackageInfo");
  ASSERT_TRUE(info);
  EXPECT_EQ(info->Arg(0), java::Value("com.z5engine.demo"));
  EXPECT_EQ(info->Arg(1), java::Value(0)) << "flags 0";
}

struct CacheCase {
  const char* name;
  int answer;
  int calls;
  int javaAsks;
};

class OperatorCache : public DeviceTest, public ::testing::WithParamInterface<CacheCase> {};

TEST_P(OperatorCache, AsksUntilTheAnswerIsNotMinusOne) {
  java::DeviceFacts f;
  f.operatorType = GetParam().answer;
  java::StandInCallMethod::SetFacts(f);
  EXPECT_EQ(Z5CallSelfAndroid::operatorType(), -1);
  for (int i = 0; i < GetParam().calls; ++i) EXPECT_EQ(Z5CallSelfAndroid::GetOperatorType(), GetParam().answer);
  EXPECT_EQ(Calls("GetOperatorType"), GetParam().javaAsks);
}

INSTANTIATE_TEST_SUITE_P(Answers, OperatorCache,
                         ::testing::Values(CacheCase{"two", 2, 2, 1}, CacheCase{"zero", 0, 3, 1},
                                           CacheCase{"minusOne", -1, 3, 3}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(DeviceTest, ObbPathIsAskedWhileEmptyAndKeptOnceKnown) {
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Z5CallSelfAndroid::GetMainObbFilePath(), "");
  EXPECT_EQ(Calls("GetMainObbFilePath"), 3);

  java::DeviceFacts f;
  f.mainObbFilePath = "/obb/main.1.obb";
  java::StandInCallMethod::SetFacts(f);
  EXPECT_EQ(Z5CallSelfAndroid::GetMainObbFilePath(), "/obb/main.1.obb");
  f.mainObbFilePath = "/obb/other.obb";
  java::StandInCallMethod::SetFacts(f);
  EXPECT_EQ(Z5CallSelfAndroid::GetMainObbFilePath(), "/obb/main.1.obb");
  EXPECT_EQ(Calls("GetMainObbFilePath"), 4);

  Z5CallSelfAndroid::set_OBB_PATH("/written/by/script.obb");
  EXPECT_EQ(Z5CallSelfAndroid::GetMainObbFilePath(), "/written/by/script.obb");
  EXPECT_EQ(Calls("GetMainObbFilePath"), 4);
}

TEST_F(DeviceTest, PackagedCopyFallsBackToTheZipEntryWithAssetsInFront) {
  WriteFile(dir / "assets/a/b.txt", "packaged");
  // The asset manager fails; the zip copy is the Java side's own.
  java::Registry::Define(java::kDeviceClass).Static("CopyFromSteamAsset_S", [](std::string, std::string) {
    return false;
  });
  fs::path target = dir / "out/deep/b.txt";
  EXPECT_TRUE(Z5CallSelfAndroid::MoveFileFromStreamingAssetPath_S("a/b.txt", target.string()));
  auto first = java::Journal::Last(java::kDeviceClass, "CopyFromSteamAsset_S");
  auto second = java::Journal::Last(java::kDeviceClass, "CopyFileFromZip_S");
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->Arg(0), java::Value("a/b.txt"));
  EXPECT_EQ(second->Arg(0), java::Value("assets/a/b.txt"));
  EXPECT_EQ(second->Arg(1), java::Value(target.string()));
  EXPECT_EQ(ReadFile(target), "packaged");
}

TEST_F(DeviceTest, PackagedCopyStopsAtTheFirstSuccessAndReportsBothFailures) {
  WriteFile(dir / "assets/x.bin", "x");
  EXPECT_TRUE(Z5CallSelfAndroid::MoveFileFromStreamingAssetPath_S("x.bin", (dir / "t/x.bin").string()));
  EXPECT_EQ(Calls("CopyFileFromZip_S"), 0);
  EXPECT_EQ(ReadFile(dir / "t/x.bin"), "x");

  EXPECT_FALSE(Z5CallSelfAndroid::MoveFileFromStreamingAssetPath_S("missing.bin", (dir / "t2/m.bin").string()));
  EXPECT_EQ(Calls("CopyFileFromZip_S"), 1);
  EXPECT_TRUE(fs::is_directory(dir / "t2")) << "each attempt makes the target's folder first";
  EXPECT_FALSE(fs::exists(dir / "t2/m.bin"));
}

TEST_F(DeviceTest, PlainCopyMakesTheFolderAndRaisesForAMissingAsset) {
  WriteFile(dir / "assets/conf/game.json", "{}");
  Z5CallSelfAndroid::CopyFromSteamAsset("conf/game.json", (dir / "p/q/game.json").string());
  EXPECT_EQ(ReadFile(dir / "p/q/game.json"), "{}");
  EXPECT_EQ(java::Journal::Last(java::kDeviceClass, "CopyFileFromZip")->Arg(0), java::Value("conf/game.json"));
  EXPECT_EQ(ErrorText([&] { Z5CallSelfAndroid::CopyFileFromZip("nope.json", (dir / "p/n.json").string()); }),
            "java.io.FileNotFoundException: nope.json (No such file or directory)");
}

TEST_F(DeviceTest, StreamAssetIsDecodedAsUtf8WithReplacement) {
  WriteFile(dir / "assets/t.txt", "h\xC3\xA9llo \xFF!");
  EXPECT_EQ(Z5CallSelfAndroid::readFromStreamAsset("t.txt"), "h\xC3\xA9llo \xEF\xBF\xBD!");
  EXPECT_NE(ErrorText([] { Z5CallSelfAndroid::readFromStreamAsset("../outside.txt"); }).find("FileNotFoundException"),
            std::string::npos);
}

TEST_F(DeviceTest, CheckPermissionGivesThePlatformValues) {
  EXPECT_EQ(Z5CallSelfAndroid::CheckPermission("android.permission.WRITE_EXTERNAL_STORAGE"), 0);
  java::StandInDevice::SetStorageGranted(false, true);
  EXPECT_EQ(Z5CallSelfAndroid::CheckPermission("android.permission.WRITE_EXTERNAL_STORAGE"), -1);
  EXPECT_EQ(Z5CallSelfAndroid::CheckPermission("android.permission.READ_EXTERNAL_STORAGE"), 0);
  auto e = java::Journal::Last(java::kActivityClass, "CheckPermission");
  ASSERT_TRUE(e);
  EXPECT_TRUE(e->IsStatic());
}

TEST_F(DeviceTest, JavaFailuresReachTheCaller) {
  // A body that throws.
  java::Registry::Define(java::kDeviceClass).Static("GetCpuName", []() -> std::string {
    throw java::Exception("java.lang.SecurityException", "no access");
  });
  EXPECT_EQ(ErrorText([] { Z5CallSelfAndroid::GetCpuName(); }), "java.lang.SecurityException: no access");
  // A method the class lacks (wrong result kind counts too).
  java::Registry::Define(java::kDeviceClass).Static("GetIMEI", [] { return 5; });
  EXPECT_NE(ErrorText([] { Z5CallSelfAndroid::GetIMEI(); }), "");
}

TEST_F(DeviceTest, SetUpFailureReachesTheFirstCallerAndTheNextUseTriesAgain) {
  java::Registry::Remove(java::kDeviceClass);
  EXPECT_EQ(ErrorText([] { Z5CallSelfAndroid::GetSystemModel(); }),
            std::string("java.lang.ClassNotFoundException: ") + java::kDeviceClass);
  java::Registry::Reset();  // the definers bring the class back
  EXPECT_EQ(Z5CallSelfAndroid::GetSystemModel(), "Pixel 7");

  host::Z5CallSelfAndroid::ResetStatics();
  java::Platform::SetAndroid(false);
  EXPECT_NE(ErrorText([] { Z5CallSelfAndroid::GetSystemModel(); }).find("UnsatisfiedLinkError"), std::string::npos);
}

TEST_F(DeviceTest, RestartAsksJavaThenEveryCallRaisesAClearError) {
  int delay = 0;
  java::StandInCallMethod::SetRestartHandler([&](int d) { delay = d; });
  Z5CallSelfAndroid::GetSystemModel();
  Z5CallSelfAndroid::Restart(300);
  EXPECT_EQ(delay, 300);
  EXPECT_EQ(java::StandInCallMethod::RestartCount(), 1);
  java::Journal::Clear();
  const std::string closed = "Z5CallSelfAndroid: the device bridge was closed by Restart";
  EXPECT_EQ(ErrorText([] { Z5CallSelfAndroid::GetSystemModel(); }), closed);
  EXPECT_EQ(ErrorText([] { Z5CallSelfAndroid::GetVersionCode(); }), closed);
  EXPECT_EQ(ErrorText([] { Z5CallSelfAndroid::Restart(1); }), closed);
  EXPECT_EQ(ErrorText([&] { Z5CallSelfAndroid::CopyFileFromZip("a", (dir / "b").string()); }), closed);
  EXPECT_TRUE(java::Journal::Calls().empty()) << "no Java call through closed handles";
  EXPECT_EQ(java::StandInCallMethod::RestartCount(), 1);
}

TEST_F(DeviceTest, FactsParseFromTheDeviceObjectAndRefuseBadKeys) {
  auto f = java::StandInCallMethod::ParseFacts(
      R"({"systemModel": "Mi 11", "operatorType": 3, "metaData": {"A": 1}, "batteryState": 0.25, "versionCode": 9})",
      "dev.json");
  EXPECT_EQ(f.systemModel, "Mi 11");
  EXPECT_EQ(f.operatorType, 3);
  EXPECT_EQ(f.metaData.at("A"), 1);
  EXPECT_FLOAT_EQ(f.batteryState, 0.25f);
  EXPECT_EQ(f.versionCode, 9);
  EXPECT_EQ(f.systemVersion, "13") << "keys not given keep their defaults";

  const std::string deep(1100, '[');
  struct Bad {
    const char* json;
    const char* message;
  } bad[] = {
      {R"({"model": "x"})", "device file dev.json: unknown key \"device.model\""},
      {R"({"operatorType": "2"})", "device file dev.json: \"device.operatorType\" expects a whole number"},
      {R"({"versionCode": 3000000000})", "device file dev.json: \"device.versionCode\" expects a 32-bit whole number"},
      {R"({"metaData": {"A": 1.5}})", "device file dev.json: \"device.metaData.A\" expects a whole number"},
      {R"([1])", "device file dev.json: \"device\" expects a JSON object"},
      {R"({"systemModel": )", "device file dev.json: not valid JSON at byte 17"},
      {R"({"batteryState": 1e999})",
       "device file dev.json: not valid JSON: [json.exception.out_of_range.406] number overflow parsing '1e999'"},
      {R"({"batteryState": 1e300})", "device file dev.json: \"device.batteryState\" expects a number"},
      {deep.c_str(), "device file dev.json: not valid JSON at byte 1025"},
  };
  for (const auto& b : bad) {
    EXPECT_EQ(ErrorText([&] { java::StandInCallMethod::ParseFacts(std::string(b.json), "dev.json"); }), b.message)
        << b.json;
  }
}

}  // namespace
}  // namespace devtest
