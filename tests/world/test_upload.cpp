// Image files back into textures, the local "download", and the upload as a form with
// one file field "uploadFile", checked by the loopback server.

#include <chrono>
#include <thread>

#include "platform/engine/ImageEncode.h"
#include "resources/Z5HttpClient.h"
#include "tests/resources/HttpTestServer.h"
#include "tests/world/world_fixture.h"
#include "world/CaptureCamera.h"

namespace worldtest {
namespace {

using engine::Color32;
using engine::Texture2D;
using world::CaptureCamera;

httptest::HttpTestServer& Server() {
  static auto* server = new httptest::HttpTestServer();  // lives for the program
  return *server;
}

class UploadTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    StartLua();
    Run("URL = '" + Server().Url("") + "'");
  }
  void TearDown() override {
    engine::Engine::Reset();
    resources::Z5HttpClient::ResetStatics();
    WorldTest::TearDown();
  }
  // A 40 x 20 picture, green over the upper half and black below, as a JPEG file.
  std::string WritePicture(const std::string& name) {
    Texture2D* tex = Texture2D::Create(40, 20, engine::TextureFormat::RGB24);
    for (int y = 10; y < 20; ++y)
      for (int x = 0; x < 40; ++x) tex->SetPixel(x, y, Color32(0, 255, 0, 255));
    auto bytes = engine::ImageConversion::EncodeToJPG(*tex, 95);
    std::string s(bytes.begin(), bytes.end());
    testfx::WriteFile(dir / name, s);
    return s;
  }
  static bool StepUntilRecords(size_t n, double seconds = 5) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (Records().size() < n) {
      if (std::chrono::steady_clock::now() > end) return false;
      Step();
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return true;
  }
};

TEST_F(UploadTest, TexturesFromImageFilesOfThePersistentFolder) {
  WritePicture("pic.jpg");
  Texture2D* tex = CaptureCamera::GetTextureFromPath("pic.jpg");
  ASSERT_NE(tex, nullptr);
  EXPECT_EQ(tex->width(), 40) << "loading resizes the texture to the image";
  EXPECT_EQ(tex->height(), 20);
  const Color32 top = tex->GetPixel32(20, 15), bottom = tex->GetPixel32(20, 3);
  EXPECT_GT(top.g, 230);
  EXPECT_LT(bottom.g, 25);
  // A PNG file loads too.
  auto png = engine::ImageConversion::EncodeToPNG(*tex);
  testfx::WriteFile(dir / "pic.png", std::string(png.begin(), png.end()));
  Texture2D* fromPng = CaptureCamera::GetTextureFromPath("pic.png");
  ASSERT_NE(fromPng, nullptr);
  EXPECT_EQ(fromPng->GetPixel32(20, 15), top);

  EXPECT_TRUE(CaptureCamera::HasTexture("pic.jpg"));
  testfx::WriteFile(dir / "not-an-image.jpg", "plain text");
  fs::create_directories(dir / "folder.jpg");
  struct Case {
    const char* name;
    bool exists;
  };
  for (const Case& c : {Case{"missing.jpg", false}, Case{"not-an-image.jpg", true}, Case{"folder.jpg", false},
                        Case{"../pic.jpg", false}, Case{"/etc/hostname", false}, Case{"", false}}) {
    EXPECT_EQ(CaptureCamera::GetTextureFromPath(c.name), nullptr) << c.name;
    EXPECT_EQ(CaptureCamera::HasTexture(c.name), c.exists) << c.name;
  }
  EXPECT_TRUE(log.Contains(engine::LogType::Warning, "not-an-image.jpg is not a JPEG or PNG image"));
  // From scripts, a NUL byte names no file.
  EXPECT_TRUE(Run("return CaptureCamera.GetTextureFromPath('pic.jpg\\0x') == nil")[0].AsBool());
  EXPECT_FALSE(Run("return CaptureCamera.HasTexture('pic.jpg\\0')")[0].AsBool());
  EXPECT_EQ(Run("return CaptureCamera.GetTextureFromPath('pic.jpg').width")[0].AsInteger(), 40);
}

