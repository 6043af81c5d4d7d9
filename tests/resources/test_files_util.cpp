// Z5FileUtil's folder maker, writers under the one lock, readers, Z5PersistentData,
// and the demo's device page.

#include <atomic>
#include <thread>

#include "resources/Z5FileUtil.h"
#include "resources/Z5PersistentData.h"
#include "test_files_fixture.h"

namespace filestest {
namespace {

using resources::Z5FileUtil;
using resources::Z5PersistentData;

std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

TEST_F(FilesTest, WriteRawFileMakesEveryFolderFromTheRootDown) {
  std::string path = P("one/two/three/data.bin");
  Z5FileUtil::WriteRawFile(path, Bytes("abc"));
  EXPECT_EQ(ReadFile(path), "abc");
  EXPECT_TRUE(log.messages().empty()) << testing::PrintToString(log.Lines());
}

struct MkdirCase {
  const char* name;
  const char* path;  // under the test folder
  std::vector<const char*> made;
  std::vector<const char*> notMade;
};

class MkdirAlgorithm : public FilesTest, public ::testing::WithParamInterface<MkdirCase> {};

TEST_P(MkdirAlgorithm, FoldersOfTheFilePath) {
  Z5FileUtil::Mkdir(P(GetParam().path));
  for (const char* m : GetParam().made) EXPECT_TRUE(fs::is_directory(dir / m)) << m;
  for (const char* m : GetParam().notMade) EXPECT_FALSE(fs::exists(dir / m)) << m;
}

INSTANTIATE_TEST_SUITE_P(
    Paths, MkdirAlgorithm,
    ::testing::Values(MkdirCase{"fileNameDropped", "a/b/f.txt", {"a", "a/b"}, {"a/b/f.txt"}},
                      MkdirCase{"lastPartWithoutDotIsAFolder", "a/b/README", {"a/b/README"}, {}},
                      MkdirCase{"stopsAtDoubleSlash", "a//b/f.txt", {"a"}, {"a/b"}},
                      MkdirCase{"stopsAtTrailingSlash", "a/b/", {"a/b"}, {}},
                      MkdirCase{"dotInAFolderNameKept", "v1.2/x/f.txt", {"v1.2/x"}, {}}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(FilesTest, DoubleSlashWriteSucceedsOnlyWhenTheRestExists) {
  Z5FileUtil::WriteRawFile(P("p//q/f.txt"), Bytes("x"));
  EXPECT_FALSE(fs::exists(dir / "p/q"));
  EXPECT_TRUE(log.Contains(engine::LogType::Exception, "Z5FileUtil.WriteRawFile")) << testing::PrintToString(log.Lines());
  log.Clear();
  fs::create_directories(dir / "p/q");
  Z5FileUtil::WriteRawFile(P("p//q/f.txt"), Bytes("x"));
  EXPECT_EQ(ReadFile(dir / "p/q/f.txt"), "x");
  EXPECT_TRUE(log.messages().empty());
}

TEST_F(FilesTest, NameWithoutDotBecomesAFolderAndTheWriteIsLogged) {
  Z5FileUtil::WriteRawFile(P("cache/blob"), Bytes("x"));
  EXPECT_TRUE(fs::is_directory(dir / "cache/blob"));
  EXPECT_TRUE(log.Contains(engine::LogType::Exception,
                           "IOException: Z5FileUtil.WriteRawFile: Access to the path '" + P("cache/blob") + "' is denied."))
      << testing::PrintToString(log.Lines());
}

TEST_F(FilesTest, AbsentBytesWarnWithTheTrailingBlanksAndZeroBytesGiveAnEmptyFile) {
  WriteFile(dir / "keep.txt", "kept");
  Z5FileUtil::WriteRawFile(P("keep.txt"), nullptr);
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"[Warning] trying to save an empty string             " + P("keep.txt")});
  EXPECT_EQ(ReadFile(dir / "keep.txt"), "kept");

  Z5FileUtil::WriteRawFile(P("empty.txt"), std::vector<std::uint8_t>{});
  EXPECT_TRUE(fs::is_regular_file(dir / "empty.txt"));
  EXPECT_EQ(fs::file_size(dir / "empty.txt"), 0u);
}

TEST_F(FilesTest, FailedWriteLogsKeepsTheOldFileAndReleasesTheLock) {
  WriteFile(dir / "w.bin", "old");
  core::files::SetWriteFault([](std::size_t written) {
    return written >= 65536 ? std::make_error_code(std::errc::io_error) : std::error_code();
  });
  Z5FileUtil::WriteRawFile(P("w.bin"), std::vector<std::uint8_t>(300000, 7));
  EXPECT_EQ(ReadFile(dir / "w.bin"), "old");
  EXPECT_EQ(Names(dir), std::vector<std::string>{"w.bin"});
  EXPECT_EQ(log.Count("IOException: Z5FileUtil.WriteRawFile"), 1);
  ASSERT_TRUE(Z5FileUtil::stream_write_lock().try_lock()) << "the lock is released after a failure";
  Z5FileUtil::stream_write_lock().unlock();
}

TEST_F(FilesTest, ConcurrentWritersTakeTurnsAndNoReaderSeesATornFile) {
  const std::string path = P("shared/state.bin");
  constexpr int kWriters = 6, kRounds = 15;
  constexpr std::size_t kSize = 200000;
  std::atomic<bool> stop{false};
  std::atomic<int> torn{0}, reads{0};
  std::thread reader([&] {
    while (!stop.load()) {
      auto bytes = Z5FileUtil::ReadRawFile(path);
      if (!bytes) continue;
      ++reads;
      if (bytes->size() != kSize || std::count(bytes->begin(), bytes->end(), (*bytes)[0]) != static_cast<long>(kSize))
        ++torn;
    }
  });
  std::vector<std::thread> writers;
  for (int w = 0; w < kWriters; ++w) {
    writers.emplace_back([&, w] {
      std::vector<std::uint8_t> mine(kSize, static_cast<std::uint8_t>('A' + w));
      for (int r = 0; r < kRounds; ++r) Z5FileUtil::WriteRawFile(path, mine);
    });
  }
  for (auto& t : writers) t.join();
  stop = true;
  reader.join();
  EXPECT_EQ(torn.load(), 0);
  auto last = Z5FileUtil::ReadRawFile(path);
  ASSERT_TRUE(last);
  ASSERT_EQ(last->size(), kSize);
  EXPECT_EQ(std::count(last->begin(), last->end(), (*last)[0]), static_cast<long>(kSize));
  EXPECT_EQ(Names(dir / "shared"), std::vector<std::string>{"state.bin"});
  EXPECT_TRUE(log.messages().empty());
}

TEST_F(FilesTest, ReadersGiveNullForMissingAndLogOtherFailures) {
  EXPECT_FALSE(Z5FileUtil::ReadRawFile(P("none.bin")));
  EXPECT_FALSE(Z5FileUtil::ReadTextFile(P("none.txt")));
  EXPECT_TRUE(log.messages().empty());
  fs::create_directories(dir / "folder.txt");
  EXPECT_FALSE(Z5FileUtil::ReadTextFile(P("folder.txt")));
  EXPECT_EQ(log.Count("Z5FileUtil.ReadRawFile"), 1);

  WriteFile(dir / "t.txt", "\xEF\xBB\xBFh\xC3\xA9 \xC0!");
  EXPECT_EQ(Z5FileUtil::ReadTextFile(P("t.txt")), "h\xC3\xA9 \xEF\xBF\xBD!");
  EXPECT_EQ(Z5FileUtil::ReadRawFile(P("t.txt"))->size(), 9u);
}

TEST_F(FilesTest, AppendAddsAtTheEndAndMakesTheFile) {
  Z5FileUtil::AppendTextFile(P("logs/a.log"), "one\n");
  Z5FileUtil::AppendTextFile(P("logs/a.log"), "two\n");
  EXPECT_EQ(ReadFile(dir / "logs/a.log"), "one\ntwo\n");
  Z5FileUtil::AppendTextFile(P("logs"), "x");
  EXPECT_EQ(log.Count("Z5FileUtil.AppendTextFile"), 1);
}

TEST_F(FilesTest, PersistentDataMapsRelativePaths) {
  engine::Paths::SetPersistentData(P("persist"));
  EXPECT_EQ(Z5PersistentData::getPersistentPath(""), P("persist") + "/");
  EXPECT_EQ(Z5PersistentData::getPersistentPath("a/b.txt"), P("persist") + "/a/b.txt");
  Z5PersistentData::Save("save/slot1.json", "{\"hp\":3}");
  Z5PersistentData::Append("save/slot1.json", "\n");
  EXPECT_EQ(Z5PersistentData::Load("save/slot1.json"), "{\"hp\":3}\n");
  Z5PersistentData::SaveRaw("raw.bin", Bytes(std::string("\0\1", 2)));
  EXPECT_EQ(Z5PersistentData::LoadRaw("raw.bin"), Bytes(std::string("\0\1", 2)));
  EXPECT_FALSE(Z5PersistentData::Load("missing.json"));
}

TEST_F(FilesTest, DemoDevicePageWritesAndReadsBackUnderThePersistentFolder) {
  engine::Paths::SetBuiltinResources(std::string(Z5_SOURCE_DIR) + "/game/resources");
  java::DeviceFacts f;
  f.systemModel = "Demo Phone";
  java::StandInCallMethod::SetFacts(f);
  StartLua();
  auto r = Run("local device = require('lua.demo_device')\nreturn device.run('" + P("persist") + "')");
  ASSERT_EQ(r.size(), 1u);
  EXPECT_TRUE(r[0].Truthy()) << testing::PrintToString(log.Lines());
  std::string text = ReadFile(dir / "persist/demo/device.txt");
  EXPECT_NE(text.find("model=Demo Phone\n"), std::string::npos) << text;
  EXPECT_NE(text.find("platform=android\n"), std::string::npos) << text;
  EXPECT_TRUE(log.Contains("device: wrote and read back")) << testing::PrintToString(log.Lines());
  EXPECT_FALSE(Run("return require('lua.demo_device').run(nil)")[0].Truthy());
}

}  // namespace
}  // namespace filestest
