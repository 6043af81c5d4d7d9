// Gallery, media player, sharing and push: the script surface, the gallery plugin's
// answers, and the push wrapper's listener proxies called from other threads.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <png.h>
#include <turbojpeg.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "host/Host.h"
#include "host/UMPush.h"
#include "host/Z5PhotoManger.h"
#include "host/bind_host.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Messages.h"
#include "platform/engine/Paths.h"
#include "platform/gallery/Gallery.h"
#include "platform/java/Java.h"
#include "platform/java/StandInDevice.h"
#include "platform/java/StandInMedia.h"
#include "platform/java/StandInPush.h"
#include "platform/java/StandInThreads.h"
#include "platform/lua/Lua.h"
#include "tests/fixtures/Images.h"
#include "tests/fixtures/ScriptTest.h"

namespace {

namespace fs = std::filesystem;

class DeviceServicesTest : public ::testing::Test {
 protected:
  engine::EngineScope scope;
  engine::LogCapture log;
  fs::path dir = testfx::ScratchDir("z5_services");
  std::string oldData = engine::Paths::PersistentData();
  std::unique_ptr<lua::Runtime> rt;

  void SetUp() override {
    Clean();
    fs::create_directories(dir / "gallery");
    fs::create_directories(dir / "data");
    gallery::SetFolder((dir / "gallery").string());
    engine::Paths::SetPersistentData((dir / "data").string());
    testfx::WriteFile(dir / "gallery" / "photo.png", testfx::EncodePng(testfx::RedTopLeft(64, 32)));
    testfx::WriteFile(dir / "gallery" / "notes.txt", "not a picture");
    lua::Bindings::Clear();
    lua::Bindings::Add("engine", &host::BindEngine);
    lua::Bindings::Add("services", &host::BindDeviceServices);
    host::RegisterDeviceServiceComponents();
    rt = testfx::StartRuntime();
    Run("dir = '" + dir.string() + "'");
  }
  void TearDown() override {
    java::StandInThreads::Drain();
    if (rt) rt->Close();
    rt.reset();
    lua::Bindings::Clear();
    engine::Paths::SetPersistentData(oldData);
    Clean();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  static void Clean() {
    java::StandInDevice::Install();
    java::StandInThreads::Drain();
    java::StandInDevice::ResetProfile();
    java::StandInPush::ResetState();
    java::StandInMedia::ResetRecords();
    java::Registry::Reset();
    gallery::Reset();
    host::ResetStatics();
    engine::MainThread::Clear();
  }

  std::vector<lua::Value> Run(const std::string& code) { return testfx::Run(*rt, code); }
  std::string Text(const std::string& code) { return testfx::RunText(*rt, code); }
  static void Frame() {
    java::StandInThreads::Drain();
    engine::Engine::Step(0.02f);
  }
  static void Pick(std::optional<std::string> file, const std::string& permission = "Granted") {
    java::DeviceProfile p;
    p.galleryPick = std::move(file);
    p.galleryPermission = permission;
    java::StandInDevice::SetProfile(p);
  }
  // The log lines since the last call, joined by " | ".
  std::string Lines() {
    std::string out;
    for (const auto& m : log.messages()) {
      if (m.message.rfind("lua:", 0) == 0) continue;
      out += (out.empty() ? "" : " | ") + std::string(engine::LogTypeName(m.type)) + ": " + m.message;
    }
    log.Clear();
    return out;
  }
  std::string G(const std::string& name) { return (dir / "gallery" / name).string(); }
};

// The size an independent reader finds in the written file: "PNG 16x8", "JPEG 16x8" or "?".
std::string ReadBack(const fs::path& p) {
  const std::string bytes = testfx::ReadFile(p);
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&img, bytes.data(), bytes.size())) {
    std::string out = "PNG " + std::to_string(img.width) + "x" + std::to_string(img.height);
    png_image_free(&img);
    return out;
  }
  tjhandle h = tjInitDecompress();
  int w = 0, hh = 0, sub = 0, cs = 0;
  const bool ok = tjDecompressHeader3(h, reinterpret_cast<const unsigned char*>(bytes.data()),
                                      static_cast<unsigned long>(bytes.size()), &w, &hh, &sub, &cs) == 0;
  tjDestroy(h);
  return ok ? "JPEG " + std::to_string(w) + "x" + std::to_string(hh) : "?";
}

