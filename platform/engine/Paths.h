#pragma once
// The folders the engine reads and writes, set by the player or a test, and the
// built-in resources ("Resources.Load") read from the built-in resources folder.
// The folders may be set and read from any thread.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

namespace Paths {
// Built-in resources folder: text resource "lua/main" is <folder>/lua/main.lua.
void SetBuiltinResources(std::string folder);
std::string BuiltinResources();
// Read-only application data (the streaming-assets folder).
void SetStreamingAssets(std::string folder);
std::string StreamingAssets();
// Persistent data folder (stored settings live here too).
void SetPersistentData(std::string folder);
std::string PersistentData();
}  // namespace Paths

namespace Resources {
// The path of the built-in resource `name` (no extension; any extension matches,
// the first in name order), or nothing.
std::optional<std::string> Find(std::string_view name);
// The bytes of the built-in text resource `name`, or nothing (also for a file that is
// not regular or is longer than kMaxTextBytes). A name holding a NUL byte finds nothing.
inline constexpr std::size_t kMaxTextBytes = 64u << 20;
std::optional<std::string> LoadText(std::string_view name);
}  // namespace Resources

}  // namespace engine
