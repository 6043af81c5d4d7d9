// The player's gallery: the folder it names (--gallery, or GAME_DIR/gallery) and the
// device file's answers for the gallery plugin.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "player/Player.h"
#include "tests/fixtures/Images.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

class PlayerGalleryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("z5_player_gallery_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "data");
    fs::create_directories(root_ / "game" / "scenes");
    fs::create_directories(root_ / "game" / "resources" / "lua");
    fs::copy_file(fs::path(Z5_SOURCE_DIR) / "game" / "scenes" / "first.scene.json",
                  root_ / "game" / "scenes" / "first.scene.json");
    std::ofstream(root_ / "game" / "resources" / "lua" / "main.lua") << R"(
      function main()
        PhotoPicker.PickImage(8, "", "image/*", Application.persistentDataPath .. "/p.png", "png", function(t, ok)
          Debug.Log("picked " .. tostring(t and t.name) .. " " .. tostring(ok))
        end)
        return {}
      end
    )";
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  void Picture(const fs::path& folder, const std::string& name) {
    fs::create_directories(folder);
    std::ofstream(folder / name, std::ios::binary) << testfx::EncodePng(testfx::RedTopLeft(16, 16));
  }
  // The log of 10 frames, or "usage: " and the message.
  std::string Run(const std::vector<std::string>& args) {
    player::Options o = player::ParseOptions(args, "");
    o.gameDir = (root_ / "game").string();
    o.dataDir = (root_ / "data").string();
    o.frames = 10;
    std::atomic<bool> stop{false};
    std::ostringstream out;
    try {
      player::Run(o, stop, out);
    } catch (const player::UsageError& e) {
      return "usage: " + e.message;
    }
    return out.str();
  }
  fs::path root_;
};

TEST_F(PlayerGalleryTest, TheGalleryIsTheGameFoldersOrTheOneNamed) {
  EXPECT_THAT(Run({}), HasSubstr("[Log] Permission result: Granted"));
  EXPECT_THAT(Run({}), Not(HasSubstr("picked")));  // no gallery folder: cancelled
  Picture(root_ / "game" / "gallery", "a.png");
  EXPECT_THAT(Run({}), HasSubstr("[Log] picked a true"));
  Picture(root_ / "other", "b.png");
  EXPECT_THAT(Run({"--gallery", (root_ / "other").string()}), HasSubstr("[Log] picked b true"));
  EXPECT_THAT(Run({"--gallery", (root_ / "missing").string()}), HasSubstr("usage: gallery folder not found"));
  EXPECT_EQ(player::ParseOptions({"--gallery", "g"}, "").galleryDir, "g");
  EXPECT_THROW(player::ParseOptions({"--gallery"}, ""), player::UsageError);
}

TEST_F(PlayerGalleryTest, TheDeviceFileAnswersForTheUser) {
  Picture(root_ / "game" / "gallery", "a.png");
  Picture(root_ / "game" / "gallery", "b.png");
  auto device = [&](const std::string& json) {
    std::ofstream(root_ / "device.json") << json;
    return Run({"--device", (root_ / "device.json").string()});
  };
  EXPECT_THAT(device(R"({"galleryPick": "b.png"})"), HasSubstr("[Log] picked b true"));
  const std::string refused = device(R"({"galleryPermission": "Denied"})");
  EXPECT_THAT(refused, HasSubstr("[Log] Permission result: Denied"));
  EXPECT_THAT(refused, Not(HasSubstr("picked")));
  EXPECT_THAT(device(R"({"galleryPick": ""})"), Not(HasSubstr("picked")));
  EXPECT_THAT(device(R"({"galleryPermission": "maybe"})"), HasSubstr("usage: device file"));
}

}  // namespace
