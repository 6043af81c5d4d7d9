#include "platform/core/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace core::files {

namespace fs = std::filesystem;

namespace {

std::mutex& hooksMutex() {
  static std::mutex m;
  return m;
}
WriteFault& fault() {
  static WriteFault f;
  return f;
}
NoteSink& noteSink() {
  static NoteSink s;
  return s;
}

void Note(const std::string& text) {
  NoteSink sink;
  {
    std::lock_guard lock(hooksMutex());
    sink = noteSink();
  }
  if (sink) sink(text);
}

std::error_code Errno() { return std::error_code(errno, std::generic_category()); }
std::error_code Unnamed() { return std::make_error_code(std::errc::invalid_argument); }

struct Fd {
  int fd = -1;
  Fd() = default;
  explicit Fd(int f) : fd(f) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
  int release() { return std::exchange(fd, -1); }
  // Closes now; the close's failure, or none.
  std::error_code Close() {
    if (fd < 0) return {};
    int r = ::close(std::exchange(fd, -1));
    return r != 0 ? Errno() : std::error_code{};
  }
};

// Opens without waiting on a FIFO or a device, then lets reads and writes block.
int OpenNoWait(const std::string& path, int flags) {
  int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return -1;
  int fl = ::fcntl(fd, F_GETFL);
  if (fl >= 0) ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
  return fd;
}

// ".z5tmp.<pid>.<n>": short whatever the target's name, and telling whose it is.
fs::path TempBeside(const fs::path& target) {
  static std::atomic<unsigned long> counter{0};
  std::string name = std::string(kTempPrefix) + std::to_string(::getpid()) + "." + std::to_string(counter.fetch_add(1));
  return target.parent_path() / name;
}

// The process id in a temporary's name, or nothing for any other name.
std::optional<long> TempOwner(std::string_view name) {
  if (!name.starts_with(kTempPrefix)) return std::nullopt;
  name.remove_prefix(kTempPrefix.size());
  std::size_t dot = name.find('.');
  if (dot == 0 || dot == std::string_view::npos || dot + 1 == name.size()) return std::nullopt;
  long pid = 0;
  auto [end, err] = std::from_chars(name.data(), name.data() + dot, pid);
  if (err != std::errc() || end != name.data() + dot || pid <= 0) return std::nullopt;
  std::string_view n = name.substr(dot + 1);
  if (!std::all_of(n.begin(), n.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
  return pid;
}

// Removes the temporaries that processes no longer running left in the folder.
void RemoveStaleTemporaries(const fs::path& folder) {
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return;
  const long self = static_cast<long>(::getpid());
  while (const dirent* e = ::readdir(dir)) {
    std::optional<long> pid = TempOwner(e->d_name);
    if (!pid || *pid == self || *pid > std::numeric_limits<pid_t>::max()) continue;
    if (::kill(static_cast<pid_t>(*pid), 0) == 0 || errno != ESRCH) continue;  // it runs (perhaps as another user)
    struct stat st {};
    if (::fstatat(::dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
    ::unlinkat(::dirfd(dir), e->d_name, 0);
  }
  ::closedir(dir);
}

constexpr std::size_t kChunk = 1 << 16;

std::error_code WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  WriteFault f;
  {
    std::lock_guard lock(hooksMutex());
    f = fault();
  }
  std::size_t done = 0;
  while (done < bytes.size()) {
    if (f) {
      if (std::error_code ec = f(done)) return ec;
    }
    std::size_t n = std::min(kChunk, bytes.size() - done);
    ssize_t w = ::write(fd, bytes.data() + done, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return Errno();
    }
    done += static_cast<std::size_t>(w);
  }
  if (f && bytes.empty()) return f(0);
  return {};
}

// A target that is not a regular file: written into as a plain open would, or failed
// (a FIFO without a reader, a socket).
std::error_code WriteInto(const std::string& path, std::span<const std::uint8_t> bytes) {
  Fd fd(OpenNoWait(path, O_WRONLY));
  if (fd.fd < 0) return Errno();
  struct stat st {};
  if (::fstat(fd.fd, &st) == 0 && S_ISREG(st.st_mode) && ::ftruncate(fd.fd, 0) != 0) return Errno();
  if (std::error_code ec = WriteAll(fd.fd, bytes)) return ec;
  return fd.Close();
}

// The folder refused a new name: truncate the file and write it where it is.
std::error_code WriteInPlace(const std::string& path, std::span<const std::uint8_t> bytes) {
  Fd fd(OpenNoWait(path, O_WRONLY | O_TRUNC));
  if (fd.fd < 0) return Errno();
  std::error_code ec = WriteAll(fd.fd, bytes);
  if (!ec && ::fsync(fd.fd) != 0) ec = Errno();
  if (std::error_code cec = fd.Close(); !ec) ec = cec;
  if (!ec) Note("'" + path + "' was written in place: its folder refuses new files");
  return ec;
}

// ReplaceFile, with the mode a new file gets (nothing: 0666 less the umask).
std::error_code Replace(const std::string& path, std::span<const std::uint8_t> bytes,
                        std::optional<mode_t> newMode) {
  if (!NamesFile(path)) return Unnamed();
  const fs::path target(path);
  struct stat st {};
  const bool exists = ::stat(path.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) return std::make_error_code(std::errc::is_a_directory);
  if (exists && !S_ISREG(st.st_mode)) return WriteInto(path, bytes);

  RemoveStaleTemporaries(target.parent_path());
  const fs::path tmp = TempBeside(target);
  const bool setMode = exists || newMode;
  Fd fd(::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, setMode ? 0600 : 0666));
  if (fd.fd < 0) {
    std::error_code ec = Errno();
    if (exists && (ec == std::errc::permission_denied || ec == std::errc::operation_not_permitted) &&
        ::access(path.c_str(), W_OK) == 0)
      return WriteInPlace(path, bytes);
    return ec;
  }
  if (exists) {
    // The replacement is the replaced file's: its owner where we may, and its bits.
    if ((st.st_uid != ::geteuid() || st.st_gid != ::getegid()) && ::fchown(fd.fd, st.st_uid, st.st_gid) != 0) {
      // Not ours to give away: the replacement stays ours.
    }
    ::fchmod(fd.fd, st.st_mode & 07777);
  } else if (newMode) {
    ::fchmod(fd.fd, *newMode & 07777);
  }
  std::error_code ec = WriteAll(fd.fd, bytes);
  if (!ec && ::fsync(fd.fd) != 0) ec = Errno();
  if (std::error_code cec = fd.Close(); !ec) ec = cec;
  if (!ec) fs::rename(tmp, target, ec);
  if (ec) {
    std::error_code ignored;
    fs::remove(tmp, ignored);
  }
  return ec;
}

}  // namespace

bool NamesFile(std::string_view path) { return path.find('\0') == std::string_view::npos; }

bool IsRelativeName(std::string_view name) {
  if (name.empty() || !NamesFile(name) || name.front() == '/') return false;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    if (name.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

int OpenRegularFile(const std::string& path, std::error_code& ec, std::uint64_t* size) {
  ec.clear();
  const auto missing = std::make_error_code(std::errc::no_such_file_or_directory);
  if (!NamesFile(path)) {
    ec = missing;
    return -1;
  }
  Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (fd.fd < 0) {
    ec = errno == ENOENT || errno == ENXIO ? missing : Errno();
    return -1;
  }
  struct stat st {};
  if (::fstat(fd.fd, &st) != 0) {
    ec = Errno();
    return -1;
  }
  if (!S_ISREG(st.st_mode)) {
    ec = missing;
    return -1;
  }
  // Of the status flags that F_SETFL sets, the open gave O_NONBLOCK only: clearing them
  // all clears it (the access mode is not among them).
  ::fcntl(fd.fd, F_SETFL, 0);
  if (size) *size = static_cast<std::uint64_t>(st.st_size);
  return fd.release();
}

int OpenRegularFileForWriting(const std::string& path, bool append, std::error_code& ec) {
  ec.clear();
  if (!NamesFile(path)) {
    ec = Unnamed();
    return -1;
  }
  Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666));
  if (fd.fd < 0) {
    ec = errno == ENXIO || errno == EISDIR ? std::make_error_code(std::errc::permission_denied) : Errno();
    return -1;
  }
  struct stat st {};
  if (::fstat(fd.fd, &st) != 0) {
    ec = Errno();
    return -1;
  }
  if (!S_ISREG(st.st_mode)) {
    ec = std::make_error_code(std::errc::permission_denied);
    return -1;
  }
  if (append ? ::lseek(fd.fd, 0, SEEK_END) < 0 : ::ftruncate(fd.fd, 0) != 0) {
    ec = Errno();
    return -1;
  }
  int fl = ::fcntl(fd.fd, F_GETFL);
  if (fl >= 0) ::fcntl(fd.fd, F_SETFL, fl & ~O_NONBLOCK);
  return fd.release();
}

std::error_code ReadFile(const std::string& path, std::size_t maxBytes, std::string& out) {
  out.clear();
  std::error_code ec;
  Fd fd(OpenRegularFile(path, ec));
  if (fd.fd < 0) return ec;
  struct stat st {};
  if (::fstat(fd.fd, &st) != 0) return Errno();
  if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) return std::make_error_code(std::errc::file_too_large);
  out.resize(static_cast<std::size_t>(st.st_size));
  std::size_t got = 0;
  for (;;) {
    if (got == out.size()) {
      // The file grew since fstat (or reports no size): read on, up to one byte past the bound.
      if (out.size() > maxBytes) break;
      out.resize(std::min(std::min<std::size_t>(maxBytes, SIZE_MAX - 1) + 1, out.size() + kChunk));
    }
    ssize_t r = ::read(fd.fd, out.data() + got, out.size() - got);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) {
      ec = Errno();
      out.clear();
      return ec;
    }
    if (r == 0) break;
    got += static_cast<std::size_t>(r);
  }
  if (got > maxBytes) {
    out.clear();
    return std::make_error_code(std::errc::file_too_large);
  }
  out.resize(got);
  return {};
}

