#pragma once
// The file writers that share one lock, the readers, and the folder maker the writers
// use. Nothing here raises: failures are logged as exceptions and the step ends
// (readers give null); a path holding a NUL byte names no file and is such a failure.
// Texts are UTF-8.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace resources {

class Z5FileUtil {
 public:
  using Bytes = std::vector<std::uint8_t>;

  // Held by every writer from its first step to its last; readers do not take it.
  static std::mutex& stream_write_lock();

  // Locked replace of the file: Mkdir, then the bytes through a temporary beside the
  // file renamed over it. Absent bytes (nullptr) log the warning
  // "trying to save an empty string             " and the path, and write nothing;
  // zero bytes give an empty file.
  static void WriteRawFile(const std::string& path, std::span<const std::uint8_t> bytes);
  static void WriteRawFile(const std::string& path, std::nullptr_t);
  static void WriteTextFile(const std::string& path, std::string_view text);
  // Under the lock: Mkdir, then the text appended (the file made when missing).
  static void AppendTextFile(const std::string& path, std::string_view text);

  // The most that a reader reads; a longer file is a failure (logged).
  static constexpr std::size_t kMaxReadBytes = 256u << 20;

  // All bytes of the file; null when it is missing or not a regular file (a FIFO or a
  // device reads as missing), or on a failure (logged).
  static std::optional<Bytes> ReadRawFile(const std::string& path);
  // As ReadRawFile, decoded as UTF-8 (a leading byte-order mark dropped, ill-formed
  // sequences as U+FFFD).
  static std::optional<std::string> ReadTextFile(const std::string& path);

  // Creates the folders of a file path: split at "/", the last part dropped when it
  // holds "."; from the first part and "/", each further part appended with "/" and
  // created when missing, stopping at the first empty part. Failures are logged.
  static void Mkdir(const std::string& path);
};

// The class's namespace in the game's own code.
namespace Z5ResourseModule {
using resources::Z5FileUtil;
}

}  // namespace resources
