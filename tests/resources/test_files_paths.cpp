// The path rule across every file operation that scripts reach: a path holding a NUL
// byte names no file, so nothing acts on the path cut at the NUL; each operation fails
// on its own road (an error, false, null, or a logged line).

#include "resources/Z5FileUtil.h"
#include "resources/Z5IO.h"
#include "resources/Z5PersistentData.h"
#include "test_files_fixture.h"

namespace filestest {
namespace {

using resources::Z5FileUtil;
using resources::Z5PersistentData;

struct PathCase {
  const char* lua;     // "$" stands for the case's folder; "\0" in the text is a NUL byte
  const char* result;  // what the call gives, tostring'd, or the error's part
};

std::string Sub(std::string code, const std::string& d) {
  for (std::size_t at; (at = code.find('$')) != std::string::npos;) code.replace(at, 1, d);
  return code;
}

// save.dat, keep/x and src.dat sit in the folder; a call on the cut path would reach them.
void Fill(const fs::path& d) {
  WriteFile(d / "save.dat", "keep");
  WriteFile(d / "keep/x", "x");
  WriteFile(d / "src.dat", "src");
  WriteFile(d / "package/a.txt", "asset");
}

TEST_F(FilesTest, APathWithANulByteNamesNoFileOnAnyOperation) {
  const PathCase cases[] = {
      {"Z5IO.SaveFile('$/save.dat\\0.bak', 'new')", "Z5IO.SaveFile: Null character in path."},
      {"Z5IO.MkDir('$/keep\\0/y')", "Z5IO.MkDir: Null character in path."},
      {"Z5IO.DeleteFile('$/save.dat\\0.bak')", "Z5IO.DeleteFile: Null character in path."},
      {"Z5IO.RemoveAllFileInDir('$/keep\\0/y')", "Z5IO.RemoveAllFileInDir: Null character in path."},
      {"Z5IO.DeleteDirectory('$/keep\\0/x', true)", "Z5IO.DeleteDirectory: Null character in path."},
      {"Z5IO.DeleteDirectory('$/keep\\0/x')", "Z5IO.DeleteDirectory: Null character in path."},
      {"Z5IO.Move('$/src.dat', '$/save.dat\\0.bak')", "Z5IO.Move: Null character in path."},
      {"Z5IO.Move('$/src.dat\\0.x', '$/moved')", "Z5IO.Move: Null character in path."},
      {"Z5IO.MoveFileFromStreamingAssetPath('a.txt', '$/save.dat\\0.bak')",
       "Z5IO.MoveFileFromStreamingAssetPath: Null character in path."},
      {"return Z5IO.FileExists('$/save.dat\\0.bak')", "false"},
      {"return Z5IO.DirectoryExists('$/keep\\0/x')", "false"},
      {"return Z5IO.Dirname('$/keep\\0/x')", "nil"},
      {"Z5CallSelfAndroid.CopyFileFromZip('a.txt', '$/save.dat\\0.bak')", "java.io.FileNotFoundException"},
      {"Z5CallSelfAndroid.CopyFromSteamAsset('a.txt', '$/save.dat\\0.bak')", "java.io.FileNotFoundException"},
      {"Z5CallSelfAndroid.CopyFileFromZip('a.txt\\0.x', '$/save.dat')", "java.io.FileNotFoundException"},
      {"return Z5CallSelfAndroid.CopyFromSteamAsset_S('a.txt', '$/save.dat\\0.bak')", "false"},
      {"return Z5CallSelfAndroid.CopyFileFromZip_S('a.txt', '$/save.dat\\0.bak')", "false"},
      {"return Z5CallSelfAndroid.MoveFileFromStreamingAssetPath_S('a.txt', '$/save.dat\\0.bak')", "false"},
      {"return Z5CallSelfAndroid.readFromStreamAsset('a.txt\\0.x')", "java.io.FileNotFoundException"},
  };
  StartLua();
  for (const PathCase& c : cases) {
    fs::path d = dir / "case";
    fs::remove_all(d);
    Fill(d);
    engine::Paths::SetStreamingAssets((d / "package").string());
    const auto before = Names(d);
    const std::string code = Sub(c.lua, d.string());
    std::string got = std::string(c.lua).starts_with("return")
                          ? RunText("local ok, v = pcall(function() " + code + " end) return ok and tostring(v) or v")
                          : ErrorOf(code);
    EXPECT_NE(got.find(c.result), std::string::npos) << c.lua << " gave " << got;
    EXPECT_EQ(got.find('\0'), std::string::npos) << c.lua << ": no NUL byte in what scripts and logs see";
    EXPECT_EQ(Names(d), before) << c.lua;
    EXPECT_EQ(ReadFile(d / "save.dat"), "keep") << c.lua;
    EXPECT_EQ(ReadFile(d / "keep/x"), "x") << c.lua;
    EXPECT_EQ(ReadFile(d / "src.dat"), "src") << c.lua;
  }
}

TEST_F(FilesTest, TheNativeWritersAndReadersLogAnUnnamedPathAndActOnNothing) {
  Fill(dir);
  engine::Paths::SetPersistentData(dir.string());
  const std::string cut = P("save.dat") + std::string("\0.bak", 5);
  const std::string data = "new";
  const std::function<void()> calls[] = {
      [&] { Z5FileUtil::WriteRawFile(cut, std::span(reinterpret_cast<const std::uint8_t*>(data.data()), 3)); },
      [&] { Z5FileUtil::WriteRawFile(cut, nullptr); },
      [&] { Z5FileUtil::WriteTextFile(cut, data); },
      [&] { Z5FileUtil::AppendTextFile(cut, data); },
      [&] { Z5FileUtil::Mkdir(P("keep") + std::string("\0/y/z.txt", 9)); },
      [&] { EXPECT_FALSE(Z5FileUtil::ReadRawFile(cut)); },
      [&] { EXPECT_FALSE(Z5FileUtil::ReadTextFile(cut)); },
      [&] { Z5PersistentData::Save(std::string("save.dat\0.bak", 13), data); },
      [&] { Z5PersistentData::Append("../outside.txt", data); },
      [&] { Z5PersistentData::SaveRaw("/tmp/abs.bin", {}); },
      [&] { EXPECT_FALSE(Z5PersistentData::Load(std::string("save.dat\0", 9))); },
      [&] { EXPECT_FALSE(Z5PersistentData::LoadRaw("keep/../save.dat")); },
  };
  const auto before = Names(dir);
  for (std::size_t i = 0; i < std::size(calls); ++i) {
    log.Clear();
    calls[i]();
    EXPECT_EQ(log.messages().size(), 1u) << "call " << i;
    EXPECT_TRUE(log.Contains(engine::LogType::Exception, "IOException: Z5")) << "call " << i;
    for (const auto& m : log.Lines()) EXPECT_EQ(m.find('\0'), std::string::npos) << "call " << i;
  }
  EXPECT_EQ(Names(dir), before);
  EXPECT_EQ(ReadFile(dir / "save.dat"), "keep");
  EXPECT_FALSE(fs::exists("/tmp/abs.bin"));
}

TEST_F(FilesTest, ReadersTakeRegularFilesOnlyAndWithinTheirBound) {
  WriteFile(dir / "plain.bin", "bytes");
  ASSERT_EQ(::mkfifo(P("pipe").c_str(), 0600), 0);
  struct Case {
    std::string path;
    bool read;
  };
  const Case cases[] = {{P("plain.bin"), true}, {P("none"), false}, {P("pipe"), false}, {"/dev/zero", false}};
  for (const Case& c : cases) {
    log.Clear();
    auto bytes = Z5FileUtil::ReadRawFile(c.path);
    EXPECT_EQ(bytes.has_value(), c.read) << c.path;
    EXPECT_TRUE(log.messages().empty()) << c.path << ": read as a missing file, not logged";
  }
  // The device bridge's packaged-file reads and copies take the same road.
  engine::Paths::SetStreamingAssets(dir.string());
  StartLua();
  EXPECT_EQ(RunText("return Z5CallSelfAndroid.readFromStreamAsset('plain.bin')"), "bytes");
  EXPECT_NE(ErrorOf("return Z5CallSelfAndroid.readFromStreamAsset('pipe')").find("java.io.FileNotFoundException"),
            std::string::npos);
  EXPECT_EQ(RunText("return tostring(Z5CallSelfAndroid.CopyFromSteamAsset_S('pipe', '" + P("out.bin") + "'))"),
            "false");
  EXPECT_FALSE(fs::exists(dir / "out.bin"));
}

}  // namespace
}  // namespace filestest
