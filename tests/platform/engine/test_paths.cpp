#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/engine/Paths.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "paths-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    top_ = tmpl;
    root_ = top_ / "resources";
    Write("lua/main.lua", "print('main')\n");
    Write("lua/sub/mod.txt", std::string("binary\r\n\0text", 13));
    Write("data/config.json", "{}");
    Write("data/config.bytes", "first in name order");
    Write("lua/noext", "no extension");
    fs::create_directories(root_ / "lua" / "folder.lua");  // a folder, not a resource
    Write("../secret.txt", "outside");                     // beside the resources folder
    Paths::SetBuiltinResources(root_.string());
  }
  void TearDown() override {
    Paths::SetBuiltinResources("");
    std::error_code ec;
    fs::remove_all(top_, ec);
  }
  void Write(const std::string& rel, const std::string& bytes) {
    fs::path p = root_ / rel;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
  }

  fs::path top_, root_;
};

}  // namespace

TEST_F(ResourcesTest, FindsANameWithoutItsExtension) {
  auto main = Resources::Find("lua/main");
  ASSERT_TRUE(main);
  EXPECT_EQ(fs::path(*main), root_ / "lua" / "main.lua");
  EXPECT_EQ(Resources::LoadText("lua/main"), "print('main')\n");
  // Any extension; the bytes come back untouched.
  EXPECT_EQ(Resources::LoadText("lua/sub/mod"), std::string("binary\r\n\0text", 13));
  // Several extensions: the first in name order.
  EXPECT_EQ(Resources::LoadText("data/config"), "first in name order");
  // A dot segment stays inside the folder.
  EXPECT_EQ(Resources::LoadText("lua/./main"), "print('main')\n");
}

TEST_F(ResourcesTest, RejectsNamesThatAreNotResources) {
  const char* names[] = {
      "",                     // empty
      "lua/main.lua",         // the extension is not part of the name
      "lua/missing",          // no such file
      "missing/main",         // no such folder
      "lua/noext",            // a file needs an extension to be a resource
      "lua/folder",           // a folder is not a resource
      "lua/",                 // no file name
      "lua",                  // a folder, named without extension
      "../secret",            // climbs out
      "lua/../../secret",     // climbs out further down
      "lua/../data/config",   // ".." is refused even when it would stay inside
  };
  for (const char* name : names) {
    EXPECT_EQ(Resources::Find(name), std::nullopt) << name;
    EXPECT_EQ(Resources::LoadText(name), std::nullopt) << name;
  }
  // Absolute names, even of a file inside the folder.
  EXPECT_EQ(Resources::Find((root_ / "lua" / "main").string()), std::nullopt);
  EXPECT_EQ(Resources::Find((top_ / "secret").string()), std::nullopt);
}

TEST_F(ResourcesTest, NoFolderMeansNoResources) {
  Paths::SetBuiltinResources("");
  EXPECT_EQ(Resources::Find("lua/main"), std::nullopt);
  Paths::SetBuiltinResources((top_ / "not-there").string());
  EXPECT_EQ(Resources::Find("lua/main"), std::nullopt);
  EXPECT_EQ(Resources::LoadText("lua/main"), std::nullopt);
  Paths::SetBuiltinResources(root_.string());
  EXPECT_TRUE(Resources::Find("lua/main"));
}

TEST(Paths, FoldersAreKeptAndSafeToReadWhileSet) {
  Paths::SetStreamingAssets("/data/streaming");
  Paths::SetPersistentData("/data/persistent");
  EXPECT_EQ(Paths::StreamingAssets(), "/data/streaming");
  EXPECT_EQ(Paths::PersistentData(), "/data/persistent");

  // Readers copy the text under the lock, so a concurrent change never tears it.
  const std::string a(200, 'a'), b(300, 'b');
  std::thread writer([&] {
    for (int i = 0; i < 2000; ++i) Paths::SetPersistentData(i % 2 ? a : b);
  });
  int torn = 0;
  for (int i = 0; i < 2000; ++i) {
    std::string got = Paths::PersistentData();
    if (got != a && got != b && got != "/data/persistent") ++torn;
  }
  writer.join();
  EXPECT_EQ(torn, 0);
  Paths::SetStreamingAssets("");
  Paths::SetPersistentData("");
}
