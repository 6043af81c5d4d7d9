// The device-gallery plugin stand-in: picks over a folder with the phone's answers,
// loads with a real decode and downscale, and saves into album folders.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Messages.h"
#include "platform/engine/Paths.h"
#include "platform/engine/Texture.h"
#include "platform/gallery/Gallery.h"
#include "platform/java/StandInDevice.h"
#include "tests/fixtures/Images.h"
#include "tests/fixtures/ScriptTest.h"

namespace {

namespace fs = std::filesystem;

class GalleryTest : public ::testing::Test {
 protected:
  engine::EngineScope scope;
  fs::path dir = testfx::ScratchDir("z5_gallery");
  std::string oldData = engine::Paths::PersistentData();

  GalleryTest() {
    gallery::Reset();
    java::StandInDevice::ResetProfile();
    fs::create_directories(dir / "pictures");
    fs::create_directories(dir / "data");
    gallery::SetFolder((dir / "pictures").string());
    engine::Paths::SetPersistentData((dir / "data").string());
  }
  ~GalleryTest() override {
    gallery::Reset();
    java::StandInDevice::ResetProfile();
    engine::Paths::SetPersistentData(oldData);
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  void Answer(const std::string& permission, std::optional<std::string> pick) {
    java::DeviceProfile p;
    p.galleryPermission = permission;
    p.galleryPick = std::move(pick);
    java::StandInDevice::SetProfile(p);
  }
  void Picture(const std::string& name, const std::string& bytes) { testfx::WriteFile(dir / "pictures" / name, bytes); }

  // The pick's answer after a frame: "cancelled", the file name, or "none" (no call).
  std::string PickName(const std::string& mime, gallery::Permission expect = gallery::Permission::Granted) {
    std::string got = "none";
    EXPECT_EQ(
        gallery::GetImageFromGallery(
            [&](std::optional<std::string> path) { got = path ? fs::path(*path).filename().string() : "cancelled"; },
            "title", mime, 512),
        expect);
    EXPECT_EQ(got, "none");  // answers come on the next frame
    engine::Engine::Step(0.02f);
    return got;
  }
};

TEST_F(GalleryTest, PicksFollowTheFilterAndThePhonesAnswers) {
  Picture("b.png", testfx::EncodePng(testfx::RedTopLeft(4, 4)));
  Picture("a.jpg", testfx::EncodeJpeg(testfx::RedTopLeft(4, 4)));
  Picture("notes.txt", "hello");
  EXPECT_EQ(PickName("image/*"), "a.jpg");
  EXPECT_EQ(PickName("image/png"), "b.png");
  EXPECT_EQ(PickName("video/mp4"), "cancelled");
  Answer("Granted", "notes.txt");  // the user may pick anything
  EXPECT_EQ(PickName("image/*"), "notes.txt");
  Answer("Granted", "");
  EXPECT_EQ(PickName("image/*"), "cancelled");
  Answer("Granted", "../outside.png");
  EXPECT_EQ(PickName("image/*"), "cancelled");
  Answer("Denied", std::nullopt);
  EXPECT_EQ(PickName("image/*", gallery::Permission::Denied), "none");
  Answer("ShouldAsk", std::nullopt);
  EXPECT_EQ(PickName("image/*", gallery::Permission::ShouldAsk), "none");
  gallery::SetFolder("");
  Answer("Granted", std::nullopt);
  EXPECT_EQ(PickName("image/*"), "cancelled");
  EXPECT_EQ(gallery::Records().lastMaxSize, 512);
  EXPECT_EQ(gallery::Records().picks, 9);
}

TEST_F(GalleryTest, LoadsScaleDownKeepingTheAspect) {
  Picture("wide.png", testfx::EncodePng(testfx::RedTopLeft(64, 32)));
  std::string error;
  engine::Texture2D* full = gallery::LoadImageAtPath((dir / "pictures" / "wide.png").string(), -1);
  ASSERT_NE(full, nullptr);
  EXPECT_EQ(full->width(), 64);
  EXPECT_EQ(full->name(), "wide");
  engine::Texture2D* small = gallery::LoadImageAtPath((dir / "pictures" / "wide.png").string(), 16);
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(small->width(), 16);
  EXPECT_EQ(small->height(), 8);
  // Row 0 is the bottom: the red quarter is at the top left.
  EXPECT_EQ(small->GetPixel32(0, 7).r, 255);
  EXPECT_EQ(small->GetPixel32(0, 7).b, 0);
  EXPECT_EQ(small->GetPixel32(15, 0).b, 255);
  EXPECT_EQ(small->GetPixel32(15, 0).a, 255);
}

TEST_F(GalleryTest, FilesThatDoNotLoadGiveNullWithAReason) {
  Picture("notes.png", "not an image at all");
  Picture("cut.png", testfx::EncodePng(testfx::RedTopLeft(8, 8)).substr(0, 40));
  const std::string cases[] = {"notes.png", "cut.png", "missing.png"};
  for (const auto& name : cases) {
    std::string error;
    EXPECT_EQ(gallery::LoadImageAtPath((dir / "pictures" / name).string(), 16, false, true, false, &error), nullptr)
        << name;
    EXPECT_FALSE(error.empty()) << name;
  }
  fs::create_directories(dir / "pictures" / "folder.png");
  EXPECT_EQ(gallery::LoadImageAtPath((dir / "pictures" / "folder.png").string()), nullptr);
}

TEST_F(GalleryTest, SavesNumberFilesInTheAlbumAndReportOnTheNextFrame) {
  std::vector<std::string> results;
  auto save = [&](const std::string& album, const std::string& pattern) {
    return gallery::SaveImageToGallery(
        "bytes", album, pattern, [&](std::optional<std::string> error) { results.push_back(error ? *error : "ok"); });
  };
  EXPECT_EQ(save("Demo", "Img {0}.png"), gallery::Permission::Granted);
  EXPECT_EQ(save("Demo", "Img {0}.png"), gallery::Permission::Granted);
  EXPECT_TRUE(results.empty());
  engine::Engine::Step(0.02f);
  EXPECT_EQ(results, (std::vector<std::string>{"ok", "ok"}));
  EXPECT_EQ(testfx::ReadFile(dir / "data" / "Pictures" / "Demo" / "Img 1.png"), "bytes");
  EXPECT_TRUE(fs::exists(dir / "data" / "Pictures" / "Demo" / "Img 2.png"));
  EXPECT_EQ(gallery::Records().lastSavedPath, (dir / "data" / "Pictures" / "Demo" / "Img 2.png").string());

  results.clear();
  const std::pair<std::string, std::string> bad[] = {
      {"..", "Img {0}.png"}, {"a/b", "x.png"}, {"Demo", "../x.png"}, {"", "x.png"}};
  for (const auto& [album, pattern] : bad) EXPECT_EQ(save(album, pattern), gallery::Permission::Granted);
  engine::Engine::Step(0.02f);
  ASSERT_EQ(results.size(), 4u);
  for (const auto& r : results) EXPECT_NE(r, "ok");
  EXPECT_FALSE(fs::exists(dir / "data" / "x.png"));

  results.clear();
  Answer("Denied", std::nullopt);
  EXPECT_EQ(save("Demo", "Img {0}.png"), gallery::Permission::Denied);
  engine::Engine::Step(0.02f);
  EXPECT_TRUE(results.empty());
  EXPECT_FALSE(fs::exists(dir / "data" / "Pictures" / "Demo" / "Img 3.png"));
}

TEST_F(GalleryTest, TheDeviceFileGivesTheGalleryAnswers) {
  auto p = java::StandInDevice::ParseProfile(R"({"galleryPermission": "ShouldAsk", "galleryPick": "x.png"})", "f");
  EXPECT_EQ(p.galleryPermission, "ShouldAsk");
  EXPECT_EQ(p.galleryPick, "x.png");
  EXPECT_THROW(java::StandInDevice::ParseProfile(R"({"galleryPermission": "Maybe"})", "f"), java::DeviceProfileError);
  EXPECT_THROW(java::StandInDevice::ParseProfile(R"({"galleryPick": 3})", "f"), java::DeviceProfileError);
}

}  // namespace
