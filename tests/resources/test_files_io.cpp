// The scripts' file toolbox: one table of error and no-error cases, run from C++
// and through the binding from Lua, each against a fresh folder.

#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "resources/Z5IO.h"
#include "test_files_fixture.h"

namespace filestest {
namespace {

using resources::Z5IO;

struct IoCase {
  const char* name;
  std::function<void(const fs::path& d)> setup;
  std::function<void(const std::string& d)> native;
  const char* lua;    // "$" stands for the case's folder
  const char* error;  // expected error (exact after "Z5IO."), or "" for none
  std::function<void(const fs::path& d)> check;
};

std::string Sub(std::string code, const std::string& d) {
  for (std::size_t at; (at = code.find('$')) != std::string::npos;) code.replace(at, 1, d);
  return code;
}

const std::vector<IoCase>& Cases() {
  static const std::vector<IoCase> cases = {
      {"SaveFileMakesParents", [](const fs::path&) {},
       [](const std::string& d) { Z5IO::SaveFile(d + "/a/b/c.bin", std::string_view("x\0y", 3)); },
       "Z5IO.SaveFile('$/a/b/c.bin', 'x\\0y')", "",
       [](const fs::path& d) { EXPECT_EQ(ReadFile(d / "a/b/c.bin"), std::string("x\0y", 3)); }},
      {"SaveFileTruncates", [](const fs::path& d) { WriteFile(d / "f.txt", "a much longer old text"); },
       [](const std::string& d) { Z5IO::SaveFile(d + "/f.txt", std::string_view("new")); },
       "Z5IO.SaveFile('$/f.txt', 'new')", "",
       [](const fs::path& d) {
         EXPECT_EQ(ReadFile(d / "f.txt"), "new");
         EXPECT_EQ(Names(d), std::vector<std::string>{"f.txt"}) << "no temporary left";
       }},
      {"SaveFileOntoAFolder", [](const fs::path& d) { fs::create_directories(d / "f.txt"); },
       [](const std::string& d) { Z5IO::SaveFile(d + "/f.txt", std::string_view("x")); },
       "Z5IO.SaveFile('$/f.txt', 'x')", "SaveFile: Access to the path '$/f.txt' is denied.",
       [](const fs::path& d) { EXPECT_TRUE(fs::is_directory(d / "f.txt")); }},
      {"SaveFileUnderAFile", [](const fs::path& d) { WriteFile(d / "plain", "p"); },
       [](const std::string& d) { Z5IO::SaveFile(d + "/plain/x.txt", std::string_view("x")); },
       "Z5IO.SaveFile('$/plain/x.txt', 'x')", "SaveFile: Not a directory : '$/plain'",
       [](const fs::path& d) { EXPECT_EQ(ReadFile(d / "plain"), "p"); }},
      {"MkDirWithParentsTwice", [](const fs::path&) {},
       [](const std::string& d) { Z5IO::MkDir(d + "/m/n/o"); Z5IO::MkDir(d + "/m/n/o"); },
       "Z5IO.MkDir('$/m/n/o'); Z5IO.MkDir('$/m/n/o')", "",
       [](const fs::path& d) { EXPECT_TRUE(fs::is_directory(d / "m/n/o")); }},
      {"MkDirOverAFile", [](const fs::path& d) { WriteFile(d / "m", "file"); },
       [](const std::string& d) { Z5IO::MkDir(d + "/m"); }, "Z5IO.MkDir('$/m')", "MkDir: Not a directory : '$/m'",
       [](const fs::path& d) { EXPECT_EQ(ReadFile(d / "m"), "file"); }},
      {"MkDirEmpty", [](const fs::path&) {}, [](const std::string&) { Z5IO::MkDir(""); }, "Z5IO.MkDir('')",
       "MkDir: The path is empty.", nullptr},
      {"DeleteFileMissing", [](const fs::path&) {}, [](const std::string& d) { Z5IO::DeleteFile(d + "/none"); },
       "Z5IO.DeleteFile('$/none/deeper')", "", nullptr},
      {"DeleteFileOfAFolderLeavesIt", [](const fs::path& d) { fs::create_directories(d / "keep"); },
       [](const std::string& d) { Z5IO::DeleteFile(d + "/keep"); }, "Z5IO.DeleteFile('$/keep')", "",
       [](const fs::path& d) { EXPECT_TRUE(fs::is_directory(d / "keep")); }},
      {"DeleteFileExisting", [](const fs::path& d) { WriteFile(d / "gone.txt", "x"); },
       [](const std::string& d) { Z5IO::DeleteFile(d + "/gone.txt"); }, "Z5IO.DeleteFile('$/gone.txt')", "",
       [](const fs::path& d) { EXPECT_FALSE(fs::exists(d / "gone.txt")); }},
      {"RemoveAllFileInDirMissing", [](const fs::path&) {},
       [](const std::string& d) { Z5IO::RemoveAllFileInDir(d + "/none"); }, "Z5IO.RemoveAllFileInDir('$/none')", "",
       nullptr},
      {"RemoveAllFileInDirKeepsSubfolders",
       [](const fs::path& d) {
         WriteFile(d / "r/a.txt", "a");
         WriteFile(d / "r/.hidden", "h");
         WriteFile(d / "r/sub/b.txt", "b");
       },
       [](const std::string& d) { Z5IO::RemoveAllFileInDir(d + "/r"); }, "Z5IO.RemoveAllFileInDir('$/r')", "",
       [](const fs::path& d) {
         EXPECT_EQ(Names(d / "r"), std::vector<std::string>{"sub"});
         EXPECT_EQ(ReadFile(d / "r/sub/b.txt"), "b");
       }},
      {"RemoveAllFileInDirOfAFile", [](const fs::path& d) { WriteFile(d / "f", "f"); },
       [](const std::string& d) { Z5IO::RemoveAllFileInDir(d + "/f"); }, "Z5IO.RemoveAllFileInDir('$/f')", "",
       [](const fs::path& d) { EXPECT_TRUE(fs::exists(d / "f")); }},
      {"DeleteDirectoryMissing", [](const fs::path&) {},
       [](const std::string& d) { Z5IO::DeleteDirectory(d + "/none", true); },
       "Z5IO.DeleteDirectory('$/none', true)", "DeleteDirectory: Could not find a part of the path '$/none'.",
       nullptr},
      {"DeleteDirectoryOfAFile", [](const fs::path& d) { WriteFile(d / "f", "f"); },
       [](const std::string& d) { Z5IO::DeleteDirectory(d + "/f", true); }, "Z5IO.DeleteDirectory('$/f', true)",
       "DeleteDirectory: Not a directory : '$/f'", [](const fs::path& d) { EXPECT_TRUE(fs::exists(d / "f")); }},
      {"DeleteDirectoryNotEmpty", [](const fs::path& d) { WriteFile(d / "full/x", "x"); },
       [](const std::string& d) { Z5IO::DeleteDirectory(d + "/full", false); },
       "Z5IO.DeleteDirectory('$/full', false)", "DeleteDirectory: Directory not empty : '$/full'",
       [](const fs::path& d) { EXPECT_TRUE(fs::exists(d / "full/x")); }},
      {"DeleteDirectoryEmptyFolder", [](const fs::path& d) { fs::create_directories(d / "empty"); },
       [](const std::string& d) { Z5IO::DeleteDirectory(d + "/empty", false); }, "Z5IO.DeleteDirectory('$/empty')",
       "", [](const fs::path& d) { EXPECT_FALSE(fs::exists(d / "empty")); }},
      {"DeleteDirectoryRecursive", [](const fs::path& d) { WriteFile(d / "tree/a/b/c", "c"); },
       [](const std::string& d) { Z5IO::DeleteDirectory(d + "/tree", true); },
       "Z5IO.DeleteDirectory('$/tree', true)", "", [](const fs::path& d) { EXPECT_FALSE(fs::exists(d / "tree")); }},
      {"MoveReplacesTheTarget",
       [](const fs::path& d) {
         WriteFile(d / "src.txt", "new");
         WriteFile(d / "to/dst.txt", "old");
       },
       [](const std::string& d) { Z5IO::Move(d + "/src.txt", d + "/to/dst.txt"); },
       "Z5IO.Move('$/src.txt', '$/to/dst.txt')", "",
       [](const fs::path& d) {
         EXPECT_FALSE(fs::exists(d / "src.txt"));
         EXPECT_EQ(ReadFile(d / "to/dst.txt"), "new");
       }},
      {"MoveMakesTheTargetFolder", [](const fs::path& d) { WriteFile(d / "src.txt", "s"); },
       [](const std::string& d) { Z5IO::Move(d + "/src.txt", d + "/x/y/z.txt"); },
       "Z5IO.Move('$/src.txt', '$/x/y/z.txt')", "",
       [](const fs::path& d) { EXPECT_EQ(ReadFile(d / "x/y/z.txt"), "s"); }},
      {"MoveOntoItself", [](const fs::path& d) { WriteFile(d / "same.txt", "kept"); },
       [](const std::string& d) { Z5IO::Move(d + "/same.txt", d + "/./same.txt"); },
       "Z5IO.Move('$/same.txt', '$/./same.txt')", "",
       [](const fs::path& d) { EXPECT_EQ(ReadFile(d / "same.txt"), "kept"); }},
      {"MoveMissingSourceKeepsTheTarget", [](const fs::path& d) { WriteFile(d / "dst.txt", "old"); },
       [](const std::string& d) { Z5IO::Move(d + "/none.txt", d + "/dst.txt"); },
       "Z5IO.Move('$/none.txt', '$/dst.txt')", "Move: Could not find file '$/none.txt'.",
       [](const fs::path& d) { EXPECT_EQ(ReadFile(d / "dst.txt"), "old"); }},
      {"MoveAFolder", [](const fs::path& d) { fs::create_directories(d / "folder"); },
       [](const std::string& d) { Z5IO::Move(d + "/folder", d + "/moved"); }, "Z5IO.Move('$/folder', '$/moved')",
       "Move: Could not find file '$/folder'.", [](const fs::path& d) { EXPECT_TRUE(fs::is_directory(d / "folder")); }},
      {"MoveOntoAFolder",
       [](const fs::path& d) {
         WriteFile(d / "src.txt", "s");
         fs::create_directories(d / "dst");
       },
       [](const std::string& d) { Z5IO::Move(d + "/src.txt", d + "/dst"); }, "Z5IO.Move('$/src.txt', '$/dst')",
       "Move: Access to the path '$/dst' is denied.",
       [](const fs::path& d) { EXPECT_EQ(ReadFile(d / "src.txt"), "s"); }},
  };
  return cases;
}

class IoTable : public FilesTest, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(IoTable, FromCppAndFromLua) {
  const IoCase& c = Cases()[GetParam()];
  StartLua();
  for (bool fromLua : {false, true}) {
    SCOPED_TRACE(fromLua ? "from Lua" : "from C++");
    fs::path d = dir / (fromLua ? "lua" : "cpp");
    fs::create_directories(d);
    c.setup(d);
    std::string want = *c.error ? "Z5IO." + Sub(c.error, d.string()) : "";
    std::string got = fromLua ? ErrorOf(Sub(c.lua, d.string())) : ErrorText([&] { c.native(d.string()); });
    EXPECT_EQ(got, want);
    if (c.check) c.check(d);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, IoTable, ::testing::Range<std::size_t>(0, Cases().size()),
                         [](const auto& i) { return std::string(Cases()[i.param].name); });

TEST_F(FilesTest, QueriesAndDirnameNeverRaise) {
  WriteFile(dir / "f.txt", "x");
  struct Q {
    std::string path;
    bool file, folder;
  } queries[] = {{P("f.txt"), true, false}, {dir.string(), false, true}, {P("none"), false, false},
                 {P("f.txt/under"), false, false}, {"", false, false}};
  for (const auto& q : queries) {
    EXPECT_EQ(Z5IO::FileExists(q.path), q.file) << q.path;
    EXPECT_EQ(Z5IO::DirectoryExists(q.path), q.folder) << q.path;
  }
  struct D {
    const char* path;
    std::optional<std::string> dirname;
  } names[] = {{"/a/b/c.txt", "/a/b"}, {"/a", "/"},     {"/", std::nullopt}, {"", std::nullopt},
               {"c.txt", ""},          {"a/b/", "a/b"}, {"/a//b///c", "/a/b"}};
  for (const auto& n : names) EXPECT_EQ(Z5IO::Dirname(n.path), n.dirname) << n.path;

  StartLua();
  EXPECT_EQ(RunText("return tostring(Z5IO.Dirname('/')) .. '|' .. Z5IO.Dirname('/x/y.lua') .. '|' .. "
                    "tostring(Z5IO.FileExists('" + P("f.txt") + "')) .. '|' .. tostring(Z5IO.DirectoryExists('" +
                    P("f.txt") + "'))"),
            "nil|/x|true|false");
}

TEST_F(FilesTest, MoveFromStreamingAssetsGoesThroughTheDeviceBridge) {
  engine::Paths::SetStreamingAssets(P("package"));
  WriteFile(dir / "package/conf/app.json", "{\"a\":1}");
  StartLua();
  EXPECT_EQ(ErrorOf("Z5IO.MoveFileFromStreamingAssetPath('conf/app.json', '" + P("out/deep/app.json") + "')"), "");
  EXPECT_EQ(ReadFile(dir / "out/deep/app.json"), "{\"a\":1}");
  auto e = java::Journal::Last(java::kDeviceClass, "CopyFileFromZip");
  ASSERT_TRUE(e);
  EXPECT_EQ(e->Arg(0), java::Value("conf/app.json"));
  EXPECT_NE(ErrorOf("Z5IO.MoveFileFromStreamingAssetPath('none.json', '" + P("out/n.json") + "')")
                .find("java.io.FileNotFoundException"),
            std::string::npos);
}

TEST_F(FilesTest, MoveAcrossFileSystemsCopiesThenDeletes) {
  fs::path shm = "/dev/shm";
  std::error_code ec;
  if (!fs::is_directory(shm, ec) || fs::status(shm).permissions() == fs::perms::none) GTEST_SKIP() << "no /dev/shm";
  fs::path other = shm / ("z5_files_move_" + std::to_string(::getpid()));
  fs::create_directories(other, ec);
  if (ec) GTEST_SKIP() << "cannot write /dev/shm";
  struct stat a {}, b {};
  ::stat(dir.c_str(), &a);
  ::stat(other.c_str(), &b);
  if (a.st_dev == b.st_dev) {
    fs::remove_all(other, ec);
    GTEST_SKIP() << "/dev/shm is on the same file system";
  }
  WriteFile(dir / "src.bin", std::string(100000, 'q'));
  WriteFile(other / "dst.bin", "old");
  EXPECT_EQ(ErrorText([&] { Z5IO::Move(P("src.bin"), (other / "dst.bin").string()); }), "");
  EXPECT_FALSE(fs::exists(dir / "src.bin"));
  EXPECT_EQ(ReadFile(other / "dst.bin"), std::string(100000, 'q'));
  EXPECT_EQ(Names(other), std::vector<std::string>{"dst.bin"});
  fs::remove_all(other, ec);
}

TEST_F(FilesTest, FailedSaveKeepsTheOldFile) {
  WriteFile(dir / "save.dat", "old contents");
  core::files::SetWriteFault([](std::size_t written) {
    return written > 0 ? std::make_error_code(std::errc::no_space_on_device) : std::error_code();
  });
  std::string err = ErrorText([&] { Z5IO::SaveFile(P("save.dat"), std::string(200000, 'n')); });
  EXPECT_EQ(err, "Z5IO.SaveFile: No space left on device : '" + P("save.dat") + "'");
  EXPECT_EQ(ReadFile(dir / "save.dat"), "old contents");
  EXPECT_EQ(Names(dir), std::vector<std::string>{"save.dat"});
}

}  // namespace
}  // namespace filestest
