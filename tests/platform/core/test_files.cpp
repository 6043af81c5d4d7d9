#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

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
  std::string Read(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (auto& e : fs::directory_iterator(dir_)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }
  fs::path dir_;
};

std::span<const std::uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

mode_t ModeOf(const std::string& p) {
  struct stat st {};
  EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
  return st.st_mode;
}

// The pid of a process that has ended.
pid_t EndedPid() {
  pid_t pid = ::fork();
  if (pid == 0) ::_exit(0);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return pid;
}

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

TEST_F(FilesTest, ReplaceKeepsLongNamesAndPermissionBits) {
  // The temporary is short whatever the name: a 250-byte name still saves.
  std::string longName = (dir_ / std::string(250, 'n')).string();
  EXPECT_FALSE(core::files::ReplaceFile(longName, Bytes("long")));
  EXPECT_EQ(Read(longName), "long");

  std::string secret = Write("secret.dat", "old");
  ASSERT_EQ(::chmod(secret.c_str(), 0600), 0);
  std::string script = Write("run.sh", "old");
  ASSERT_EQ(::chmod(script.c_str(), 0750), 0);
  EXPECT_FALSE(core::files::ReplaceFile(secret, Bytes("new")));
  EXPECT_FALSE(core::files::ReplaceFile(script, Bytes("new")));
  EXPECT_EQ(ModeOf(secret) & 07777, 0600u);
  EXPECT_EQ(ModeOf(script) & 07777, 0750u);
  EXPECT_EQ(Read(secret), "new");
  EXPECT_EQ(Names(), (std::vector<std::string>{std::string(250, 'n'), "run.sh", "secret.dat"}));
}

TEST_F(FilesTest, NonRegularTargetsAreWrittenIntoOrFailNeverReplaced) {
  std::string fifo = (dir_ / "pipe").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // No reader: the write fails at once, as a non-blocking open does.
  EXPECT_TRUE(core::files::ReplaceFile(fifo, Bytes("lost")));
  EXPECT_TRUE(S_ISFIFO(ModeOf(fifo)));
  // With a reader, the bytes go into the pipe.
  std::string got;
  std::thread reader([&] {
    int fd = ::open(fifo.c_str(), O_RDONLY);
    char buf[64];
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) got.append(buf, static_cast<size_t>(n));
    ::close(fd);
  });
  std::error_code ec;
  for (int i = 0; i < 500; ++i) {
    ec = core::files::ReplaceFile(fifo, Bytes("through the pipe"));
    if (ec != std::errc::no_such_device_or_address) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  reader.join();
  EXPECT_FALSE(ec) << ec.message();
  EXPECT_EQ(got, "through the pipe");
  EXPECT_TRUE(S_ISFIFO(ModeOf(fifo)));
  EXPECT_EQ(core::files::MoveFile(Write("src", "s"), fifo), std::errc::operation_not_permitted);
  EXPECT_TRUE(S_ISFIFO(ModeOf(fifo)));

  if (::geteuid() != 0) GTEST_SKIP() << "device nodes need root";
  // The numbers of /dev/full and /dev/null, made here.
  std::string full = (dir_ / "full").string(), null = (dir_ / "null").string();
  ASSERT_EQ(::mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);
  ASSERT_EQ(::mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
  EXPECT_EQ(core::files::ReplaceFile(full, Bytes("x")), std::errc::no_space_on_device);
  EXPECT_FALSE(core::files::ReplaceFile(null, Bytes("x")));
  EXPECT_TRUE(S_ISCHR(ModeOf(full)));
  EXPECT_TRUE(S_ISCHR(ModeOf(null)));
}

TEST_F(FilesTest, AFolderThatRefusesNewNamesIsWrittenInPlaceWithANote) {
  fs::path ro = dir_ / "ro";
  fs::create_directories(ro);
  std::string file = (ro / "save.dat").string();
  std::ofstream(file) << "old";
  ASSERT_EQ(::chmod(file.c_str(), 0666), 0);
  ASSERT_EQ(::chmod(ro.c_str(), 0555), 0);
  ASSERT_EQ(::chmod(dir_.c_str(), 0755), 0);
  // In a child that cannot add names to the folder (root is made nobody).
  pid_t pid = ::fork();
  if (pid == 0) {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(10);
    std::string note;
    core::files::SetNoteSink([&](const std::string& n) { note = n; });
    if (core::files::ReplaceFile(file, Bytes("new"))) ::_exit(11);
    if (note.find("written in place") == std::string::npos) ::_exit(12);
    if (!core::files::ReplaceFile((ro / "other.dat").string(), Bytes("x"))) ::_exit(13);
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ::chmod(ro.c_str(), 0755);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(Read(file), "new");
  EXPECT_FALSE(fs::exists(ro / "other.dat"));
}

TEST_F(FilesTest, StaleTemporariesOfEndedProcessesAreRemovedByTheNextWrite) {
  const std::string prefix(core::files::kTempPrefix);
  const std::string dead = prefix + std::to_string(EndedPid()) + ".3";
  const std::string live = prefix + std::to_string(::getppid()) + ".0";
  const std::string own = prefix + std::to_string(::getpid()) + ".99";
  Write(dead, std::string(4096, 'd'));
  Write(live, "l");
  Write(own, "o");
  Write(prefix + "abc.1", "not one of ours");
  Write("other.txt", "kept");
  EXPECT_FALSE(core::files::ReplaceFile((dir_ / "save.dat").string(), Bytes("s")));
  std::vector<std::string> kept{live, own, prefix + "abc.1", "other.txt", "save.dat"};
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(Names(), kept);
}

TEST_F(FilesTest, AppendsMakeTheFileAndNeverWaitOnAFifo) {
  std::string p = (dir_ / "log.txt").string();
  EXPECT_FALSE(core::files::AppendFile(p, Bytes("a")));
  EXPECT_FALSE(core::files::AppendFile(p, Bytes("b")));
  EXPECT_EQ(Read(p), "ab");
  std::string fifo = (dir_ / "pipe").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(core::files::AppendFile(fifo, Bytes("x")), std::errc::no_such_device_or_address);
  EXPECT_EQ(core::files::AppendFile(p + std::string("\0x", 2), Bytes("x")), std::errc::invalid_argument);
  EXPECT_EQ(Read(p), "ab");
}

TEST_F(FilesTest, UnnamedPathsActOnNothing) {
  std::string p = Write("save.dat", "keep");
  std::string cut = p + std::string("\0.bak", 5);
  EXPECT_EQ(core::files::ReplaceFile(cut, Bytes("x")), std::errc::invalid_argument);
  EXPECT_EQ(core::files::MoveFile(Write("src", "s"), cut), std::errc::invalid_argument);
  EXPECT_EQ(core::files::MoveFile(cut, (dir_ / "moved").string()), std::errc::invalid_argument);
  EXPECT_EQ(Read(p), "keep");
  EXPECT_EQ(Names(), (std::vector<std::string>{"save.dat", "src"}));
  EXPECT_EQ(core::files::Describe(std::make_error_code(std::errc::invalid_argument), cut), "Null character in path.");
}

}  // namespace
