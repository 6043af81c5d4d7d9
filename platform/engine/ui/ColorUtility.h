#pragma once
// The HTML-style colour parser of the toolkit (also read by the rich-text colour tag).
//
// Accepted: "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" (hex digits of either case; alpha
// 255 when left out), and the names red, cyan, blue, darkblue, lightblue, purple, yellow,
// lime, fuchsia, white, silver, grey, black, orange, brown, maroon, green, olive, navy,
// teal, aqua and magenta (any case). Nothing else: no spaces, no other lengths.

#include <string_view>

#include "platform/engine/Math.h"

namespace engine {

namespace ColorUtility {
// True and the colour when the text parses; false and `color` unchanged otherwise.
bool TryParseHtmlString(std::string_view text, Color& color);
bool TryParseHtmlString(std::string_view text, Color32& color);
}  // namespace ColorUtility

}  // namespace engine
