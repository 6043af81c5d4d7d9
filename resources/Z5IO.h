#pragma once
// The scripts' file and folder toolbox. Every failure of the file system (a missing
// source, a denied access, a folder that is not empty, a folder where a file is
// expected or the reverse) raises lua::Error "Z5IO.<Operation>: <what happened>" to
// the caller (a script sees a Lua error). Paths are taken as given, but a path holding a
// NUL byte names no file: the operations raise "Null character in path.", the two
// queries answer false and Dirname null. No lock.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace resources {

class Z5IO {
 public:
  // Makes the file's folder with its parents, then replaces the file with the bytes
  // (through a temporary beside it, so a failed write keeps the old file).
  static void SaveFile(const std::string& path, std::span<const std::uint8_t> bytes);
  static void SaveFile(const std::string& path, std::string_view bytes);
  // Makes the folder with its parents; nothing when it exists.
  static void MkDir(const std::string& path);
  // The folder part of the path ("/a" for "/a/b.txt", "" for "b.txt"); null for the
  // root and for an empty path.
  static std::optional<std::string> Dirname(const std::string& path);
  static bool DirectoryExists(const std::string& path);
  static bool FileExists(const std::string& path);
  // Deletes the file when it exists; nothing otherwise.
  static void DeleteFile(const std::string& path);
  // When the folder exists, deletes every file directly inside it; subfolders stay.
  static void RemoveAllFileInDir(const std::string& path);
  // Deletes the folder (with everything inside when recursive); a missing folder, a
  // file, or a folder that is not empty without recursive is an error.
  static void DeleteDirectory(const std::string& path, bool recursive);
  // Copies a packaged file of the read-only data folder to the target through the
  // device bridge, which makes the target's folder.
  static void MoveFileFromStreamingAssetPath(const std::string& name, const std::string& target);
  // Moves the source file to the target, replacing a target file and making the
  // target's folder; the same file onto itself does nothing; across file systems the
  // file is copied and the source deleted. The source is checked before the target
  // is touched.
  static void Move(const std::string& from, const std::string& to);
};

}  // namespace resources
