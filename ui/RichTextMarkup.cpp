#include "ui/RichTextMarkup.h"

#include <unicode/uchar.h>

namespace ui::markup {

namespace {

constexpr std::u16string_view kImageOpen = u"<img name=";
constexpr std::u16string_view kSizeOpen = u" size=";
constexpr std::u16string_view kImageClose = u" />";
constexpr std::u16string_view kHrefOpen = u"<href=";
constexpr std::u16string_view kHrefClose = u"</h>";
constexpr std::u16string_view kEmojiOpen = u"<emoji=";
constexpr std::u16string_view kEmojiClose = u"/>";

bool At(std::u16string_view text, size_t pos, std::u16string_view what) {
  return pos <= text.size() && text.size() - pos >= what.size() && text.compare(pos, what.size(), what) == 0;
}

// The image pattern's tail " size=(\d*\.?\d+%?) />" at `pos`: its end and the size group.
bool ImageTail(std::u16string_view text, size_t pos, size_t& end, Group& size) {
  if (!At(text, pos, kSizeOpen)) return false;
  const size_t start = pos + kSizeOpen.size();
  size_t i = start;
  while (i < text.size() && IsDecimalDigit(text[i])) ++i;
  const size_t whole = i - start;
  if (i < text.size() && text[i] == u'.') {
    size_t j = i + 1;
    while (j < text.size() && IsDecimalDigit(text[j])) ++j;
    // Without digits after the point, the number would end on the point: never followed
    // by "%" or " />".
    if (j == i + 1) return false;
    i = j;
  } else if (whole == 0) {
    return false;
  }
  // A shorter number would be followed by a digit or the point, so this one is the only one.
  size_t numberEnd = i;
  if (i < text.size() && text[i] == u'%' && At(text, i + 1, kImageClose)) {
    ++numberEnd;
    i = numberEnd;
  } else if (!At(text, i, kImageClose)) {
    return false;
  }
  size = {start, numberEnd - start};
  end = i + kImageClose.size();
  return true;
}

}  // namespace

bool IsSpace(char16_t c) {
  if ((c >= u'\t' && c <= u'\r') || c == u' ' || c == u'\u0085') return true;
  if (c < 0xA0 || (c >= 0xD800 && c <= 0xDFFF)) return false;
  const int8_t type = u_charType(static_cast<UChar32>(c));
  return type == U_SPACE_SEPARATOR || type == U_LINE_SEPARATOR || type == U_PARAGRAPH_SEPARATOR;
}

bool IsDecimalDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return true;
  if (c < 0x80 || (c >= 0xD800 && c <= 0xDFFF)) return false;
  return u_charType(static_cast<UChar32>(c)) == U_DECIMAL_DIGIT_NUMBER;
}

void FindImages(std::u16string_view text, std::vector<Match>& out) {
  out.clear();
  // Every place where the tail matches, in order: the lazy name group ends at the first of
  // them that leaves it at least one character.
  struct Tail {
    size_t pos, end;
    Group size;
  };
  std::vector<Tail> tails;
  for (size_t p = text.find(kSizeOpen); p != std::u16string_view::npos; p = text.find(kSizeOpen, p + 1)) {
    Tail t{p, 0, {}};
    if (ImageTail(text, p, t.end, t.size)) tails.push_back(t);
  }
  size_t next = 0;  // the first tail that may serve the next start
  size_t from = 0;
  while (next < tails.size()) {
    const size_t s = text.find(kImageOpen, from);
    if (s == std::u16string_view::npos) break;
    const size_t nameStart = s + kImageOpen.size();
    while (next < tails.size() && tails[next].pos < nameStart + 1) ++next;
    if (next == tails.size()) break;
    const Tail& t = tails[next];
    Match m;
    m.index = s;
    m.length = t.end - s;
    m.groups[0] = {nameStart, t.pos - nameStart};
    m.groups[1] = t.size;
    out.push_back(m);
    from = t.end;
  }
}

