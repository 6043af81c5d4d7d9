#pragma once
// Files named by scripts and outside input. Writes replace a file safely: the bytes go
// to a temporary file beside the target (".z5tmp.<pid>.<n>"), which is flushed to disk
// and renamed over the target, so a failure part way leaves the old file whole and no
// temporary behind. The replacement keeps the replaced file's permission bits. A
// target that is not a regular file (a device, a FIFO) is written into, as a plain
// open would, never replaced. Temporaries left by processes that no longer run are
// removed by the next write to their folder.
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

// Opens the regular file at `path` for reading (blocking reads, close-on-exec) and
// returns its descriptor, or -1 with `ec` set as ReadFile fails. The open itself never
// blocks: a FIFO or a device is refused before anything waits on it. `size`, when given,
// gets the file's size at the open.
int OpenRegularFile(const std::string& path, std::error_code& ec, std::uint64_t* size = nullptr);

// Opens the file at `path` for writing, made (0666 less the umask) when missing, and
// emptied unless `append`; returns its descriptor (blocking writes, close-on-exec), or
// -1 with `ec` set. The open never waits, and only a regular file is written: a FIFO, a
// device or a folder is refused (permission_denied), a path naming no file too
// (invalid_argument).
int OpenRegularFileForWriting(const std::string& path, bool append, std::error_code& ec);

// Replaces (or creates) the file at `path` with `bytes`. The target's folder must
// exist. A folder at `path` is refused (EISDIR); a path naming no file is refused
// (invalid_argument). A new file gets 0666 less the umask, as a plain open gives it.
// Where the folder refuses the temporary (no right to add a name) but the file
// itself may be written, the bytes are written into the file in place, and a note
// says so. Returns the failure, or no error.
std::error_code ReplaceFile(const std::string& path, std::span<const std::uint8_t> bytes);

// Appends `bytes` to the file at `path`, made (0666 less the umask) when missing. The
// open never waits: a FIFO without a reader fails (no_such_device_or_address); a path
// naming no file is refused (invalid_argument).
std::error_code AppendFile(const std::string& path, std::span<const std::uint8_t> bytes);

// Moves a file; across file systems, copies it through ReplaceFile (keeping its
// permission bits) and then deletes the source. A file moved onto itself stays as it
// is. A target that exists and is neither a regular file nor a folder (a device, a
// FIFO) is refused (operation_not_permitted); a folder target fails as rename fails.
std::error_code MoveFile(const std::string& from, const std::string& to);

// "Access to the path '/a' is denied."-style text of a failure on a path; a path that
// names no file is not repeated ("Null character in path.").
std::string Describe(const std::error_code& ec, const std::string& path);

// Where the notes of a write that took its fallback road go (the engine's log warns of
// them). Empty: dropped.
using NoteSink = std::function<void(const std::string& note)>;
void SetNoteSink(NoteSink sink);

// A fault for tests: called before each chunk is written with the bytes written so
// far; an error it returns fails the write there. Empty: no fault.
using WriteFault = std::function<std::error_code(std::size_t written)>;
void SetWriteFault(WriteFault fault);

// The temporaries' name prefix, for tests and tools that look for them.
inline constexpr std::string_view kTempPrefix = ".z5tmp.";

}  // namespace core::files
