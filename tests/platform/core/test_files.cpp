#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Files.h"

namespace fs = std::filesystem;

namespace {

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("z5_core_files_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Write(const std::string& name, const std::string& bytes) {
    std::string p = (dir_ / name).string();
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  }
  fs::path dir_;
};

TEST(FileNames, RelativeNamesAndUnnamedPaths) {
  struct Case {
    std::string name;
    bool relative;
  };
  const Case cases[] = {
      {"photo.jpg", true},     {"a/b/c.png", true},       {"a/..b/c", true},  {"", false},
      {"/etc/passwd", false},  {"../x", false},           {"a/../b", false},  {"a/..", false},
      {"..", false},           {std::string("a\0b", 3), false},
  };
  for (const Case& c : cases) EXPECT_EQ(core::files::IsRelativeName(c.name), c.relative) << c.name;
  EXPECT_TRUE(core::files::NamesFile("save.dat"));
  EXPECT_FALSE(core::files::NamesFile(std::string("save.dat\0.bak", 13)));
}

TEST_F(FilesTest, ReadsRegularFilesWithinTheBound) {
  std::string out;
  std::string p = Write("a.bin", std::string("ab\0cd", 5));
  EXPECT_FALSE(core::files::ReadFile(p, 5, out));
  EXPECT_EQ(out, std::string("ab\0cd", 5));
  EXPECT_EQ(core::files::ReadFile(p, 4, out), std::errc::file_too_large);
  EXPECT_TRUE(out.empty());
  std::string empty = Write("empty", "");
  EXPECT_FALSE(core::files::ReadFile(empty, 0, out));
}

TEST_F(FilesTest, FoldersFifosDevicesAndCutPathsReadAsMissing) {
  std::string fifo = (dir_ / "pipe").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string p = Write("save.dat", "keep");
  const std::string paths[] = {(dir_ / "none").string(), dir_.string(), fifo, "/dev/zero", p + std::string("\0.bak", 5)};
  for (const std::string& path : paths) {
    std::string out = "x";
    EXPECT_EQ(core::files::ReadFile(path, 1 << 20, out), std::errc::no_such_file_or_directory) << path;
    EXPECT_TRUE(out.empty());
  }
}

TEST_F(FilesTest, ReplacesRegularFilesOnlyAndNeverRenamesOverAFifo) {
  std::string fifo = (dir_ / "pipe").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::uint8_t bytes[] = {'n', 'e', 'w'};
  EXPECT_EQ(core::files::ReplaceFile(fifo, bytes), std::errc::operation_not_permitted);
  EXPECT_TRUE(fs::is_fifo(fifo)) << "still the FIFO";
  EXPECT_EQ(core::files::ReplaceFile(dir_.string(), bytes), std::errc::is_a_directory);
  std::string p = Write("save.dat", "old");
  EXPECT_FALSE(core::files::ReplaceFile(p, bytes));
  std::string out;
  EXPECT_FALSE(core::files::ReadFile(p, 16, out));
  EXPECT_EQ(out, "new");
  size_t entries = 0;
  for ([[maybe_unused]] auto& e : fs::directory_iterator(dir_)) ++entries;
  EXPECT_EQ(entries, 2u) << "no temporary left beside them";
}

}  // namespace
