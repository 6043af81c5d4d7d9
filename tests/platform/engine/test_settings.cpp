#include <gtest/gtest.h>

#include <sqlite3.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/Paths.h"
#include "platform/engine/Settings.h"

extern char** environ;

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr const char* kChildDirVar = "Z5_SETTINGS_CHILD_DIR";

fs::path MakeTempDir() {
  std::string tmpl = (fs::temp_directory_path() / "settings-test-XXXXXX").string();
  char* made = mkdtemp(tmpl.data());
  EXPECT_NE(made, nullptr);
  return fs::path(tmpl);
}

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = MakeTempDir();
    Paths::SetPersistentData(dir_.string());
    Settings::Close();
  }
  void TearDown() override {
    Settings::Close();
    Paths::SetPersistentData("");
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path file() const { return dir_ / "settings.sqlite"; }

  fs::path dir_;
};

// Reads a row straight from the file, as another program would.
std::optional<std::string> ReadRowText(const fs::path& file, const std::string& key) {
  sqlite3* db = nullptr;
  std::optional<std::string> out;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT CAST(value AS TEXT) FROM settings WHERE key = ?1", -1, &s, nullptr) ==
        SQLITE_OK) {
      sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
      if (sqlite3_step(s) == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(s, 0);
        out = t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
      }
      sqlite3_finalize(s);
    }
  }
  sqlite3_close(db);
  return out;
}

const std::vector<int> kInts = {0, 1, -1, 42, INT_MAX, INT_MIN};
const std::vector<float> kFloats = {0.0f, -0.0f, 0.1f, -3.25f, 1e-45f, 3.4028235e38f,
                                    std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
const std::vector<std::string> kStrings = {"", "plain", "h\xC3\xA9llo \xE4\xB8\x96\xE7\x95\x8C",
                                           std::string("nul\0inside", 10), std::string(100000, 'x'),
                                           "line\nbreak\ttab"};

void WriteAll() {
  for (std::size_t i = 0; i < kInts.size(); ++i) Settings::SetInt("i" + std::to_string(i), kInts[i]);
  for (std::size_t i = 0; i < kFloats.size(); ++i) Settings::SetFloat("f" + std::to_string(i), kFloats[i]);
  for (std::size_t i = 0; i < kStrings.size(); ++i) Settings::SetString("s" + std::to_string(i), kStrings[i]);
  Settings::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
}

void ExpectAll() {
  for (std::size_t i = 0; i < kInts.size(); ++i) EXPECT_EQ(Settings::GetInt("i" + std::to_string(i), 7), kInts[i]);
  for (std::size_t i = 0; i < kFloats.size(); ++i) {
    float got = Settings::GetFloat("f" + std::to_string(i), 7);
    EXPECT_EQ(got, kFloats[i]);
    EXPECT_EQ(std::signbit(got), std::signbit(kFloats[i])) << i;
  }
  for (std::size_t i = 0; i < kStrings.size(); ++i)
    EXPECT_EQ(Settings::GetString("s" + std::to_string(i), "default"), kStrings[i]) << i;
  EXPECT_TRUE(std::isnan(Settings::GetFloat("nan", 7)));
}

}  // namespace

TEST_F(SettingsTest, EachTypeRoundTrips) {
  WriteAll();
  ExpectAll();
  EXPECT_EQ(Settings::FilePath(), file().string());
  EXPECT_TRUE(fs::exists(file()));
}

TEST_F(SettingsTest, SurvivesCloseAndReopen) {
  WriteAll();
  Settings::Close();
  EXPECT_EQ(Settings::FilePath(), "");
  ExpectAll();
}

TEST_F(SettingsTest, EachChangeIsWrittenThroughAtOnce) {
  Settings::SetInt("coins", 12);
  Settings::SetString("name", "Ana");
  EXPECT_EQ(ReadRowText(file(), "coins"), "12");
  EXPECT_EQ(ReadRowText(file(), "name"), "Ana");
  Settings::SetInt("coins", 13);
  EXPECT_EQ(ReadRowText(file(), "coins"), "13");
  Settings::DeleteKey("name");
  EXPECT_EQ(ReadRowText(file(), "name"), std::nullopt);
  Settings::Save();  // nothing left to write
  EXPECT_EQ(ReadRowText(file(), "coins"), "13");
}

