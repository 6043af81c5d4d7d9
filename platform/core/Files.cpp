#include "platform/core/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <mutex>
#include <vector>

namespace core::files {

namespace fs = std::filesystem;

namespace {

std::mutex& faultMutex() {
  static std::mutex m;
  return m;
}
WriteFault& fault() {
  static WriteFault f;
  return f;
}

std::error_code Errno() { return std::error_code(errno, std::generic_category()); }

// A name beside the target no other writer uses: ".<name>.<pid>-<n>.tmp".
fs::path TempBeside(const fs::path& target) {
  static std::atomic<unsigned long> counter{0};
  std::string name = "." + target.filename().string() + "." + std::to_string(::getpid()) + "-" +
                     std::to_string(counter.fetch_add(1)) + ".tmp";
  return target.parent_path() / name;
}

constexpr std::size_t kChunk = 1 << 16;

std::error_code WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  WriteFault f;
  {
    std::lock_guard lock(faultMutex());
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

std::error_code ReadFile(const std::string& path, std::size_t maxBytes, std::string& out) {
  out.clear();
  const auto missing = std::make_error_code(std::errc::no_such_file_or_directory);
  if (!NamesFile(path)) return missing;
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return errno == ENOENT || errno == ENXIO ? missing : Errno();
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) return Errno();
  if (!S_ISREG(st.st_mode)) return missing;
  if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) return std::make_error_code(std::errc::file_too_large);
  out.resize(static_cast<std::size_t>(st.st_size));
  std::size_t got = 0;
  for (;;) {
    if (got == out.size()) {
      // The file grew since fstat: read on, up to one byte past the bound.
      if (out.size() > maxBytes) return std::make_error_code(std::errc::file_too_large);
      out.resize(std::min(std::min<std::size_t>(maxBytes, SIZE_MAX - 1) + 1, out.size() + kChunk));
    }
    ssize_t r = ::read(fd, out.data() + got, out.size() - got);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return Errno();
    if (r == 0) break;
    got += static_cast<std::size_t>(r);
  }
  if (got > maxBytes) return std::make_error_code(std::errc::file_too_large);
  out.resize(got);
  return {};
}

std::error_code ReplaceFile(const std::string& path, std::span<const std::uint8_t> bytes) {
  fs::path target(path);
  std::error_code ec;
  const fs::file_status st = fs::status(target, ec);
  if (fs::is_directory(st)) return std::make_error_code(std::errc::is_a_directory);
  // A device, FIFO or socket is never renamed over.
  if (fs::exists(st) && !fs::is_regular_file(st)) return std::make_error_code(std::errc::operation_not_permitted);
  fs::path tmp = TempBeside(target);
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return Errno();
  ec = WriteAll(fd, bytes);
  if (!ec && ::fsync(fd) != 0) ec = Errno();
  if (::close(fd) != 0 && !ec) ec = Errno();
  if (!ec) fs::rename(tmp, target, ec);
  if (ec) {
    std::error_code ignored;
    fs::remove(tmp, ignored);
  }
  return ec;
}

std::error_code MoveFile(const std::string& from, const std::string& to) {
  std::error_code ec;
  if (fs::equivalent(from, to, ec)) return {};
  ec.clear();
  fs::rename(from, to, ec);
  if (ec != std::errc::cross_device_link) return ec;
  // Another file system: copy beside the target, then drop the source.
  std::error_code rec;
  std::uintmax_t size = fs::file_size(from, rec);
  if (rec) return rec;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  int fd = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Errno();
  std::size_t got = 0;
  while (got < bytes.size()) {
    ssize_t r = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    got += static_cast<std::size_t>(r);
  }
  ::close(fd);
  if (got != bytes.size()) return std::make_error_code(std::errc::io_error);
  if (std::error_code wec = ReplaceFile(to, bytes)) return wec;
  fs::remove(from, rec);
  return rec;
}

std::string Describe(const std::error_code& ec, const std::string& path) {
  const std::string quoted = "'" + path + "'";
  if (ec == std::errc::no_such_file_or_directory) return "Could not find a part of the path " + quoted + ".";
  if (ec == std::errc::permission_denied || ec == std::errc::operation_not_permitted ||
      ec == std::errc::is_a_directory)
    return "Access to the path " + quoted + " is denied.";
  if (ec == std::errc::directory_not_empty) return "Directory not empty : " + quoted;
  if (ec == std::errc::not_a_directory) return "Not a directory : " + quoted;
  return ec.message() + " : " + quoted;
}

void SetWriteFault(WriteFault f) {
  std::lock_guard lock(faultMutex());
  fault() = std::move(f);
}

}  // namespace core::files
