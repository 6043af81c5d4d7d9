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

// \d: a decimal digit (Unicode category Nd) of the Basic Multilingual Plane.
bool IsDecimalDigit(char16_t c);

}  // namespace ui::markup
