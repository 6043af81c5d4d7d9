#pragma once
// JSON from outside the program (scene and template files, bundle indexes and
// manifests, the device file, messages and downloads). The reader never throws and
// never hands on a value that a later walk could not take: malformed text, a number
// beyond a double's range ("1e999") and arrays or objects nested deeper than the bound
// are all refused as malformed.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace core {

// Arrays and objects nested deeper than this are refused: well above any real file,
// low enough that a recursive walk of the value stays far from the stack's end.
inline constexpr std::size_t kMaxJsonDepth = 1024;

struct JsonError {
  // The byte at which the text went wrong, when the reader knows it.
  std::optional<std::size_t> byte;
  // One line naming what went wrong.
  std::string message;
};

// Parses `text` into `out`; on failure `out` is null, `error` (when given) says why,
// and the result is false.
bool ParseJson(std::string_view text, nlohmann::json& out, JsonError* error = nullptr,
               std::size_t maxDepth = kMaxJsonDepth);
bool ParseJson(std::string_view text, nlohmann::ordered_json& out, JsonError* error = nullptr,
               std::size_t maxDepth = kMaxJsonDepth);

}  // namespace core
