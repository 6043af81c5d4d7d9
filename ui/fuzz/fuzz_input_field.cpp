// Fuzzes the input field with typed text from players: texts set by scripts, the phone
// keyboard's text, key and command events, caret moves, composition text, pointer
// presses and drags, over every content type, line type and limit, on the phone and
// where there is no keyboard. The first three bytes pick the settings; the rest is a
// program of operations, each an opcode byte and its operands.
// A run fails on a crash, a sanitizer report, an exception out of the field, or a state
// that breaks its rules: a position outside the text or inside a surrogate pair, a text
// that is not valid UTF-16 or that holds a character its validation refuses, a text over
// the limit, a label text that is not valid UTF-8.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Utf.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GUI.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/TextInput.h"
#include "platform/engine/ui/UIWidgets.h"
#include "ui/InputFieldExtend.h"

namespace {

using ui::InputFieldExtend;
using CV = InputFieldExtend::CharacterValidation;

void Check(bool ok) {
  if (!ok) std::abort();
}

struct Reader {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at = 0;
  bool more() const { return at < size; }
  std::uint8_t byte() { return at < size ? data[at++] : 0; }
  // A text of up to 31 bytes (a length byte, then the bytes).
  std::string text() {
    std::size_t n = byte() & 31u;
    std::string s;
    while (n-- > 0 && more()) s.push_back(static_cast<char>(byte()));
    return s;
  }
};

bool InsidePair(const std::u16string& s, int i) {
  return i > 0 && i < static_cast<int>(s.size()) && core::IsHighSurrogate(s[static_cast<size_t>(i - 1)]) &&
         core::IsLowSurrogate(s[static_cast<size_t>(i)]);
}

void CheckField(InputFieldExtend& f, int limit, bool customValidator) {
  const std::u16string& t = f.text16();
  Check(core::ToUtf16(core::ToUtf8(t)) == t);  // no lone surrogate
  Check(core::ToUtf16(f.text()) == t);
  const int n = static_cast<int>(t.size());
  for (int p : {f.m_CaretPosition, f.m_CaretSelectPosition}) {
    Check(p >= 0 && p <= n);
    Check(!InsidePair(t, p));
  }
  if (limit > 0) Check(n <= limit);
  if (customValidator) return;  // it replaces the rules below
  int at = 0, dots = 0, apostrophes = 0;
  for (char16_t c : t) {
    at += c == u'@';
    dots += c == u'.';
    apostrophes += c == u'\'';
    switch (f.characterValidation()) {
      case CV::Integer: Check((c >= u'0' && c <= u'9') || c == u'-'); break;
      case CV::Decimal: Check((c >= u'0' && c <= u'9') || c == u'-' || c == u'.'); break;
      case CV::Alphanumeric:
        Check((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'));
        break;
      default: break;
    }
  }
  if (f.characterValidation() == CV::Decimal) Check(dots <= 1);
  if (f.characterValidation() == CV::EmailAddress) Check(at <= 1);
  if (f.characterValidation() == CV::Name) Check(apostrophes <= 1);
  if (ui::TextExtend* label = f.textComponent()) {
    const std::string& shown = label->text();
    Check(core::ToUtf8(core::ToUtf16(shown)) == shown);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Reader r{data, size};
  engine::Engine::Reset();
  engine::LogCapture log;
  engine::Screen::SetResolution(800, 600);
  const std::uint8_t mode = r.byte(), kinds = r.byte(), limitByte = r.byte();
  engine::Application::set_platform(mode & 1 ? "Android" : "LinuxPlayer");

  engine::GameObject* canvas = engine::GameObject::Create("canvas", true);
  canvas->AddComponent<engine::Canvas>();
  canvas->AddComponent<engine::GraphicRaycaster>();
  engine::GameObject* es = engine::GameObject::Create("EventSystem");
  es->AddComponent<engine::EventSystem>();
  es->AddComponent<engine::StandaloneInputModule>();
  engine::GameObject* go = engine::GameObject::Create("field", true);
  go->SetActive(false);
  go->transform()->SetParent(canvas->transform(), false);
  static_cast<engine::RectTransform*>(go->transform())->sizeDelta = {120, 60};
  engine::GameObject* labelGo = engine::GameObject::Create("Text", true);
  labelGo->transform()->SetParent(go->transform(), false);
  auto* lrt = static_cast<engine::RectTransform*>(labelGo->transform());
  lrt->sizeDelta = {120, 60};
  lrt->pivot = {0, 1};
  auto* label = labelGo->AddComponent<ui::TextExtend>();
  label->set_realFontSize(16);
  auto* f = go->AddComponent<InputFieldExtend>();
  f->m_TextComponent = label;
  f->m_HideMobileInput = (mode & 2) != 0;
  go->SetActive(true);

  f->set_contentType(static_cast<InputFieldExtend::ContentType>(kinds % 10));
  f->set_lineType(static_cast<InputFieldExtend::LineType>((kinds / 10) % 3));
  const int limit = limitByte % 24;
  f->set_characterLimit(limit);
  const bool custom = (mode & 4) != 0;
  if (custom) {
    f->set_onValidateInput([](std::u16string_view text, int index, char16_t c) -> char16_t {
      if (c == u'#') return 0;
      if (c == u'%') return static_cast<char16_t>(0xD800 + (index & 0x7FF));  // a lone half: refused
      return text.size() % 7 == 3 ? u'x' : c;
    });
  }

  auto frame = [] { engine::Engine::Step(1.0f / 60.0f); };
  while (r.more()) {
    const std::uint8_t op = r.byte();
    switch (op % 12) {
      case 0: f->set_text(r.text()); break;
      case 1: f->ActivateInputField(); frame(); break;
      case 2:
        if (auto k = engine::TouchScreenKeyboard::current()) k->Type(r.text());
        frame();
        break;
      case 3: {
        engine::Event e;
        e.type = r.byte() & 1 ? engine::EventType::KeyDown : engine::EventType::ExecuteCommand;
        const std::uint8_t key = r.byte();
        static const int kKeys[] = {0, 8, 13, 27, 97, 99, 118, 120, 127, 271, 273, 274, 275, 276, 278, 279};
        e.keyCode = static_cast<engine::KeyCode>(kKeys[key % 16]);
        e.modifiers = r.byte() & 15;
        e.character = static_cast<char16_t>(r.byte() | (r.byte() << 8));
        e.commandName = key & 0x80 ? "SelectAll" : "Copy";
        if (op & 0x80)
          f->ProcessEvent(e);
        else
          engine::Event::Feed(e);
        frame();
        break;
      }
      case 4: f->set_caretPosition(static_cast<int>(r.byte()) - 8); break;
      case 5: f->set_selectionAnchorPosition(static_cast<int>(r.byte()) - 8); break;
      case 6: engine::Input::set_compositionString(r.text()); f->ForceLabelUpdate(); break;
      case 7: {
        auto d = std::make_shared<engine::PointerEventData>();
        d->position = {400.0f + static_cast<float>(r.byte()) - 100.0f, 300.0f - static_cast<float>(r.byte() % 90)};
        const std::uint8_t what = r.byte() % 4;
        if (what == 0) f->OnPointerDown(*d);
        if (what == 1) f->OnBeginDrag(*d);
        if (what == 2) f->OnDrag(*d);
        if (what == 3) f->OnEndDrag(*d);
        break;
      }
      case 8:
        if (auto k = engine::TouchScreenKeyboard::current()) {
          const std::uint8_t b = r.byte();
          if (b % 3 == 0) k->Done();
          if (b % 3 == 1) k->Cancel();
          if (b % 3 == 2) k->Backspace();
        }
        frame();
        break;
      case 9: engine::GUIUtility::set_systemCopyBuffer(r.text()); break;
      case 10: {
        const std::uint8_t b = r.byte();
        if (b & 1) f->MoveTextStart(b & 2);
        if (b & 4) f->MoveTextEnd(b & 8);
        if (b & 16) f->DeactivateInputField();
        if (b & 32) f->set_readOnly(!f->readOnly());
        break;
      }
      default:
        for (int i = r.byte() % 8; i >= 0; --i) frame();
        break;
    }
    CheckField(*f, limit, custom);
  }
  engine::Engine::Reset();
  return 0;
}
