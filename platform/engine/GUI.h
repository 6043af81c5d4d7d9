#pragma once
// Immediate-mode GUI, called from OnGUI: each call is recorded into the current frame's
// list, which tests read. GUI coordinates have their origin at the top-left of the
// screen, y down. The list starts empty in every frame: the first call of a new frame
// (by Time::frameCount) clears it, and Frame() is empty in a frame with no call.
//
// Layout metrics are the stand-in's own: a line is (font size + 4) pixels high, and a
// layout label spans the width of its area.

#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Texture.h"
#include "platform/engine/ui/UIWidgets.h"

namespace engine {

struct GUIStyleState {
  Color textColor = Color(0.0f, 0.0f, 0.0f, 1.0f);
  Ref<Texture2D> background;  // null: no background
};

struct GUIStyle {
  GUIStyle() = default;
  // A style with no background, black text and the default font size.
  int fontSize = 0;  // 0: GUI::kDefaultFontSize
  GUIStyleState normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wordWrap = false;
  bool richText = true;
};

struct GUIEntry {
  enum class Kind { Label, Box };
  Kind kind = Kind::Label;
  Rect rect;              // top-left origin, y down
  std::string text;
  int fontSize = 0;       // the size drawn (the default when the style's is 0)
  Color textColor;        // the style's normal text colour
  Color tint;             // GUI::color when drawn
  bool background = false;  // the style's normal state has a background texture
  bool layout = false;      // placed by GUILayout
  int frame = 0;            // Time::frameCount
};

namespace GUI {
inline constexpr int kDefaultFontSize = 13;

void Label(const Rect& position, const std::string& text, const GUIStyle& style);
// With the default label style (light grey text, no background).
void Label(const Rect& position, const std::string& text);
void Box(const Rect& position, const std::string& text, const GUIStyle& style);

// Tint of everything drawn after it (white by default); kept across frames.
Color color();
void set_color(Color c);

// The entries of the current frame, in call order.
const std::vector<GUIEntry>& Frame();
// The default label style.
const GUIStyle& LabelStyle();
// Clears the list, the layout and the colour (tests), and the copy buffer.
void Reset();
}  // namespace GUI

namespace GUIUtility {
// The system copy buffer (the clipboard as the engine shows it); "" at first.
std::string systemCopyBuffer();
void set_systemCopyBuffer(std::string text);
}  // namespace GUIUtility

namespace GUILayout {
// Below the previous layout entry of the frame (or at the top of the area).
void Label(const std::string& text, const GUIStyle& style);
void Label(const std::string& text);
// Layout entries inside `area` until EndArea; areas nest.
void BeginArea(const Rect& area);
void EndArea();
}  // namespace GUILayout

}  // namespace engine