TEST_F(DeviceServicesTest, APickIsScaledSavedAndHandedToTheFunction) {
  struct Case {
    const char* type;
    const char* result;
    const char* file;  // what the written file reads as; "" for none
    const char* saveLine;
  };
  const Case cases[] = {
      {"png", "16x8 true", "PNG 16x8", ""},
      {"jpg", "16x8 true", "JPEG 16x8", ""},
      {"jpeg", "16x8 false", "", " | Log: save failedunknown save type: jpeg"},
  };
  for (const Case& c : cases) {
    const fs::path out = dir / (std::string("out.") + c.type);
    Run(std::string("result = nil\nPhotoPicker.PickImage(16, 'Pick a photo', 'image/*', dir .. '/out.") + c.type +
        "', '" + c.type + "', function(tex, ok) result = tex.width .. 'x' .. tex.height .. ' ' .. tostring(ok) end)");
    EXPECT_EQ(Text("return tostring(result)"), "nil");  // the pick answers on the next frame
    Frame();
    EXPECT_EQ(Text("return result"), c.result) << c.type;
    EXPECT_EQ(Lines(), "Log: Permission result: Granted | Log: Image path: " + G("photo.png") + c.saveLine);
    EXPECT_EQ(fs::exists(out) ? ReadBack(out) : "", c.file) << c.type;
  }
  EXPECT_EQ(gallery::Records().lastTitle, "Pick a photo");
  EXPECT_EQ(gallery::Records().lastMaxSize, 16);
}

TEST_F(DeviceServicesTest, APickReplacesTheFileAndAPathThatNamesNoFileIsAFailedSave) {
  testfx::WriteFile(dir / "out.png", "old");
  Run("PhotoPicker.PickImage(0, '', 'image/png', dir .. '/out.png', 'png', function(t, ok) r1 = t.width .. "
      "tostring(ok) end)");
  Run("PhotoPicker.PickImage(8, '', 'image/png', dir .. '/x\\0.png', 'png', function(t, ok) r2 = tostring(ok) end)");
  Run("PhotoPicker.PickImage(8, '', 'image/png', dir .. '/no/such/dir/x.png', 'png', function(t, ok) r3 = tostring(ok) "
      "end)");
  Frame();
  EXPECT_EQ(Text("return r1 .. ' ' .. r2 .. ' ' .. r3"), "64true false false");
  EXPECT_EQ(ReadBack(dir / "out.png"), "PNG 64x32");
  EXPECT_NE(Lines().find("save failedthe path names no file"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir / "x"));
}

TEST_F(DeviceServicesTest, ACancelledOrRefusedPickCallsNothing) {
  const std::pair<std::optional<std::string>, std::string> answers[] = {
      {std::string(""), "Granted"}, {std::nullopt, "Denied"}, {std::nullopt, "ShouldAsk"}};
  for (const auto& [file, permission] : answers) {
    Pick(file, permission);
    Run("called = false\nPhotoPicker.PickImage(16, '', 'image/*', dir .. '/out.png', 'png', function() called = true "
        "end)");
    Frame();
    Frame();
    EXPECT_EQ(Text("return tostring(called)"), "false") << permission;
    EXPECT_EQ(Lines(), "Log: Permission result: " + permission);
  }
  EXPECT_FALSE(fs::exists(dir / "out.png"));
}

