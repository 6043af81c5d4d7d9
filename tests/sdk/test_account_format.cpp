// The account format checks as one table: player ids, passwords and e-mail forms,
// with the engine's "$" before a final line feed and Unicode "\w".

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "sdk/FormatChecker.h"

namespace sdk::test {
namespace {

enum class Check { PlayerId, Password, Email };

struct FormatCase {
  Check check;
  std::optional<std::string> input;  // nullopt: null
  bool matches;
};

void PrintTo(const FormatCase& c, std::ostream* os) {
  const char* names[] = {"IsPlayerId", "IsPassword", "IsEmail"};
  *os << names[static_cast<int>(c.check)] << '(' << (c.input ? '"' + *c.input + '"' : std::string("null")) << ')';
}

class FormatTable : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatTable, Matches) {
  const FormatCase& c = GetParam();
  bool got = false;
  switch (c.check) {
    case Check::PlayerId: got = FormatChecker::IsPlayerId(c.input); break;
    case Check::Password: got = FormatChecker::IsPassword(c.input); break;
    case Check::Email: got = FormatChecker::IsEmail(c.input); break;
  }
  EXPECT_EQ(got, c.matches);
}

INSTANTIATE_TEST_SUITE_P(
    Account, FormatTable,
    ::testing::Values(
        // Player ids: 9 to 16 ASCII digits; "$" also matches before one final line feed.
        FormatCase{Check::PlayerId, "12345678", false}, FormatCase{Check::PlayerId, "123456789", true},
        FormatCase{Check::PlayerId, "1234567890123456", true}, FormatCase{Check::PlayerId, "12345678901234567", false},
        FormatCase{Check::PlayerId, "123456789\n", true}, FormatCase{Check::PlayerId, "1234567890123456\n", true},
        FormatCase{Check::PlayerId, "12345678\n", false}, FormatCase{Check::PlayerId, "12345678901234567\n", false},
        FormatCase{Check::PlayerId, "123456789\n\n", false}, FormatCase{Check::PlayerId, "123456789\r\n", false},
        FormatCase{Check::PlayerId, "\n123456789", false}, FormatCase{Check::PlayerId, " 123456789", false},
        FormatCase{Check::PlayerId, "12345678a", false},
        FormatCase{Check::PlayerId, "１２３４５６７８９", false},  // full-width digits are not [0-9]
        FormatCase{Check::PlayerId, "", false}, FormatCase{Check::PlayerId, std::nullopt, false},
        // Passwords: 6 to 16 ASCII letters or digits.
        FormatCase{Check::Password, "abc12", false}, FormatCase{Check::Password, "abc123", true},
        FormatCase{Check::Password, "Abcdefgh12345678", true}, FormatCase{Check::Password, "Abcdefgh123456789", false},
        FormatCase{Check::Password, "abc123\n", true}, FormatCase{Check::Password, "abc 123", false},
        FormatCase{Check::Password, "abc_123", false}, FormatCase{Check::Password, "密碼密碼密碼", false},
        FormatCase{Check::Password, "abcdé1", false}, FormatCase{Check::Password, "abc12\xff", false},
        FormatCase{Check::Password, std::nullopt, false},
        // E-mail addresses.
        FormatCase{Check::Email, "player@example.com", true}, FormatCase{Check::Email, "a@example.com", true},
        FormatCase{Check::Email, "first.last@mail.example.org", true},
        FormatCase{Check::Email, "some-one_2@sub.example.co", true}, FormatCase{Check::Email, "x@1.2.3.4", true},
        FormatCase{Check::Email, "x@255.255.255.255", true}, FormatCase{Check::Email, "x@256.1.1.1", false},
        FormatCase{Check::Email, "player@example.com\n", true}, FormatCase{Check::Email, "player@example.com\n\n", false},
        FormatCase{Check::Email, "player.example.com", false}, FormatCase{Check::Email, "player@", false},
        FormatCase{Check::Email, "@example.com", false}, FormatCase{Check::Email, "player@example", false},
        FormatCase{Check::Email, "player@example.museum", false},  // a top-level name of 2 to 4 letters
        FormatCase{Check::Email, "pl ayer@example.com", false}, FormatCase{Check::Email, "1@example.com", false},
        // "\w" is any Unicode word character, in the local part and the domain.
        FormatCase{Check::Email, "玩家@example.com", true}, FormatCase{Check::Email, "josé@example.com", true},
        FormatCase{Check::Email, "jose\u0301@example.com", true},  // a combining mark
        FormatCase{Check::Email, "x²@example.com", false},         // a digit sign that is no decimal digit
        FormatCase{Check::Email, "player@ex玩ample.com", true}, FormatCase{Check::Email, "p+q@example.com", false},
        FormatCase{Check::Email, "", false}, FormatCase{Check::Email, std::nullopt, false}));

}  // namespace
}  // namespace sdk::test