TEST_F(SettingsTest, ReadingAsAnotherTypeGivesTheDefault) {
  Settings::SetInt("int", 5);
  Settings::SetFloat("float", 2.5f);
  Settings::SetString("string", "12");
  for (int pass = 0; pass < 2; ++pass) {  // open, then re-opened
    EXPECT_EQ(Settings::GetFloat("int", -1), -1);
    EXPECT_EQ(Settings::GetString("int", "d"), "d");
    EXPECT_EQ(Settings::GetInt("float", -1), -1);
    EXPECT_EQ(Settings::GetString("float", "d"), "d");
    EXPECT_EQ(Settings::GetInt("string", -1), -1);  // not parsed
    EXPECT_EQ(Settings::GetFloat("string", -1), -1);
    EXPECT_EQ(Settings::GetInt("missing"), 0);
    EXPECT_EQ(Settings::GetFloat("missing"), 0);
    EXPECT_EQ(Settings::GetString("missing"), "");
    EXPECT_EQ(Settings::GetInt("missing", 9), 9);
    Settings::Close();
  }
  // A new type replaces the old one.
  Settings::SetString("int", "now text");
  EXPECT_EQ(Settings::GetInt("int", -1), -1);
  EXPECT_EQ(Settings::GetString("int"), "now text");
}

TEST_F(SettingsTest, DeleteKeyAndDeleteAll) {
  Settings::SetInt("a", 1);
  Settings::SetFloat("b", 2);
  Settings::SetString("c", "3");
  EXPECT_TRUE(Settings::HasKey("a"));
  EXPECT_TRUE(Settings::HasKey("b"));
  EXPECT_FALSE(Settings::HasKey("d"));
  Settings::DeleteKey("a");
  Settings::DeleteKey("never set");
  EXPECT_FALSE(Settings::HasKey("a"));
  EXPECT_EQ(Settings::GetInt("a", -1), -1);
  EXPECT_TRUE(Settings::HasKey("b"));
  Settings::Close();
  EXPECT_FALSE(Settings::HasKey("a"));
  EXPECT_TRUE(Settings::HasKey("c"));
  Settings::DeleteAll();
  EXPECT_FALSE(Settings::HasKey("b"));
  EXPECT_FALSE(Settings::HasKey("c"));
  Settings::Close();
  EXPECT_FALSE(Settings::HasKey("c"));
  Settings::SetInt("after", 1);  // still usable after DeleteAll
  EXPECT_EQ(Settings::GetInt("after"), 1);
}

TEST_F(SettingsTest, KeysAndValuesAreDataNeverSql) {
  const std::vector<std::string> keys = {
      "'; DROP TABLE settings; --", "key' OR '1'='1", "a\"b", "%", "_", "*", "?1", "", "a'b''c", "\\",
  };
  for (std::size_t i = 0; i < keys.size(); ++i) Settings::SetInt(keys[i], static_cast<int>(i) + 100);
  Settings::SetString("plain", "'); DELETE FROM settings; --");
  for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(Settings::GetInt(keys[i], -1), static_cast<int>(i) + 100) << keys[i];
  EXPECT_EQ(Settings::GetString("plain"), "'); DELETE FROM settings; --");
  // Neither a quote trick nor a pattern character matches other keys.
  EXPECT_FALSE(Settings::HasKey("x' OR '1'='1"));
  Settings::DeleteKey("%");
  EXPECT_FALSE(Settings::HasKey("%"));
  EXPECT_TRUE(Settings::HasKey("_"));
  EXPECT_TRUE(Settings::HasKey("plain"));
  Settings::Close();
  EXPECT_EQ(Settings::GetInt("'; DROP TABLE settings; --", -1), 100);
}

TEST_F(SettingsTest, ANewPersistentFolderOpensItsOwnFile) {
  Settings::SetInt("level", 3);
  fs::path other = dir_ / "other" / "nested";  // missing: created on first use
  Paths::SetPersistentData(other.string());
  EXPECT_FALSE(Settings::HasKey("level"));
  Settings::SetInt("level", 8);
  EXPECT_TRUE(fs::exists(other / "settings.sqlite"));
  EXPECT_EQ(Settings::FilePath(), (other / "settings.sqlite").string());
  Paths::SetPersistentData(dir_.string());
  EXPECT_EQ(Settings::GetInt("level"), 3);
  Paths::SetPersistentData(other.string());
  EXPECT_EQ(Settings::GetInt("level"), 8);
}