TEST_F(DeviceServicesTest, APickedFileThatDoesNotDecodeGivesNilAndFalse) {
  Pick("notes.txt");
  Run("PhotoPicker.PickImage(16, '', 'image/*', dir .. '/out.png', 'png', function(t, ok) r = tostring(t) .. ' ' .. "
      "tostring(ok) end)");
  Run("PhotoPicker.PickImage(16, '', 'image/*', dir .. '/out.png', 'png', nil)");
  Frame();
  EXPECT_EQ(Text("return r"), "nil false");
  const std::string one = "Log: Image path: " + G("notes.txt") +
                          " | Log: save failedno texture was loaded | Log: Couldn't load texture from " +
                          G("notes.txt");
  EXPECT_EQ(Lines(), "Log: Permission result: Granted | Log: Permission result: Granted | " + one + " | " + one);
  EXPECT_FALSE(fs::exists(dir / "out.png"));
}

TEST_F(DeviceServicesTest, SaveToAlbumReportsSucessOrFailed) {
  engine::Application::set_productName("Demo Game");
  testfx::WriteFile(dir / "shot.jpg", "jpeg bytes");
  Run(R"(
    results = {}
    Z5PhotoManger.SetSaveResultHandle(function(r) results[#results + 1] = r end)
    local go = GameObject("photos")
    manager = go:AddComponent("Z5PhotoManger")
    manager:SaveToAlbum(dir .. "/missing.jpg")
    manager:SaveToAlbum(dir .. "/shot\0.jpg")
    manager:SaveToAlbum(dir)
    manager:SaveToAlbum(dir .. "/shot.jpg")
  )");
  EXPECT_EQ(Text("return table.concat(results, ' ')"), "failed failed failed");
  Frame();
  EXPECT_EQ(Text("return table.concat(results, ' ')"), "failed failed failed sucess");
  EXPECT_EQ(testfx::ReadFile(dir / "data" / "Pictures" / "Demo Game" / "Img 1.png"), "jpeg bytes");
  Pick(std::nullopt, "Denied");
  Run("manager:SaveToAlbum(dir .. '/shot.jpg')");
  EXPECT_EQ(Text("return results[5]"), "failed");
  Frame();
  EXPECT_EQ(Text("return tostring(#results)"), "5");
  EXPECT_FALSE(fs::exists(dir / "data" / "Pictures" / "Demo Game" / "Img 2.png"));
  // Without a function nothing is reported, and nothing fails.
  Run("Z5PhotoManger.SetSaveResultHandle(nil)\nmanager:SaveToAlbum(dir .. '/missing.jpg')");
  EXPECT_EQ(Lines(), "");
}

TEST_F(DeviceServicesTest, ASecondPhotoManagerIsRemovedWhenCreated) {
  Run(R"(
    first = GameObject("a"):AddComponent("Z5PhotoManger")
    second = GameObject("b"):AddComponent("Z5PhotoManger")
    first.CallBack_PickImage_With_Base64 = function() end
    first.CallBack_ImageSavedToAlbum = function() end
  )");
  EXPECT_EQ(Text("return tostring(Z5PhotoManger.Instance == first) .. ' ' .. tostring(second)"), "true nil");
  EXPECT_NE(testfx::ErrorOf(*rt, "return first.CallBack_ImageSavedToAlbum"), "");
  Run("Object.Destroy(first)");
  Frame();
  EXPECT_EQ(Text("return tostring(Z5PhotoManger.Instance)"), "nil");
}

TEST_F(DeviceServicesTest, ScanFileAsksTheMediaScanner) {
  host::Z5PhotoManger::ScanFile({"/a.png", "/b.png"});
  EXPECT_EQ(java::StandInMedia::ScannedPaths(), (std::vector<std::string>{"/a.png", "/b.png"}));
  auto made = java::Journal::Find("android.media.MediaScannerConnection", "");
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0].Arg(0).TypeName(), java::kActivityClass);
}