TEST_F(UploadTest, TheUploadPostsOneFileFieldWithTheJpegAndPassesTheAnswerOn) {
  WritePicture("up.jpg");
  Run(R"(CaptureCamera.UploadImage(URL .. '/multipart', 'up.jpg',
           function(text) Record('ok:' .. text) end, function(err) Record('err:' .. err) end))");
  ASSERT_TRUE(StepUntilRecords(1));
  ASSERT_EQ(Records()[0].rfind("ok:uploadFile|up.jpg|application/octet-stream|", 0), 0u) << Records()[0].substr(0, 80);
  auto last = Server().Last("/multipart");
  ASSERT_TRUE(last);
  EXPECT_THAT(last->Header("Content-Type").value_or(""), ::testing::HasSubstr("multipart/form-data"));
  // The server echoed one part: its bytes are a JPEG of the picture, encoded anew.
  const std::string prefix = "ok:uploadFile|up.jpg|application/octet-stream|";
  std::string body = Records()[0].substr(prefix.size());
  ASSERT_FALSE(body.empty());
  ASSERT_EQ(body.back(), '\n');
  body.pop_back();
  EXPECT_EQ(body.find("uploadFile|"), std::string::npos) << "one field only";
  Jpeg d = DecodeJpeg(body);
  ASSERT_TRUE(d.ok);
  EXPECT_EQ(d.width, 40);
  EXPECT_EQ(d.height, 20);
  EXPECT_TRUE(Near(d.At(20, 2), 0, 255, 0));

  // A failing server reaches the failure function.
  Records().clear();
  Run(R"(CaptureCamera.UploadImage(URL .. '/status/500', 'up.jpg',
           function(text) Record('ok:' .. text) end, function(err) Record('err:' .. err) end))");
  ASSERT_TRUE(StepUntilRecords(1));
  EXPECT_EQ(Records()[0], "err:HTTP/1.1 500 Internal Server Error");

  // UploadImageEx sends a texture under the given name.
  Records().clear();
  Run(R"(
    local tex = Texture2D.New(8, 4)
    CaptureCamera.UploadImageEx(URL .. '/multipart', 'shot.jpg', tex,
      function(text) Record(text) end, nil))");
  ASSERT_TRUE(StepUntilRecords(1));
  EXPECT_EQ(Records()[0].rfind("uploadFile|shot.jpg|application/octet-stream|", 0), 0u);
}

TEST_F(UploadTest, NothingIsSentForAMissingOrUndecodableFileOrNoTexture) {
  testfx::WriteFile(dir / "broken.jpg", std::string("\xFF\xD8\xFF\xE0 not really", 15));
  const int before = Server().RequestCount("/multipart");
  Run(R"(
    local ok = function(t) Record('ok') end
    local failed = function(e) Record('err') end
    CaptureCamera.UploadImage(URL .. '/multipart', 'missing.jpg', ok, failed)
    CaptureCamera.UploadImage(URL .. '/multipart', 'broken.jpg', ok, failed)
    CaptureCamera.UploadImage(URL .. '/multipart', '../escape.jpg', ok, failed)
    CaptureCamera.UploadImageEx(URL .. '/multipart', 'none.jpg', nil, ok, failed)
  )");
  Step(30);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  Step(5);
  EXPECT_TRUE(Records().empty());
  EXPECT_EQ(Server().RequestCount("/multipart"), before);
}

TEST_F(UploadTest, DownloadImageLooksOnlyAtTheLocalFile) {
  WritePicture("local.jpg");
  const int requests = Server().RequestCount();
  Run(R"(
    local ok = function(tex) Record('ok ' .. tex.width .. 'x' .. tex.height) end
    local failed = function() Record('failed') end
    CaptureCamera.DownloadImage(URL .. '/file', 'local.jpg', false, ok, failed)
    CaptureCamera.DownloadImage(URL .. '/file', 'local.jpg', true, ok, failed)
    CaptureCamera.DownloadImage(URL .. '/file', 'absent.jpg', false, ok, failed)
    CaptureCamera.DownloadImage(URL .. '/file', 'absent.jpg', false, nil, nil)
  )");
  EXPECT_THAT(Records(), ::testing::ElementsAre("ok 40x20", "failed", "failed"));
  EXPECT_EQ(Server().RequestCount(), requests);
}

}  // namespace
}  // namespace worldtest
