#pragma once
// Format checks of account input: e-mail addresses, passwords and player ids. Each
// pattern carries its own anchors and runs with the regular-expression engine's
// default options: "\w" is any Unicode word character (letters, marks, digits,
// connectors), "$" also matches before one final line feed. Input is UTF-8; a null
// input (std::nullopt) or text that is not valid UTF-8 never matches.

#include <optional>
#include <string_view>

namespace sdk {

class FormatChecker {
 public:
  static constexpr const char* MatchEmailPattern =
      R"(^(([\w-]+\.)+[\w-]+|([a-zA-Z]{1}|[\w-]{2,}))@((([0-1]?[0-9]{1,2}|25[0-5]|2[0-4][0-9])\.([0-1]?[0-9]{1,2}|25[0-5]|2[0-4][0-9])\.([0-1]?[0-9]{1,2}|25[0-5]|2[0-4][0-9])\.([0-1]?[0-9]{1,2}|25[0-5]|2[0-4][0-9])){1}|([a-zA-Z]+[\w-]+\.)+[a-zA-Z]{2,4})$)";
  static constexpr const char* MatchPasswordPattern = "^[a-zA-Z0-9]{6,16}$";
  static constexpr const char* MatchPlayerIdPattern = "^[0-9]{9,16}$";

  static bool IsEmail(std::optional<std::string_view> email);
  static bool IsPassword(std::optional<std::string_view> pwd);
  static bool IsPlayerId(std::optional<std::string_view> pid);

  // Whether `pattern` (compiled once per distinct pattern text) matches `input`.
  static bool Matches(const char* pattern, std::optional<std::string_view> input);
};

}  // namespace sdk