TEST_F(DeviceServicesTest, MediaPlayerSlots) {
  Run(R"(
    got = {}
    Z5MediaPlayer.MediaPlayerEndCallback("early.mp4")
    Z5MediaPlayer.SetMediaPlayerBeginHandle(function(f) got[#got + 1] = "begin " .. f end)
    Z5MediaPlayer.SetMediaPlayerEndHandle(function(f) got[#got + 1] = "end " .. f end)
    Z5MediaPlayer.MediaPlayerBeginCallback("a.mp4")
    Z5MediaPlayer.MediaPlayerEndCallback("a.mp4")
    GameObject("player"):AddComponent("Z5MediaPlayer")
  )");
  engine::SendMessage("player", "MediaPlayerEndCallback", "b.mp4");
  Frame();
  EXPECT_EQ(Text("return table.concat(got, ', ')"), "begin a.mp4, end a.mp4, end b.mp4");
}

TEST_F(DeviceServicesTest, SharingDoesNothing) {
  EXPECT_EQ(Text(R"(
    local s = ShareManager.Instance()
    s:init()
    s:SetLuaCallBack(function() error("never called") end)
    s:SendToWeixin("t", "d", "tag", "/img.png", "ext")
    s:SendToQQ(1, "t", "d", "https://x", "/img.png")
    s:SendToWeixinWithPhoto(0, "tag", "/img.png", "ext", "act")
    s:SendToQQWithPhoto(1, "/img.png")
    s:SendToWXGameFriend("id", "t", "d", "media", "ext", "tag", "info")
    local sent = s:SendToQQGameFriend(1, "id", "t", "s", "https://x", "https://i", "p", "g", "e")
    Z5ShareManager.SetShareResultHandle(function() error("never called") end)
    local before = tostring(Z5ShareManager.Instance)
    local z = GameObject("share"):AddComponent("Z5ShareManager")
    z:ShareTexture("/img.png", 2)
    Z5ShareManager.Instance = z
    return tostring(sent) .. " " .. tostring(ShareManager.Instance() == s) .. " " .. before .. " " ..
      tostring(Z5ShareManager.Instance == z)
  )"),
            "true true nil true");
  EXPECT_EQ(Lines(), "");
}

TEST_F(DeviceServicesTest, TagsSplitAtEveryComma) {
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {"a,b,,c", {"a", "b", "", "c"}}, {"", {""}}, {",", {"", ""}}, {"news", {"news"}}, {"a,", {"a", ""}}};
  for (const auto& [text, tags] : cases) EXPECT_EQ(host::UMPush::SplitTags(text), tags) << text;
}

TEST_F(DeviceServicesTest, AProxyCalledFromAnotherThreadReachesTheScriptOnTheNextFrame) {
  Run("got = {}\nfunction onTags(n, joined) got[#got + 1] = n .. ':' .. joined end");
  lua::Function onTags = Run("return onTags")[0].AsFunction();
  std::thread::id ranOn;
  host::UMPush::AndroidTagsListener listener([&](const std::vector<std::string>& tags) {
    ranOn = std::this_thread::get_id();
    std::string joined;
    for (const auto& t : tags) joined += "[" + t + "]";
    onTags.Call(static_cast<int>(tags.size()), joined);
  });
  std::thread java([&] { java::Proxy::InvokeOn(listener, "OnTag", {java::Value("a,b,,c")}); });
  java.join();
  EXPECT_EQ(Text("return tostring(#got)"), "0");
  Frame();
  EXPECT_EQ(Text("return table.concat(got, ' ')"), "4:[a][b][][c]");
  EXPECT_EQ(ranOn, std::this_thread::get_id());
  // The same through the push wrapper, which answers from its own thread.
  Run("Z6Notification.AddTag('news', nil)\nZ6Notification.AddTag('sale', function() error('not used') end)");
  host::UMPush::GetTags(
      [&](const std::vector<std::string>& tags) { onTags.Call(static_cast<int>(tags.size()), tags[0]); });
  java::StandInThreads::Drain();
  EXPECT_EQ(Text("return tostring(#got)"), "1");
  Frame();
  EXPECT_EQ(Text("return got[2]"), "2:news");
  EXPECT_EQ(java::StandInPush::Tags(), (std::vector<std::string>{"news", "sale"}));
  EXPECT_EQ(Lines(), "");
}

TEST_F(DeviceServicesTest, PushCallsPassNewListenersAndAliasCallsRunOnTheInterfaceThread) {
  Run("Z6Notification.AddTag('news', nil)\nZ6Notification.DeleteTag('news', nil)\nZ6Notification.GetTags()");
  const auto add = java::Journal::Last(java::StandInPush::kClassName, "AddTag");
  ASSERT_TRUE(add);
  EXPECT_EQ(add->Arg(1).TypeName(), java::StandInPush::kRemainListener);
  EXPECT_EQ(java::Journal::Last(java::StandInPush::kClassName, "DeleteTag")->Arg(1).TypeName(),
            java::StandInPush::kRemainListener);
  EXPECT_EQ(java::Journal::Last(java::StandInPush::kClassName, "ListTag")->Arg(0).TypeName(),
            java::StandInPush::kTagsListener);

  std::vector<std::string> answers;
  host::UMPush::GetDeviceToken(
      [&](int status, const std::string& token) { answers.push_back(std::to_string(status) + " " + token); });
  host::UMPush::AddTag(
      "x", [&](int status, int remain) { answers.push_back(std::to_string(status) + " " + std::to_string(remain)); });
  host::UMPush::SetAlias("player7", "uid", [&](int status) { answers.push_back("alias " + std::to_string(status)); });
  host::UMPush::DeleteAlias("", "uid", [&](int status) { answers.push_back("alias " + std::to_string(status)); });
  EXPECT_EQ(java::Journal::Count(java::StandInPush::kClassName, "SetAlias"), 0);  // handed over, not yet run
  Frame();
  EXPECT_EQ(answers, (std::vector<std::string>{std::string("200 ") + java::StandInPush::kDeviceToken, "200 63",
                                               "alias 200", "alias 0"}));
  const auto alias = java::Journal::Last(java::StandInPush::kClassName, "SetAlias");
  ASSERT_TRUE(alias);
  EXPECT_EQ(alias->thread, java::StandInThreads::Id(java::StandInThreads::kUiThread));
  EXPECT_NE(alias->thread, std::this_thread::get_id());
  EXPECT_EQ(alias->Arg(2).TypeName(), java::StandInPush::kAliasListener);
  EXPECT_EQ(java::StandInPush::Aliases().at("uid"), std::vector<std::string>{"player7"});
  EXPECT_EQ(host::UMPush::SUCCESS, 200);
  EXPECT_EQ(host::UMPush::ERROR, 0);
}

TEST_F(DeviceServicesTest, PushFailuresOfTheJavaSideAreLoggedAsErrors) {
  java::Registry::Remove(java::StandInPush::kClassName);
  EXPECT_EQ(testfx::ErrorOf(*rt, "Z6Notification.AddTag('news', nil)\nZ6Notification.GetTags()"), "");
  EXPECT_EQ(Lines(),
            "Error: java.lang.ClassNotFoundException: com.quillfengame.umengpush.UMPushSDK | "
            "Error: java.lang.ClassNotFoundException: com.quillfengame.umengpush.UMPushSDK");
  java::Registry::Reset();  // the class is back; the next call opens it
  host::UMPush::AddAlias("a", "t", {});
  Frame();
  EXPECT_EQ(java::Journal::Count(java::StandInPush::kClassName, "AddAlias"), 1);
  EXPECT_EQ(Lines(), "");
  // A failure inside the handed-over call is the interface thread's: reported there.
  java::Registry::Remove(java::StandInPush::kClassName);
  host::UMPush::AddAlias("a", "t", {});
  EXPECT_EQ(Lines(), "");
  Frame();
  EXPECT_THAT(Lines(), ::testing::StartsWith("Error: java: uncaught exception on a Java thread: "
                                             "java.lang.NoSuchMethodError: no static method 'AddAlias'"));
}

}  // namespace
