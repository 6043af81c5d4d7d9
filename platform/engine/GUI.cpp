#include "platform/engine/GUI.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace engine {

namespace {

struct Area {
  Rect rect;
  float cursorY = 0.0f;  // next layout entry, relative to the area's top
};

struct GUIState {
  int frame = -1;
  std::vector<GUIEntry> entries;
  std::vector<Area> areas;  // [0] is the screen
  Color color = Color::white;
};

GUIState& state() {
  static GUIState s;
  return s;
}

// Starts the frame's list at the first call of a new frame.
GUIState& Current() {
  GUIState& s = state();
  if (s.frame != Time::frameCount()) {
    s.frame = Time::frameCount();
    s.entries.clear();
    s.areas.clear();
  }
  if (s.areas.empty())
    s.areas.push_back({Rect(0.0f, 0.0f, static_cast<float>(Screen::width), static_cast<float>(Screen::height)), 0.0f});
  return s;
}

int EffectiveSize(const GUIStyle& style) { return style.fontSize > 0 ? style.fontSize : GUI::kDefaultFontSize; }

void Record(GUIEntry::Kind kind, const Rect& rect, const std::string& text, const GUIStyle& style, bool layout) {
  GUIState& s = Current();
  GUIEntry e;
  e.kind = kind;
  e.rect = rect;
  e.text = text;
  e.fontSize = EffectiveSize(style);
  e.textColor = style.normal.textColor;
  e.tint = s.color;
  e.background = static_cast<bool>(style.normal.background);
  e.layout = layout;
  e.frame = s.frame;
  s.entries.push_back(std::move(e));
}

int LineCount(const std::string& text) { return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

}  // namespace

namespace GUI {

void Label(const Rect& position, const std::string& text, const GUIStyle& style) {
  Record(GUIEntry::Kind::Label, position, text, style, false);
}

void Label(const Rect& position, const std::string& text) { Label(position, text, LabelStyle()); }

void Box(const Rect& position, const std::string& text, const GUIStyle& style) {
  Record(GUIEntry::Kind::Box, position, text, style, false);
}

Color color() { return state().color; }
void set_color(Color c) { state().color = c; }

const std::vector<GUIEntry>& Frame() {
  static const std::vector<GUIEntry> none;
  GUIState& s = state();
  return s.frame == Time::frameCount() ? s.entries : none;
}

const GUIStyle& LabelStyle() {
  static const GUIStyle style = [] {
    GUIStyle st;
    st.normal.textColor = Color(0.9f, 0.9f, 0.9f, 1.0f);
    st.wordWrap = true;
    return st;
  }();
  return style;
}

void Reset() {
  state() = GUIState{};
  GUIUtility::set_systemCopyBuffer("");
}

}  // namespace GUI

namespace GUIUtility {

namespace {
std::string& copyBuffer() {
  static std::string text;
  return text;
}
}  // namespace

std::string systemCopyBuffer() { return copyBuffer(); }
void set_systemCopyBuffer(std::string text) { copyBuffer() = std::move(text); }

}  // namespace GUIUtility

namespace GUILayout {

void Label(const std::string& text, const GUIStyle& style) {
  GUIState& s = Current();
  Area& a = s.areas.back();
  float h = static_cast<float>(LineCount(text) * (EffectiveSize(style) + 4));
  Rect r(a.rect.x, a.rect.y + a.cursorY, a.rect.width, h);
  a.cursorY += h;
  Record(GUIEntry::Kind::Label, r, text, style, true);
}

void Label(const std::string& text) { Label(text, GUI::LabelStyle()); }

void BeginArea(const Rect& area) { Current().areas.push_back({area, 0.0f}); }

void EndArea() {
  GUIState& s = Current();
  if (s.areas.size() <= 1) {
    Debug::LogError("GUILayout.EndArea: no area to end");
    return;
  }
  s.areas.pop_back();
}

}  // namespace GUILayout

}  // namespace engine
