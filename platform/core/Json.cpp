#include "platform/core/Json.h"

namespace core {

namespace {

// The 1-based byte of the first bracket that opens a level deeper than `maxDepth`, or 0.
// Brackets inside strings do not count; the text need not be valid JSON.
std::size_t TooDeepAt(std::string_view text, std::size_t maxDepth) {
  std::size_t depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) return i + 1;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return 0;
}

template <class Json>
bool Parse(std::string_view text, Json& out, JsonError* error, std::size_t maxDepth) {
  out = nullptr;
  auto fail = [&](std::optional<std::size_t> byte, std::string message) {
    out = nullptr;
    if (error) *error = JsonError{byte, std::move(message)};
    return false;
  };
  if (std::size_t at = TooDeepAt(text, maxDepth))
    return fail(at, "arrays and objects nested deeper than " + std::to_string(maxDepth));
  try {
    out = Json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::parse_error& e) {
    return fail(e.byte, e.what());
  } catch (const nlohmann::json::exception& e) {
    // A number beyond a double's range, among others: the text is malformed too.
    return fail(std::nullopt, e.what());
  }
  return true;
}

}  // namespace

bool ParseJson(std::string_view text, nlohmann::json& out, JsonError* error, std::size_t maxDepth) {
  return Parse(text, out, error, maxDepth);
}

bool ParseJson(std::string_view text, nlohmann::ordered_json& out, JsonError* error, std::size_t maxDepth) {
  return Parse(text, out, error, maxDepth);
}

}  // namespace core