void FindLinks(std::u16string_view text, std::vector<Match>& out) {
  out.clear();
  size_t from = 0;
  for (;;) {
    const size_t s = text.find(kHrefOpen, from);
    if (s == std::u16string_view::npos) return;
    const size_t nameStart = s + kHrefOpen.size();
    // The lazy name ends at the first ">"; when no "</h>" follows that, none follows any
    // later ">" either, and no later start can match.
    const size_t gt = text.find(u'>', nameStart);
    if (gt == std::u16string_view::npos) return;
    const size_t close = text.find(kHrefClose, gt + 1);
    if (close == std::u16string_view::npos) return;
    Match m;
    m.index = s;
    m.length = close + kHrefClose.size() - s;
    m.groups[0] = {nameStart, gt - nameStart};
    m.groups[1] = {gt + 1, close - gt - 1};
    m.groups[2] = {close, kHrefClose.size()};
    out.push_back(m);
    from = close + kHrefClose.size();
  }
}

void FindEmojis(std::u16string_view text, std::vector<Match>& out) {
  out.clear();
  size_t from = 0;
  for (;;) {
    const size_t s = text.find(kEmojiOpen, from);
    if (s == std::u16string_view::npos) return;
    const size_t digits = s + kEmojiOpen.size();
    size_t i = digits;
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') ++i;
    if (i > digits && At(text, i, kEmojiClose)) {
      Match m;
      m.index = s;
      m.length = i + kEmojiClose.size() - s;
      m.groups[0] = {digits, i - digits};
      out.push_back(m);
      from = m.index + m.length;
    } else {
      from = s + 1;
    }
  }
}

void FindSdfLinks(std::u16string_view text, std::vector<Match>& out) {
  out.clear();
  auto valueChar = [](char16_t c) { return c != u'>' && !IsSpace(c); };
  // The run of value characters scanned last: every start inside it ends where it ends.
  size_t runStart = std::u16string_view::npos, runEnd = 0;
  size_t from = 0;
  for (;;) {
    const size_t s = text.find(kHrefOpen, from);
    if (s == std::u16string_view::npos) return;
    const size_t nameStart = s + kHrefOpen.size();
    size_t e;
    if (runStart != std::u16string_view::npos && nameStart >= runStart && nameStart <= runEnd) {
      e = runEnd;
    } else {
      e = nameStart;
      while (e < text.size() && valueChar(text[e])) ++e;
      runStart = nameStart;
      runEnd = e;
    }
    // The greedy value ends at the first other character, which must be ">".
    if (e == nameStart || e == text.size() || text[e] != u'>') {
      from = s + 1;
      continue;
    }
    // No "</h>" after this ">": none after the ">" of any later start either.
    const size_t close = text.find(kHrefClose, e + 1);
    if (close == std::u16string_view::npos) return;
    Match m;
    m.index = s;
    m.length = close + kHrefClose.size() - s;
    m.groups[0] = {nameStart, e - nameStart};
    m.groups[1] = {e + 1, close - e - 1};
    m.groups[2] = {close, kHrefClose.size()};
    out.push_back(m);
    from = close + kHrefClose.size();
  }
}

void FindAnyTags(std::u16string_view text, std::vector<Match>& out) {
  out.clear();
  size_t from = 0;
  for (;;) {
    const size_t s = text.find(u'<', from);
    if (s == std::u16string_view::npos) return;
    size_t i = s + 1;
    while (i < text.size() && text[i] != u'>' && text[i] != u'\n') ++i;
    // Neither: no later "<" finds a ">" either.
    if (i == text.size()) return;
    // A line feed first: every "<" before it meets the same line feed.
    if (text[i] == u'\n') {
      from = i + 1;
      continue;
    }
    Match m;
    m.index = s;
    m.length = i + 1 - s;
    m.groups[0] = {s + 1, i - s - 1};
    out.push_back(m);
    from = i + 1;
  }
}

}  // namespace ui::markup
