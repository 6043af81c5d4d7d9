#include <gtest/gtest.h>

#include <string>

#include "platform/core/Json.h"

namespace {

std::string Nested(std::size_t depth, const std::string& inner = "1") {
  return std::string(depth, '[') + inner + std::string(depth, ']');
}

TEST(OutsideJson, MalformedTextIsRefusedAndNeverThrows) {
  struct Case {
    const char* name;
    std::string text;
    bool ok;
    std::string message;  // part of the error
  };
  const Case cases[] = {
      {"plain object", R"({"a": [1, 2.5, "x"]})", true, ""},
      {"huge but finite", "[1.7976931348623157e308, -4.9e-324]", true, ""},
      {"too large for a double", R"({"x": 1e999})", false, "number overflow"},
      {"too large, negative", "[-1e999]", false, "number overflow"},
      {"too large, integer form", "[1" + std::string(400, '0') + "]", false, "number overflow"},
      {"syntax error", R"({"a": 1,, })", false, "parse error"},
      {"empty", "", false, "parse error"},
      {"nested 10000 deep", Nested(10000), false, "nested deeper than 1024"},
      {"objects nested deep", std::string(2000, '{') , false, "nested deeper than 1024"},
      {"nested at the bound", Nested(core::kMaxJsonDepth), true, ""},
      {"brackets inside strings do not count", "[\"" + std::string(5000, '[') + "\\\"[\"]", true, ""},
  };
  for (const Case& c : cases) {
    nlohmann::json j = 42;
    core::JsonError err;
    EXPECT_EQ(core::ParseJson(c.text, j, &err), c.ok) << c.name;
    if (c.ok) continue;
    EXPECT_TRUE(j.is_null()) << c.name;
    EXPECT_NE(err.message.find(c.message), std::string::npos) << c.name << ": " << err.message;
    nlohmann::ordered_json o;
    EXPECT_FALSE(core::ParseJson(c.text, o)) << c.name;
  }
}

TEST(OutsideJson, ErrorsSayWhereWhenTheReaderKnows) {
  nlohmann::json j;
  core::JsonError err;
  ASSERT_FALSE(core::ParseJson(R"({"a": 1,, })", j, &err));
  EXPECT_EQ(err.byte, 9u);
  ASSERT_FALSE(core::ParseJson("[[[1]]]", j, &err, 2));
  EXPECT_EQ(err.byte, 3u);
  EXPECT_EQ(err.message, "arrays and objects nested deeper than 2");
  nlohmann::ordered_json o;
  ASSERT_TRUE(core::ParseJson(R"({"b": 1, "a": 2})", o));
  EXPECT_EQ(o.begin().key(), "b");
}

}  // namespace
