#include "platform/engine/ui/ColorUtility.h"

#include <cstdint>

namespace engine {

namespace {

int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

struct Named {
  const char* name;
  std::uint32_t rgb;
};
constexpr Named kNames[] = {
    {"red", 0xff0000},    {"cyan", 0x00ffff},   {"blue", 0x0000ff},    {"darkblue", 0x0000a0}, {"lightblue", 0xadd8e6},
    {"purple", 0x800080}, {"yellow", 0xffff00}, {"lime", 0x00ff00},    {"fuchsia", 0xff00ff},  {"white", 0xffffff},
    {"silver", 0xc0c0c0}, {"grey", 0x808080},   {"black", 0x000000},   {"orange", 0xffa500},   {"brown", 0xa52a2a},
    {"maroon", 0x800000}, {"green", 0x008000},  {"olive", 0x808000},   {"navy", 0x000080},     {"teal", 0x008080},
    {"aqua", 0x00ffff},   {"magenta", 0xff00ff},
};

bool SameName(std::string_view text, const char* name) {
  size_t i = 0;
  for (; name[i]; ++i) {
    if (i >= text.size()) return false;
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != name[i]) return false;
  }
  return i == text.size();
}

}  // namespace

namespace ColorUtility {

bool TryParseHtmlString(std::string_view text, Color32& color) {
  if (text.empty()) return false;
  if (text[0] == '#') {
    std::string_view hex = text.substr(1);
    const size_t n = hex.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return false;
    int d[8];
    for (size_t i = 0; i < n; ++i)
      if ((d[i] = Hex(hex[i])) < 0) return false;
    std::uint8_t c[4] = {0, 0, 0, 255};
    if (n <= 4) {
      for (size_t i = 0; i < n; ++i) c[i] = static_cast<std::uint8_t>(d[i] * 17);
    } else {
      for (size_t i = 0; i < n / 2; ++i) c[i] = static_cast<std::uint8_t>(d[2 * i] * 16 + d[2 * i + 1]);
    }
    color = Color32(c[0], c[1], c[2], c[3]);
    return true;
  }
  for (const Named& n : kNames)
    if (SameName(text, n.name)) {
      color = Color32(static_cast<std::uint8_t>(n.rgb >> 16), static_cast<std::uint8_t>((n.rgb >> 8) & 0xff),
                      static_cast<std::uint8_t>(n.rgb & 0xff), 255);
      return true;
    }
  return false;
}

bool TryParseHtmlString(std::string_view text, Color& color) {
  Color32 c;
  if (!TryParseHtmlString(text, c)) return false;
  color = Color(c);
  return true;
}

}  // namespace ColorUtility

}  // namespace engine
