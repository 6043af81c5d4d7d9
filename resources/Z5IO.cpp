#include "resources/Z5IO.h"

#include <filesystem>
#include <system_error>

#include "host/Z5CallSelfAndroid.h"
#include "platform/lua/Error.h"
#include "platform/core/Files.h"

namespace resources {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Raise(const char* op, const std::string& what) {
  throw lua::Error(std::string("Z5IO.") + op + ": " + what);
}
[[noreturn]] void Raise(const char* op, const std::error_code& ec, const std::string& path) {
  Raise(op, core::files::Describe(ec, path));
}

void RequirePath(const char* op, const std::string& path) {
  if (path.empty()) Raise(op, "The path is empty.");
  if (!core::files::NamesFile(path)) Raise(op, "Null character in path.");
}

void MakeParent(const char* op, const std::string& path) {
  fs::path folder = fs::path(path).parent_path();
  if (folder.empty()) return;
  std::error_code ec;
  if (fs::is_directory(folder, ec)) return;
  fs::create_directories(folder, ec);
  if (!ec && !fs::is_directory(folder, ec)) ec = std::make_error_code(std::errc::not_a_directory);
  if (ec) Raise(op, ec, folder.string());
}

}  // namespace

void Z5IO::SaveFile(const std::string& path, std::span<const std::uint8_t> bytes) {
  RequirePath("SaveFile", path);
  MakeParent("SaveFile", path);
  if (std::error_code ec = core::files::ReplaceFile(path, bytes)) Raise("SaveFile", ec, path);
}

void Z5IO::SaveFile(const std::string& path, std::string_view bytes) {
  SaveFile(path, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

void Z5IO::MkDir(const std::string& path) {
  RequirePath("MkDir", path);
  std::error_code ec;
  if (fs::is_directory(path, ec)) return;
  fs::create_directories(path, ec);
  if (!ec && !fs::is_directory(path, ec)) ec = std::make_error_code(std::errc::not_a_directory);
  if (ec) Raise("MkDir", ec, path);
}

std::optional<std::string> Z5IO::Dirname(const std::string& path) {
  if (!core::files::NamesFile(path)) return std::nullopt;
  const std::size_t root = !path.empty() && path[0] == '/' ? 1 : 0;
  std::size_t end = path.size();
  if (end <= root) return std::nullopt;
  while (end > root && path[--end] != '/') {
  }
  while (end > root && path[end - 1] == '/') --end;
  std::string out;
  for (std::size_t i = 0; i < end; ++i) {
    if (path[i] == '/' && !out.empty() && out.back() == '/') continue;
    out += path[i];
  }
  return out;
}

bool Z5IO::DirectoryExists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && core::files::NamesFile(path) && fs::is_directory(path, ec);
}

bool Z5IO::FileExists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && core::files::NamesFile(path) && fs::is_regular_file(path, ec);
}

void Z5IO::DeleteFile(const std::string& path) {
  if (!core::files::NamesFile(path)) Raise("DeleteFile", "Null character in path.");
  if (!FileExists(path)) return;
  std::error_code ec;
  fs::remove(path, ec);
  if (ec) Raise("DeleteFile", ec, path);
}

void Z5IO::RemoveAllFileInDir(const std::string& path) {
  if (!core::files::NamesFile(path)) Raise("RemoveAllFileInDir", "Null character in path.");
  if (!DirectoryExists(path)) return;
  std::error_code ec;
  fs::directory_iterator it(path, ec);
  if (ec) Raise("RemoveAllFileInDir", ec, path);
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    const fs::directory_entry& entry = *it;
    if (entry.is_directory(ec)) continue;
    fs::remove(entry.path(), ec);
    if (ec) Raise("RemoveAllFileInDir", ec, entry.path().string());
  }
  if (ec) Raise("RemoveAllFileInDir", ec, path);
}

void Z5IO::DeleteDirectory(const std::string& path, bool recursive) {
  RequirePath("DeleteDirectory", path);
  std::error_code ec;
  fs::file_status st = fs::symlink_status(path, ec);
  if (!fs::exists(st)) Raise("DeleteDirectory", std::make_error_code(std::errc::no_such_file_or_directory), path);
  if (!fs::is_directory(st)) Raise("DeleteDirectory", std::make_error_code(std::errc::not_a_directory), path);
  if (recursive) {
    fs::remove_all(path, ec);
  } else {
    fs::remove(path, ec);
  }
  if (ec) Raise("DeleteDirectory", ec, path);
}

void Z5IO::MoveFileFromStreamingAssetPath(const std::string& name, const std::string& target) {
  RequirePath("MoveFileFromStreamingAssetPath", target);
  if (!core::files::NamesFile(name)) Raise("MoveFileFromStreamingAssetPath", "Null character in path.");
  host::Z5CallSelfAndroid::CopyFromSteamAsset(name, target);
}

void Z5IO::Move(const std::string& from, const std::string& to) {
  RequirePath("Move", from);
  RequirePath("Move", to);
  if (!FileExists(from)) Raise("Move", "Could not find file '" + from + "'.");
  if (DirectoryExists(to)) Raise("Move", std::make_error_code(std::errc::is_a_directory), to);
  MakeParent("Move", to);
  if (std::error_code ec = core::files::MoveFile(from, to)) Raise("Move", ec, to);
}

}  // namespace resources
