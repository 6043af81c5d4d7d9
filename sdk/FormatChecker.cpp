#include "sdk/FormatChecker.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/engine/Log.h"

namespace sdk {

namespace {

struct CodeDeleter {
  void operator()(pcre2_code* c) const { pcre2_code_free(c); }
};
struct MatchDataDeleter {
  void operator()(pcre2_match_data* m) const { pcre2_match_data_free(m); }
};
using Code = std::unique_ptr<pcre2_code, CodeDeleter>;

// UTF-8 with Unicode properties; "$" keeps its default (end, or before a final line
// feed), with the line feed as the only newline.
constexpr std::uint32_t kOptions = PCRE2_UTF | PCRE2_UCP;

// The word characters of the patterns: letters, non-spacing marks, decimal digits and
// connector punctuation.
constexpr std::string_view kWordClass = R"(\p{L}\p{Mn}\p{Nd}\p{Pc})";

// The pattern with each "\w" spelt out as kWordClass (inside or outside a class).
std::string SpellOutWord(std::string_view pattern) {
  std::string out;
  bool inClass = false;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '\\' && i + 1 < pattern.size()) {
      if (pattern[i + 1] == 'w') {
        if (inClass) out += kWordClass;
        else out += "[" + std::string(kWordClass) + "]";
      } else {
        out += pattern.substr(i, 2);
      }
      ++i;
      continue;
    }
    if (c == '[' && !inClass) inClass = true;
    else if (c == ']' && inClass) inClass = false;
    out += c;
  }
  return out;
}

const pcre2_code* Compiled(const char* pattern) {
  static std::mutex mutex;
  static std::map<std::string, Code> cache;
  std::lock_guard lock(mutex);
  auto it = cache.find(pattern);
  if (it != cache.end()) return it->second.get();
  const std::string spelt = SpellOutWord(pattern);
  std::unique_ptr<pcre2_compile_context, void (*)(pcre2_compile_context*)> context(
      pcre2_compile_context_create(nullptr), &pcre2_compile_context_free);
  if (context) pcre2_set_newline(context.get(), PCRE2_NEWLINE_LF);
  int error = 0;
  PCRE2_SIZE offset = 0;
  Code code(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(spelt.c_str()), spelt.size(), kOptions, &error, &offset,
                          context.get()));
  if (!code) {
    PCRE2_UCHAR text[256];
    pcre2_get_error_message(error, text, sizeof text);
    engine::Debug::LogError(std::string("[FormatChecker] bad pattern at ") + std::to_string(offset) + ": " +
                            reinterpret_cast<const char*>(text));
  }
  return cache.emplace(pattern, std::move(code)).first->second.get();
}

}  // namespace

bool FormatChecker::Matches(const char* pattern, std::optional<std::string_view> input) {
  if (!input || !pattern) return false;
  const pcre2_code* code = Compiled(pattern);
  if (!code) return false;
  std::unique_ptr<pcre2_match_data, MatchDataDeleter> match(pcre2_match_data_create_from_pattern(code, nullptr));
  if (!match) return false;
  // An invalid UTF-8 subject is an error (negative), so it does not match.
  static const char kEmpty[1] = {0};
  const char* subject = input->empty() ? kEmpty : input->data();
  const int rc =
      pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(subject), input->size(), 0, 0, match.get(), nullptr);
  return rc >= 0;
}

bool FormatChecker::IsEmail(std::optional<std::string_view> email) { return Matches(MatchEmailPattern, email); }
bool FormatChecker::IsPassword(std::optional<std::string_view> pwd) { return Matches(MatchPasswordPattern, pwd); }
bool FormatChecker::IsPlayerId(std::optional<std::string_view> pid) { return Matches(MatchPlayerIdPattern, pid); }

}  // namespace sdk
