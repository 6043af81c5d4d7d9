#pragma once
// The engine's text input beside touches and buttons: the on-screen keyboard, the input
// method's composition, and the queue of key and command events. All three are fakes
// that tests and scripts drive in place of the phone's keyboard, the desktop's keys and
// the system's input method. Main thread only; Engine::Reset empties them.
//
// On-screen keyboard: supported on the phone platforms (Application::platform() one of
// "Android", "IPhonePlayer", "tvOS", "TizenPlayer") unless set otherwise. Open shows a
// new keyboard with a text; one keyboard is visible at a time (opening another makes the
// one shown lose focus). The user's side is Type, Backspace, Done and Cancel; a
// keyboard that is no longer visible takes none of them. Texts are UTF-8 at the
// boundary; the selection counts UTF-16 code units and never splits a surrogate pair.
//
// Key events: Feed queues an event for the next frame (as touches are fed); PopEvent
// takes the current frame's events in the order fed. Events not taken in their frame
// are dropped. At most kMaxQueuedEvents wait; further ones are dropped.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/Math.h"

namespace engine {

// ---- on-screen keyboard ----

enum class TouchScreenKeyboardType {
  Default = 0,
  ASCIICapable = 1,
  NumbersAndPunctuation = 2,
  URL = 3,
  NumberPad = 4,
  PhonePad = 5,
  NamePhonePad = 6,
  EmailAddress = 7,
  NintendoNetworkAccount = 8,
  Social = 9,
  Search = 10
};

class TouchScreenKeyboard : public std::enable_shared_from_this<TouchScreenKeyboard> {
 public:
  enum class Status { Visible = 0, Done = 1, Canceled = 2, LostFocus = 3 };
  struct RangeInt {
    int start = 0;
    int length = 0;
  };

  static bool isSupported();
  // Overrides the platform's answer; nullopt restores it.
  static void set_isSupported(std::optional<bool> on);
  // Whether the keyboard's own input box above it is hidden.
  static bool hideInput();
  static void set_hideInput(bool on);
  // A keyboard is showing.
  static bool visible();
  // The keyboard showing, or null.
  static std::shared_ptr<TouchScreenKeyboard> current();
  // Keyboards opened since the last reset.
  static int openCount();

  static std::shared_ptr<TouchScreenKeyboard> Open(std::string_view text,
                                                   TouchScreenKeyboardType type = TouchScreenKeyboardType::Default,
                                                   bool autocorrection = true, bool multiline = false,
                                                   bool secure = false, bool alert = false,
                                                   std::string_view textPlaceholder = {});

  // The text; setting it puts the selection at its end.
  std::string text() const;
  void set_text(std::string_view text);
  const std::u16string& text16() const { return text_; }
  // Showing: false hides it (a visible keyboard then reads LostFocus); true shows it
  // again (Visible, and the one showing).
  bool active() const;
  void set_active(bool on);
  Status status() const { return status_; }
  // Closed by the user or by losing focus: Done, Canceled or LostFocus.
  bool done() const { return status_ != Status::Visible; }
  bool wasCanceled() const { return status_ == Status::Canceled; }
  RangeInt selection() const { return selection_; }
  // Clamped to the text.
  void set_selection(RangeInt range);
  bool canGetSelection() const { return true; }
  bool canSetSelection() const { return true; }

  TouchScreenKeyboardType type() const { return type_; }
  bool autocorrection() const { return autocorrection_; }
  bool multiline() const { return multiline_; }
  bool secure() const { return secure_; }
  bool alert() const { return alert_; }
  const std::string& textPlaceholder() const { return placeholder_; }

  // The user types at the selection, replacing it. On a keyboard that is not
  // multi-line, a line feed is its Return key: it presses Done, and what follows is
  // not typed. Nothing on a keyboard that is not visible.
  void Type(std::string_view text);
  // Deletes the selection, or the character before it (a surrogate pair as one).
  void Backspace();
  // The user closes it with its Return key, or cancels it.
  void Done();
  void Cancel();

  TouchScreenKeyboard() = default;

 private:
  void Close(Status status);
  std::u16string text_;
  RangeInt selection_;
  Status status_ = Status::Visible;
  TouchScreenKeyboardType type_ = TouchScreenKeyboardType::Default;
  bool autocorrection_ = true, multiline_ = false, secure_ = false, alert_ = false;
  std::string placeholder_;
};

// ---- input method ----

enum class IMECompositionMode { Auto = 0, On = 1, Off = 2 };

namespace Input {
// The text the input method is composing ("" when none); set by the fake's user.
const std::string& compositionString();
void set_compositionString(std::string_view text);
IMECompositionMode imeCompositionMode();
void set_imeCompositionMode(IMECompositionMode mode);
// Where the input method places its candidate window (screen pixels, y down).
Vector2 compositionCursorPos();
void set_compositionCursorPos(Vector2 position);
}  // namespace Input

// ---- key and command events ----

enum class EventType {
  MouseDown = 0,
  MouseUp = 1,
  MouseMove = 2,
  MouseDrag = 3,
  KeyDown = 4,
  KeyUp = 5,
  ScrollWheel = 6,
  Repaint = 7,
  Layout = 8,
  DragUpdated = 9,
  DragPerform = 10,
  Ignore = 11,
  Used = 12,
  ValidateCommand = 13,
  ExecuteCommand = 14,
  DragExited = 15,
  ContextClick = 16
};

// Bits of Event::modifiers.
enum EventModifiers : int {
  kModifierNone = 0,
  kModifierShift = 1,
  kModifierControl = 2,
  kModifierAlt = 4,
  kModifierCommand = 8,
  kModifierNumeric = 16,
  kModifierCapsLock = 32,
  kModifierFunctionKey = 64
};

// The engine's key numbers (any other value may be set too).
enum class KeyCode : int {
  None = 0,
  Backspace = 8,
  Tab = 9,
  Clear = 12,
  Return = 13,
  Pause = 19,
  Escape = 27,
  Space = 32,
  Alpha0 = 48,
  Alpha9 = 57,
  A = 97,
  C = 99,
  V = 118,
  X = 120,
  Z = 122,
  Delete = 127,
  Keypad0 = 256,
  KeypadEnter = 271,
  UpArrow = 273,
  DownArrow = 274,
  RightArrow = 275,
  LeftArrow = 276,
  Insert = 277,
  Home = 278,
  End = 279,
  PageUp = 280,
  PageDown = 281,
  F1 = 282,
  RightShift = 303,
  LeftShift = 304,
  RightControl = 305,
  LeftControl = 306,
  RightAlt = 307,
  LeftAlt = 308
};

class Event {
 public:
  static constexpr std::size_t kMaxQueuedEvents = 1024;

  EventType type = EventType::Ignore;
  KeyCode keyCode = KeyCode::None;
  char16_t character = 0;  // one UTF-16 code unit
  int modifiers = kModifierNone;
  std::string commandName;

  bool shift() const { return (modifiers & kModifierShift) != 0; }
  bool control() const { return (modifiers & kModifierControl) != 0; }
  bool alt() const { return (modifiers & kModifierAlt) != 0; }
  bool command() const { return (modifiers & kModifierCommand) != 0; }

  // Queues the event for the next frame.
  static void Feed(const Event& e);
  // The next event of this frame into `out`; false when none is left.
  static bool PopEvent(Event& out);
  // Events waiting (this frame's and the next one's).
  static std::size_t queuedCount();
};

namespace detail {
// Engine::Reset: keyboards, composition and queued events.
void ResetTextInput();
}  // namespace detail

}  // namespace engine
