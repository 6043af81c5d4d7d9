#pragma once
// An input field on the 800 × 600 canvas with an event system: the field's top-left
// corner, and its label's, at the screen's centre (400, 300). The label lays its text
// out at size 32 for a real size of 16 (UpScale 2) in the fixed-metric font: every
// ASCII character is 16 generator pixels, 8 local units, wide; a line is 16 units high
// and lines follow 14.4 units apart.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Utf.h"
#include "platform/engine/Engine.h"
#include "platform/engine/TextInput.h"
#include "platform/engine/ui/UIWidgets.h"
#include "tests/ui/ui_fixture.h"
#include "ui/InputFieldExtend.h"

namespace uitest {

class InputFieldFixture : public UiTest {
 protected:
  using Field = ui::InputFieldExtend;

  InputFieldFixture() {
    engine::GameObject* es = engine::GameObject::Create("EventSystem");
    es->AddComponent<engine::EventSystem>();
    es->AddComponent<engine::StandaloneInputModule>();
    canvasObject->AddComponent<engine::GraphicRaycaster>();
  }

  // The engine tears the field down after this fixture's members are gone; its last
  // events (the end of editing on disable) are not recorded.
  ~InputFieldFixture() override { *alive = false; }

  static void Desktop() { engine::Application::set_platform("LinuxPlayer"); }

  // A field of that size with its label; the field's events are recorded.
  Field* MakeField(float w = 200, float h = 40, Field::LineType line = Field::LineType::SingleLine,
                   const std::string& text = "") {
    engine::GameObject* go = engine::GameObject::Create("field", true);
    go->SetActive(false);
    go->transform()->SetParent(canvasObject->transform(), false);
    auto* rt = static_cast<engine::RectTransform*>(go->transform());
    rt->sizeDelta = {w, h};
    rt->pivot = {0, 1};
    go->AddComponent<engine::Image>();
    engine::GameObject* labelGo = engine::GameObject::Create("Text", true);
    labelGo->transform()->SetParent(go->transform(), false);
    auto* lrt = static_cast<engine::RectTransform*>(labelGo->transform());
    lrt->sizeDelta = {w, h};
    lrt->pivot = {0, 1};
    label = labelGo->AddComponent<ui::TextExtend>();
    label->set_fontSizeType(ui::FontSizeType::FontSize_32);
    label->set_realFontSize(16);
    label->raycastTarget = false;
    field = go->AddComponent<Field>();
    field->m_TextComponent = label;
    field->m_LineType = line;
    field->m_Text = core::ToUtf16(text);
    field->m_CaretBlinkRate = 0.0f;
    field->onValueChanged()->AddListener([this, alive = alive](std::string t) {
      if (*alive) events.push_back("change " + t);
    });
    field->onEndEdit()->AddListener([this, alive = alive](std::string t) {
      if (*alive) events.push_back("end " + t);
    });
    go->SetActive(true);
    return field;
  }

  // Focuses the field as a tap would, then runs the frame that activates it.
  void Focus() {
    field->ActivateInputField();
    Frame();
  }

  static engine::Event Key(engine::KeyCode code, int modifiers = 0, char16_t character = 0) {
    engine::Event e;
    e.type = engine::EventType::KeyDown;
    e.keyCode = code;
    e.modifiers = modifiers;
    e.character = character;
    return e;
  }
  // Queues the keys and runs the frame that delivers them.
  static void Press(const std::vector<engine::Event>& keys) {
    for (const engine::Event& e : keys) engine::Event::Feed(e);
    Frame();
  }
  static void Type(const std::u16string& chars) {
    std::vector<engine::Event> keys;
    for (char16_t c : chars) keys.push_back(Key(engine::KeyCode::None, 0, c));
    Press(keys);
  }

  // A pointer event at a point of the label's local space.
  std::shared_ptr<engine::PointerEventData> Pointer(float x, float y) {
    auto d = std::make_shared<engine::PointerEventData>();
    d->position = {400.0f + x, 300.0f + y};
    return d;
  }

  std::string Text() const { return field->text(); }
  std::string Shown() const { return label->text(); }
  engine::CanvasRenderer* Caret() const { return field->m_CachedInputRenderer.get(); }

  Field* field = nullptr;
  ui::TextExtend* label = nullptr;
  std::vector<std::string> events;
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace uitest