std::error_code ReplaceFile(const std::string& path, std::span<const std::uint8_t> bytes) {
  return Replace(path, bytes, std::nullopt);
}

std::error_code AppendFile(const std::string& path, std::span<const std::uint8_t> bytes) {
  if (!NamesFile(path)) return Unnamed();
  Fd fd(::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666));
  if (fd.fd < 0) return Errno();
  int fl = ::fcntl(fd.fd, F_GETFL);
  if (fl >= 0) ::fcntl(fd.fd, F_SETFL, fl & ~O_NONBLOCK);
  if (std::error_code ec = WriteAll(fd.fd, bytes)) return ec;
  return fd.Close();
}

std::error_code MoveFile(const std::string& from, const std::string& to) {
  if (!NamesFile(from) || !NamesFile(to)) return Unnamed();
  std::error_code ec;
  if (fs::equivalent(from, to, ec)) return {};
  struct stat target {};
  if (::stat(to.c_str(), &target) == 0 && !S_ISREG(target.st_mode) && !S_ISDIR(target.st_mode))
    return std::make_error_code(std::errc::operation_not_permitted);
  ec.clear();
  fs::rename(from, to, ec);
  if (ec != std::errc::cross_device_link) return ec;
  // Another file system: copy beside the target, then drop the source.
  struct stat source {};
  if (::stat(from.c_str(), &source) != 0) return Errno();
  std::string bytes;
  if (std::error_code rec = ReadFile(from, std::numeric_limits<std::size_t>::max() - 1, bytes)) return rec;
  std::span<const std::uint8_t> view(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  if (std::error_code wec = Replace(to, view, source.st_mode)) return wec;
  std::error_code rec;
  fs::remove(from, rec);
  return rec;
}

std::string Describe(const std::error_code& ec, const std::string& path) {
  if (!NamesFile(path)) return "Null character in path.";
  const std::string quoted = "'" + path + "'";
  if (ec == std::errc::no_such_file_or_directory) return "Could not find a part of the path " + quoted + ".";
  if (ec == std::errc::permission_denied || ec == std::errc::operation_not_permitted ||
      ec == std::errc::is_a_directory)
    return "Access to the path " + quoted + " is denied.";
  if (ec == std::errc::directory_not_empty) return "Directory not empty : " + quoted;
  if (ec == std::errc::not_a_directory) return "Not a directory : " + quoted;
  return ec.message() + " : " + quoted;
}

void SetNoteSink(NoteSink sink) {
  std::lock_guard lock(hooksMutex());
  noteSink() = std::move(sink);
}

void SetWriteFault(WriteFault f) {
  std::lock_guard lock(hooksMutex());
  fault() = std::move(f);
}

}  // namespace core::files