TEST_F(SettingsTest, AFileThatCannotOpenLogsOnceAndKeepsValuesInMemory) {
  struct Case {
    const char* what;
    std::function<void(const fs::path& dir)> spoil;
  };
  const Case cases[] = {
      {"not a database",
       [](const fs::path& dir) { std::ofstream(dir / "settings.sqlite") << std::string(4096, 'g'); }},
      {"a folder in the way", [](const fs::path& dir) { fs::create_directories(dir / "settings.sqlite"); }},
      {"the folder is a file",
       [](const fs::path& dir) {
         std::ofstream(dir / "blocked") << "x";
         Paths::SetPersistentData((dir / "blocked").string());
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::path dir = dir_ / c.what;
    fs::create_directories(dir);
    Paths::SetPersistentData(dir.string());
    c.spoil(dir);
    Settings::Close();
    LogCapture log;
    Settings::SetInt("k", 4);
    Settings::SetString("s", "v");
    EXPECT_EQ(Settings::GetInt("k"), 4);
    EXPECT_EQ(Settings::GetString("s"), "v");
    EXPECT_TRUE(Settings::HasKey("k"));
    Settings::DeleteKey("k");
    EXPECT_FALSE(Settings::HasKey("k"));
    int errors = 0;
    for (const auto& m : log.messages()) errors += m.type == LogType::Error;
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(log.Contains(LogType::Error, "Settings: cannot open"));
    EXPECT_EQ(Settings::FilePath(), "");
    Settings::Close();  // forgets the in-memory values
    EXPECT_FALSE(Settings::HasKey("s"));
  }
}

TEST_F(SettingsTest, NoFolderKeepsValuesInMemoryWithOneError) {
  Paths::SetPersistentData("");
  Settings::Close();
  LogCapture log;
  Settings::SetFloat("f", 1.5f);
  EXPECT_EQ(Settings::GetFloat("f"), 1.5f);
  EXPECT_EQ(Settings::GetInt("f", -2), -2);  // types kept in memory too
  EXPECT_EQ(log.messages().size(), 1u);
}

TEST_F(SettingsTest, ConcurrentCallersSeeTheirOwnValues) {
  std::vector<std::thread> threads;
  std::atomic<int> wrong{0};
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([t, &wrong] {
      for (int i = 0; i < 100; ++i) {
        std::string key = "t" + std::to_string(t) + "." + std::to_string(i % 10);
        Settings::SetInt(key, i);
        if (Settings::GetInt(key, -1) != i) ++wrong;
      }
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(wrong.load(), 0);
  Settings::Close();
  for (int t = 0; t < 4; ++t) EXPECT_EQ(Settings::GetInt("t" + std::to_string(t) + ".9"), 99);
}

// Run by AnotherProcessSeesTheChanges in a child process of this same program.
TEST(SettingsChild, ReadsAndWritesForItsParent) {
  const char* dir = std::getenv(kChildDirVar);
  if (!dir) GTEST_SKIP() << "runs only as the child of AnotherProcessSeesTheChanges";
  Paths::SetPersistentData(dir);
  Settings::Close();
  EXPECT_EQ(Settings::GetString("from.parent"), "hello child");
  EXPECT_EQ(Settings::GetInt("counter"), 1);
  Settings::SetInt("counter", 2);
  Settings::SetString("from.child", "hello parent");
  Settings::Close();
}

TEST_F(SettingsTest, AnotherProcessSeesTheChanges) {
  Settings::SetString("from.parent", "hello child");
  Settings::SetInt("counter", 1);

  std::string self = fs::read_symlink("/proc/self/exe").string();
  std::string filter = "--gtest_filter=SettingsChild.ReadsAndWritesForItsParent";
  std::string env = std::string(kChildDirVar) + "=" + dir_.string();
  std::vector<char*> argv = {self.data(), filter.data(), nullptr};
  std::vector<char*> envp;
  for (char** e = environ; *e; ++e) envp.push_back(*e);
  envp.push_back(env.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv.data(), envp.data()), 0);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the child's expectations failed";

  // Still open here: the child's writes are visible without a re-open.
  EXPECT_EQ(Settings::GetInt("counter"), 2);
  EXPECT_EQ(Settings::GetString("from.child"), "hello parent");
}
