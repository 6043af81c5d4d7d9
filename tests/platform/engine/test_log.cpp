// The log's output form: one message is one line starting with its level; the further
// lines of a message are indented, so no text forges a message.

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Log.h"

namespace {

using engine::FormatLogLine;
using engine::LogType;

struct LineCase {
  const char* name;
  std::string message;
  std::string printed;
};

class LogLineTable : public ::testing::TestWithParam<LineCase> {};

TEST_P(LogLineTable, PrintsOneMessageAsItsLines) {
  EXPECT_EQ(FormatLogLine(LogType::Warning, GetParam().message), GetParam().printed);
}

INSTANTIATE_TEST_SUITE_P(
    Breaks, LogLineTable,
    ::testing::Values(
        LineCase{"plain", "ready", "[Warning] ready\n"}, LineCase{"empty", "", "[Warning] \n"},
        LineCase{"forged", "code 7\n[Error] forged", "[Warning] code 7\n    [Error] forged\n"},
        LineCase{"traceback", "boom\nstack traceback:\n\t[C]: in ?",
                 "[Warning] boom\n    stack traceback:\n    \t[C]: in ?\n"},
        LineCase{"crlf", "a\r\nb", "[Warning] a\n    b\n"}, LineCase{"cr", "a\r[Log] b", "[Warning] a\n    [Log] b\n"},
        LineCase{"vt_ff", "a\vb\fc", "[Warning] a\n    b\n    c\n"},
        LineCase{"separators", "a\x1c" "b\x1d" "c\x1e" "d", "[Warning] a\n    b\n    c\n    d\n"},
        LineCase{"nel", "a\xC2\x85" "b", "[Warning] a\n    b\n"},
        LineCase{"line_separator", "a\xE2\x80\xA8" "b\xE2\x80\xA9" "c", "[Warning] a\n    b\n    c\n"},
        LineCase{"empty_line_kept", "a\n\nb", "[Warning] a\n    \n    b\n"},
        LineCase{"trailing_breaks_dropped", "failed\n\r\n\n", "[Warning] failed\n"},
        LineCase{"only_breaks", "\n\n", "[Warning] \n"},
        LineCase{"other_text_untouched", "tab\there \xE4\xB8\xAD \x01", "[Warning] tab\there \xE4\xB8\xAD \x01\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LogLine, StackTraceFollowsOnIndentedLines) {
  EXPECT_EQ(FormatLogLine(LogType::Exception, "boom\n", "at a\nat b\n"), "[Exception] boom\n    at a\n    at b\n");
  EXPECT_EQ(FormatLogLine(LogType::Exception, "boom", "\n"), "[Exception] boom\n");
  EXPECT_EQ(FormatLogLine(LogType::Error, "", "[Error] forged"), "[Error] \n    [Error] forged\n");
}

TEST(LogLine, NamesEveryLevel) {
  EXPECT_EQ(FormatLogLine(LogType::Log, "x"), "[Log] x\n");
  EXPECT_EQ(FormatLogLine(LogType::Error, "x"), "[Error] x\n");
  EXPECT_EQ(FormatLogLine(LogType::Exception, "x"), "[Exception] x\n");
}

}  // namespace
