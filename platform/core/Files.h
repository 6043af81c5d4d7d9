#pragma once
// Files named by scripts and outside input. Writes replace a file safely: the bytes go
// to a temporary file beside the target, which is flushed to disk and renamed over the
// target, so a failure part way leaves the old file whole and no temporary behind.
// Reads open regular files only, without blocking on open, and read at most a bound.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

namespace core::files {

// False for a path that names no file: one holding a NUL byte.
bool NamesFile(std::string_view path);

// A name to join to a folder: not empty, not absolute, no ".." segment, no NUL byte.
bool IsRelativeName(std::string_view name);

// Reads the whole regular file at `path` into `out`. A path naming no file, a missing
// file and a file that is not regular (a folder, a FIFO, a device) fail as missing
// (no_such_file_or_directory); a file longer than `maxBytes` fails with file_too_large.
std::error_code ReadFile(const std::string& path, std::size_t maxBytes, std::string& out);

// Replaces (or creates) the file at `path` with `bytes`. The target's folder must
// exist. A folder at `path` is refused (EISDIR), as is anything else that is not a
// regular file, a device or a FIFO (EPERM). Returns the failure, or no error.
std::error_code ReplaceFile(const std::string& path, std::span<const std::uint8_t> bytes);

// Moves a file; across file systems, copies it through ReplaceFile and then deletes
// the source. A file moved onto itself stays as it is.
std::error_code MoveFile(const std::string& from, const std::string& to);

// "Access to the path '/a' is denied."-style text of a failure on a path.
std::string Describe(const std::error_code& ec, const std::string& path);

// A fault for tests: called before each chunk is written with the bytes written so
// far; an error it returns fails the write there. Empty: no fault.
using WriteFault = std::function<std::error_code(std::size_t written)>;
void SetWriteFault(WriteFault fault);

}  // namespace core::files
