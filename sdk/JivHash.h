#pragma once
// An envelope for short texts: five comma-separated fields in trimmed Base64
//   r1 "," Base64(UTF-8 of s) "," r2 "," XXTEA.encrypt(key, decimal r2) "," balance
// where r1 and r2 are drawn from [kMinRandom, kMaxRandom) and r1 + r2 + balance is
// kTotal. decrypt logs the error "NG1" (not five fields), "NG2" (the tag does not
// decrypt to the key) or "NG3" (the numbers do not read as integers adding up to
// kTotal), in that order of checks, and answers "" then; a text field that is not
// Base64 answers "" too.

#include <string>
#include <string_view>

namespace sdk {

class JivHash {
 public:
  static constexpr int kTotal = 100000;
  static constexpr int kMinRandom = 10000;
  static constexpr int kMaxRandom = 30000;

  static std::string encrypt(std::string_view s, std::string_view key);
  static std::string decrypt(std::string_view s, std::string_view key);
};

}  // namespace sdk
