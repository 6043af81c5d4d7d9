#include "platform/engine/TextInput.h"

#include <deque>

#include "platform/core/Utf.h"
#include "platform/engine/Engine.h"

namespace engine {

namespace {

struct KeyboardState {
  std::optional<bool> supported;
  bool hideInput = false;
  std::weak_ptr<TouchScreenKeyboard> shown;
  int opened = 0;
};

KeyboardState& keyboards() {
  static KeyboardState s;
  return s;
}

struct ImeState {
  std::string composition;
  IMECompositionMode mode = IMECompositionMode::Auto;
  Vector2 cursor;
};

ImeState& ime() {
  static ImeState s;
  return s;
}

struct QueuedEvent {
  Event event;
  int frame = 0;  // the frame in which it can be popped
};

std::deque<QueuedEvent>& queue() {
  static std::deque<QueuedEvent> q;
  return q;
}

int ClampInt(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// The index moved back off the second half of a surrogate pair.
int PairStart(const std::u16string& s, int i) {
  if (i > 0 && i < static_cast<int>(s.size()) && core::IsLowSurrogate(s[static_cast<size_t>(i)]) &&
      core::IsHighSurrogate(s[static_cast<size_t>(i - 1)]))
    return i - 1;
  return i;
}

}  // namespace

// ---- TouchScreenKeyboard ----

bool TouchScreenKeyboard::isSupported() {
  if (keyboards().supported) return *keyboards().supported;
  const std::string& p = Application::platform();
  return p == "Android" || p == "IPhonePlayer" || p == "tvOS" || p == "TizenPlayer";
}

void TouchScreenKeyboard::set_isSupported(std::optional<bool> on) { keyboards().supported = on; }
bool TouchScreenKeyboard::hideInput() { return keyboards().hideInput; }
void TouchScreenKeyboard::set_hideInput(bool on) { keyboards().hideInput = on; }
bool TouchScreenKeyboard::visible() { return current() != nullptr; }

std::shared_ptr<TouchScreenKeyboard> TouchScreenKeyboard::current() {
  std::shared_ptr<TouchScreenKeyboard> k = keyboards().shown.lock();
  return k && k->status_ == Status::Visible ? k : nullptr;
}

int TouchScreenKeyboard::openCount() { return keyboards().opened; }

std::shared_ptr<TouchScreenKeyboard> TouchScreenKeyboard::Open(std::string_view text, TouchScreenKeyboardType type,
                                                               bool autocorrection, bool multiline, bool secure,
                                                               bool alert, std::string_view textPlaceholder) {
  if (std::shared_ptr<TouchScreenKeyboard> old = current()) old->Close(Status::LostFocus);
  auto k = std::make_shared<TouchScreenKeyboard>();
  k->type_ = type;
  k->autocorrection_ = autocorrection;
  k->multiline_ = multiline;
  k->secure_ = secure;
  k->alert_ = alert;
  k->placeholder_ = std::string(textPlaceholder);
  k->set_text(text);
  keyboards().shown = k;
  ++keyboards().opened;
  return k;
}

std::string TouchScreenKeyboard::text() const { return core::ToUtf8(text_); }

void TouchScreenKeyboard::set_text(std::string_view text) {
  text_ = core::ToUtf16(text);
  selection_ = {static_cast<int>(text_.size()), 0};
}

bool TouchScreenKeyboard::active() const { return status_ == Status::Visible && keyboards().shown.lock().get() == this; }

void TouchScreenKeyboard::set_active(bool on) {
  if (on) {
    if (std::shared_ptr<TouchScreenKeyboard> old = current(); old && old.get() != this) old->Close(Status::LostFocus);
    status_ = Status::Visible;
    keyboards().shown = weak_from_this();
  } else if (status_ == Status::Visible) {
    Close(Status::LostFocus);
  }
}

void TouchScreenKeyboard::Close(Status status) {
  status_ = status;
  if (keyboards().shown.lock().get() == this) keyboards().shown.reset();
}

void TouchScreenKeyboard::set_selection(RangeInt range) {
  const int n = static_cast<int>(text_.size());
  const int start = PairStart(text_, ClampInt(range.start, 0, n));
  const int end = PairStart(text_, start + ClampInt(range.length, 0, n - start));
  selection_ = {start, end - start};
}

void TouchScreenKeyboard::Type(std::string_view text) {
  if (status_ != Status::Visible) return;
  std::u16string typed = core::ToUtf16(text);
  if (!multiline_) {
    const size_t stop = typed.find(u'\n');
    if (stop != std::u16string::npos) {
      typed.resize(stop);
      Type(core::ToUtf8(typed));
      Done();
      return;
    }
  }
  const size_t at = static_cast<size_t>(selection_.start);
  text_.replace(at, static_cast<size_t>(selection_.length), typed);
  selection_ = {selection_.start + static_cast<int>(typed.size()), 0};
}

void TouchScreenKeyboard::Backspace() {
  if (status_ != Status::Visible) return;
  if (selection_.length > 0) {
    text_.erase(static_cast<size_t>(selection_.start), static_cast<size_t>(selection_.length));
  } else if (selection_.start > 0) {
    int from = PairStart(text_, selection_.start - 1);
    text_.erase(static_cast<size_t>(from), static_cast<size_t>(selection_.start - from));
    selection_.start = from;
  }
  selection_.length = 0;
}

void TouchScreenKeyboard::Done() {
  if (status_ == Status::Visible) Close(Status::Done);
}

void TouchScreenKeyboard::Cancel() {
  if (status_ == Status::Visible) Close(Status::Canceled);
}

// ---- input method ----

namespace Input {
const std::string& compositionString() { return ime().composition; }
void set_compositionString(std::string_view text) { ime().composition = core::ToUtf8(core::ToUtf16(text)); }
IMECompositionMode imeCompositionMode() { return ime().mode; }
void set_imeCompositionMode(IMECompositionMode mode) { ime().mode = mode; }
Vector2 compositionCursorPos() { return ime().cursor; }
void set_compositionCursorPos(Vector2 position) { ime().cursor = position; }
}  // namespace Input

// ---- events ----

namespace {

// Drops the events of past frames.
void Prune(std::deque<QueuedEvent>& q) {
  const int frame = Time::frameCount();
  while (!q.empty() && q.front().frame < frame) q.pop_front();
}
}  // namespace

void Event::Feed(const Event& e) {
  auto& q = queue();
  Prune(q);
  if (q.size() >= kMaxQueuedEvents) return;
  q.push_back({e, Time::frameCount() + 1});
}

bool Event::PopEvent(Event& out) {
  auto& q = queue();
  Prune(q);
  if (q.empty() || q.front().frame != Time::frameCount()) return false;
  out = std::move(q.front().event);
  q.pop_front();
  return true;
}

std::size_t Event::queuedCount() { return queue().size(); }

namespace detail {
void ResetTextInput() {
  keyboards() = KeyboardState{};
  ime() = ImeState{};
  queue().clear();
}
}  // namespace detail

}  // namespace engine
