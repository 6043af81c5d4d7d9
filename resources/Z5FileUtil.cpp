#include "resources/Z5FileUtil.h"

#include <filesystem>
#include <system_error>

#include "platform/core/Utf.h"
#include "platform/engine/Log.h"
#include "platform/core/Files.h"

namespace resources {

namespace fs = std::filesystem;

namespace {

void LogIo(const char* op, const std::error_code& ec, const std::string& path) {
  engine::Debug::LogException(std::string("IOException: Z5FileUtil.") + op + ": " + core::files::Describe(ec, path));
}

std::vector<std::string> Split(const std::string& path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    std::size_t slash = path.find('/', start);
    parts.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return parts;
}

}  // namespace

std::mutex& Z5FileUtil::stream_write_lock() {
  static std::mutex m;
  return m;
}

void Z5FileUtil::Mkdir(const std::string& path) {
  if (!core::files::NamesFile(path)) {
    LogIo("Mkdir", std::make_error_code(std::errc::invalid_argument), path);
    return;
  }
  std::vector<std::string> parts = Split(path);
  if (parts.back().find('.') != std::string::npos) parts.pop_back();
  if (parts.empty()) return;
  std::string folder = parts[0] + "/";
  for (std::size_t i = 1; i < parts.size(); ++i) {
    if (parts[i].empty()) return;
    folder += parts[i] + "/";
    std::error_code ec;
    if (fs::is_directory(folder, ec)) continue;
    if (!fs::create_directory(folder, ec) && !ec) ec = std::make_error_code(std::errc::file_exists);
    if (ec) {
      LogIo("Mkdir", ec, folder);
      return;
    }
  }
}

void Z5FileUtil::WriteRawFile(const std::string& path, std::span<const std::uint8_t> bytes) {
  std::lock_guard lock(stream_write_lock());
  if (!core::files::NamesFile(path)) {
    LogIo("WriteRawFile", std::make_error_code(std::errc::invalid_argument), path);
    return;
  }
  Mkdir(path);
  if (std::error_code ec = core::files::ReplaceFile(path, bytes)) LogIo("WriteRawFile", ec, path);
}

void Z5FileUtil::WriteRawFile(const std::string& path, std::nullptr_t) {
  std::lock_guard lock(stream_write_lock());
  if (!core::files::NamesFile(path)) {
    LogIo("WriteRawFile", std::make_error_code(std::errc::invalid_argument), path);
    return;
  }
  Mkdir(path);
  engine::Debug::LogWarning("trying to save an empty string             " + path);
}

void Z5FileUtil::WriteTextFile(const std::string& path, std::string_view text) {
  WriteRawFile(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

void Z5FileUtil::AppendTextFile(const std::string& path, std::string_view text) {
  std::lock_guard lock(stream_write_lock());
  if (!core::files::NamesFile(path)) {
    LogIo("AppendTextFile", std::make_error_code(std::errc::invalid_argument), path);
    return;
  }
  Mkdir(path);
  std::error_code ec;
  if (fs::is_directory(path, ec)) {
    LogIo("AppendTextFile", std::make_error_code(std::errc::is_a_directory), path);
    return;
  }
  if (std::error_code aec = core::files::AppendFile(
          path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size())))
    LogIo("AppendTextFile", aec, path);
}

std::optional<Z5FileUtil::Bytes> Z5FileUtil::ReadRawFile(const std::string& path) {
  std::error_code ec;
  if (!core::files::NamesFile(path)) {
    LogIo("ReadRawFile", std::make_error_code(std::errc::invalid_argument), path);
    return std::nullopt;
  }
  if (fs::is_directory(path, ec)) {
    LogIo("ReadRawFile", std::make_error_code(std::errc::is_a_directory), path);
    return std::nullopt;
  }
  // A FIFO or a device reads as missing: nothing waits on it or reads it without end.
  std::string raw;
  ec = core::files::ReadFile(path, kMaxReadBytes, raw);
  if (ec == std::errc::no_such_file_or_directory) return std::nullopt;
  if (ec) {
    LogIo("ReadRawFile", ec, path);
    return std::nullopt;
  }
  return Bytes(raw.begin(), raw.end());
}

std::optional<std::string> Z5FileUtil::ReadTextFile(const std::string& path) {
  std::optional<Bytes> bytes = ReadRawFile(path);
  if (!bytes) return std::nullopt;
  std::string_view raw(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  if (raw.starts_with("\xEF\xBB\xBF")) raw.remove_prefix(3);
  return core::ToUtf8(core::ToUtf16(raw));
}

}  // namespace resources
