#pragma once
// The rich-text label's three markup patterns, found in linear time on UTF-16 text.
//
// Each finder gives the matches that a backtracking regular-expression engine gives for
// the pattern in single-line mode (the dot matches a line feed, \d any decimal digit of
// the Basic Multilingual Plane), leftmost first, each search going on after the previous
// match:
//   image  <img name=(.+?) size=(\d*\.?\d+%?) />
//   link   <href=(.*?)>(.*?)(</h>)
//   emoji  <emoji=([0-9]+?)/>
// and, for the SDF label, in single-line mode, and with default options (the dot stops
// at a line feed):
//   SDF link  <href=([^>\n\s]+)>(.*?)(</h>)     (\s: white space as FindSdfLinks says)
//   any tag   <(.*?)>
// Such an engine takes quadratic or worse time on texts built to defeat it (many opening
// tags that never close); these finders never look at a character more than a few times.
// Positions and lengths are in UTF-16 code units.

#include <cstddef>
#include <string_view>
#include <vector>

namespace ui::markup {

inline constexpr const char* kImagePattern = "<img name=(.+?) size=(\\d*\\.?\\d+%?) />";
inline constexpr const char* kHrefPattern = "<href=(.*?)>(.*?)(</h>)";
inline constexpr const char* kEmojiPattern = "<emoji=([0-9]+?)/>";
inline constexpr const char* kSdfHrefPattern = "<href=([^>\\n\\s]+)>(.*?)(</h>)";
inline constexpr const char* kAnyTagPattern = "<(.*?)>";

struct Group {
  size_t index = 0;
  size_t length = 0;
};

struct Match {
  size_t index = 0;   // the whole match
  size_t length = 0;
  Group groups[3];    // the pattern's groups in order (unused ones stay empty)
};

// Every match of the pattern, in text order, appended to `out` after clearing it.
void FindImages(std::u16string_view text, std::vector<Match>& out);
void FindLinks(std::u16string_view text, std::vector<Match>& out);
void FindEmojis(std::u16string_view text, std::vector<Match>& out);
// The SDF label's links: the href value is one or more characters that are neither ">"
// nor white space (IsSpace).
void FindSdfLinks(std::u16string_view text, std::vector<Match>& out);
// Every "<...>" without a line feed inside, the shortest from each "<" (group 1: the
// text between the brackets).
void FindAnyTags(std::u16string_view text, std::vector<Match>& out);

// \d: a decimal digit (Unicode category Nd) of the Basic Multilingual Plane.
bool IsDecimalDigit(char16_t c);
// \s: tab, line feed, vertical tab, form feed, carriage return, U+0085 and the separators
// (Unicode categories Zs, Zl, Zp) of the Basic Multilingual Plane.
bool IsSpace(char16_t c);

}  // namespace ui::markup
