// The input field's display half: the visible window of long text, the caret and its
// blinking, the selection quads, pointer-to-character mapping, drag scrolling, line
// moves and the layout values.

#include <string>
#include <vector>

#include "tests/ui/input_fixture.h"

using namespace engine;
using LT = ui::InputFieldExtend::LineType;

namespace uitest {
namespace {

class InputFieldDrawingTest : public InputFieldFixture {
 protected:
  void SetUp() override { Desktop(); }
  // Types `n` letters from 'a' on, one key each.
  void TypeLetters(int n) {
    std::u16string s;
    for (int i = 0; i < n; ++i) s.push_back(static_cast<char16_t>(u'a' + i));
    Type(s);
  }
};

TEST_F(InputFieldDrawingTest, ASingleLineWindowFollowsTheCaret) {
  MakeField(80, 40);  // ten characters fit
  Focus();
  TypeLetters(15);
  EXPECT_EQ(Text(), "abcdefghijklmno");
  EXPECT_EQ(Shown(), "fghijklmno");  // the right edge at the caret
  EXPECT_EQ(field->m_DrawStart, 5);
  EXPECT_EQ(field->m_DrawEnd, 15);
  std::vector<Event> lefts(10, Key(KeyCode::LeftArrow));
  Press(lefts);
  EXPECT_EQ(field->caretPosition(), 5);
  EXPECT_EQ(Shown(), "fghijklmno");
  Press({Key(KeyCode::LeftArrow)});
  EXPECT_EQ(Shown(), "efghijklmn");  // the start follows the caret
  EXPECT_EQ(field->m_DrawStart, 4);
  // Unfocused, the window starts at the text's start again (the caret went to 0).
  field->DeactivateInputField();
  field->ForceLabelUpdate();
  EXPECT_EQ(field->m_DrawStart, 0);
  EXPECT_EQ(Shown(), "abcdefghij");
}

TEST_F(InputFieldDrawingTest, AMultiLineWindowEndsAtTheCaretLine) {
  MakeField(80, 40, LT::MultiLineNewline);  // two lines fit
  Focus();
  Type(u"ab\ncd\nef");
  EXPECT_EQ(Text(), "ab\ncd\nef");
  EXPECT_EQ(Shown(), "cd\nef");
  EXPECT_EQ(field->m_DrawStart, 3);
  Press({Key(KeyCode::UpArrow), Key(KeyCode::UpArrow)});
  EXPECT_EQ(field->caretPosition(), 2);
  EXPECT_EQ(Shown(), "ab\ncd");
  Press({Key(KeyCode::UpArrow)});  // from the first line: the text's start
  EXPECT_EQ(field->caretPosition(), 0);
  Press({Key(KeyCode::DownArrow), Key(KeyCode::DownArrow), Key(KeyCode::DownArrow)});
  EXPECT_EQ(field->caretPosition(), 8);  // from the last line: the text's end
}

TEST_F(InputFieldDrawingTest, APressMapsToTheNearestBoundaryAndTheCaretIsDrawnThere) {
  MakeField(200, 40, LT::SingleLine, "abcd");
  Focus();
  // 'b' spans x 8..16: its right half puts the caret after it, its left half before.
  field->OnPointerDown(*Pointer(13, -8));
  EXPECT_EQ(field->caretPosition(), 2);
  EXPECT_EQ(field->selectionAnchorPosition(), 2);
  Frame();
  ASSERT_TRUE(Caret());
  ASSERT_EQ(Caret()->vertexCount(), 4);
  const auto& v = Caret()->vertices();
  EXPECT_FLOAT_EQ(v[0].position.x, 16.0f);
  EXPECT_FLOAT_EQ(v[1].position.x, 17.0f);  // one unit wide
  EXPECT_FLOAT_EQ(v[3].position.y, 0.0f);   // the line's top
  EXPECT_FLOAT_EQ(v[0].position.y, -16.0f);
  EXPECT_EQ(Color(v[0].color).a, 1.0f);
  field->OnPointerDown(*Pointer(11, -8));
  EXPECT_EQ(field->caretPosition(), 1);
  field->OnPointerDown(*Pointer(500, -8));
  EXPECT_EQ(field->caretPosition(), 4);

  // The caret object beside the label, first among its siblings, never saved.
  GameObject* caret = Caret()->gameObject();
  EXPECT_EQ(caret->name(), "field Input Caret");
  EXPECT_EQ(caret->transform()->parent(), field->transform());
  EXPECT_EQ(caret->transform()->GetSiblingIndex(), 0);
  EXPECT_NE(caret->hideFlags(), 0);
  EXPECT_TRUE(caret->GetComponent<LayoutElement>()->ignoreLayout());
  auto* rt = static_cast<RectTransform*>(caret->transform());
  EXPECT_EQ(rt->sizeDelta, label->rectTransform()->sizeDelta);
  EXPECT_EQ(rt->pivot, label->rectTransform()->pivot);
}

TEST_F(InputFieldDrawingTest, APasswordShowsOneMaskPerCharacterWithTheComposition) {
  MakeField(200, 40, LT::SingleLine, "ab");
  field->set_contentType(ui::InputFieldExtend::ContentType::Password);
  field->set_asteriskChar(u'#');
  Focus();
  Input::set_compositionString("xyz");
  field->ForceLabelUpdate();
  EXPECT_EQ(Shown(), "#####");
  EXPECT_EQ(field->caretPosition(), 3);  // the select position counts the composition
  field->set_caretPosition(1);           // ignored while composing
  EXPECT_EQ(field->caretPosition(), 3);
  Input::set_compositionString("");
  field->ForceLabelUpdate();
  EXPECT_EQ(Shown(), "##");
}

TEST_F(InputFieldDrawingTest, TheCaretBlinksAtItsRateAndShowsAtOnceAfterAnEdit) {
  MakeField(200, 40, LT::SingleLine, "ab");
  field->set_caretBlinkRate(0.85f);
  Focus();
  int visible = 0, frames = 0;
  for (float t = 0.0f; t < 1.17f; t += 1.0f / 60.0f, ++frames) {
    Frame();
    if (field->m_CaretVisible) ++visible;
  }
  const float share = static_cast<float>(visible) / static_cast<float>(frames);
  EXPECT_NEAR(share, 0.5f, 0.05f);
  // Hidden phase, then an edit: visible at once.
  while (field->m_CaretVisible) Frame();
  Type(u"c");
  EXPECT_TRUE(field->m_CaretVisible);
  Frame();
  EXPECT_TRUE(field->m_CaretVisible);
  EXPECT_EQ(Caret()->vertexCount(), 4);

  field->set_caretBlinkRate(0.0f);
  for (int i = 0; i < 90; ++i) {
    Frame();
    ASSERT_TRUE(field->m_CaretVisible) << i;
  }
}

TEST_F(InputFieldDrawingTest, ASelectionAcrossThreeLinesDrawsThreeQuads) {
  MakeField(200, 100, LT::MultiLineNewline, "ab\ncd\nef");
  Focus();
  field->set_selectionAnchorPosition(1);
  field->set_selectionFocusPosition(7);
  field->ForceLabelUpdate();
  Frame();
  ASSERT_TRUE(Caret());
  ASSERT_EQ(Caret()->vertexCount(), 12);
  EXPECT_EQ(Caret()->triangles().size(), 18u);
  const auto& v = Caret()->vertices();
  // Line 1 from 'b' to its line feed, line 2 whole, line 3 up to 'e'.
  EXPECT_FLOAT_EQ(v[0].position.x, 8.0f);
  EXPECT_FLOAT_EQ(v[4].position.x, 0.0f);
  EXPECT_FLOAT_EQ(v[8].position.x, 0.0f);
  EXPECT_FLOAT_EQ(v[9].position.x, 8.0f);
  EXPECT_FLOAT_EQ(v[2].position.y, 0.0f);
  EXPECT_FLOAT_EQ(v[6].position.y, -14.4f);
  EXPECT_EQ(Color32(v[0].color).b, 255);
}

TEST_F(InputFieldDrawingTest, DraggingLeftOfTheFieldScrollsInRealTime) {
  MakeField(80, 40);
  Focus();
  TypeLetters(15);
  Time::set_timeScale(0.0f);
  auto drag = Pointer(-20, -8);
  field->OnBeginDrag(*drag);
  field->OnDrag(*drag);
  EXPECT_TRUE(drag->used());
  // The character under the pointer (the window's first), then one to the left at once.
  EXPECT_EQ(field->selectionFocusPosition(), 4);
  EXPECT_EQ(field->selectionAnchorPosition(), 15);
  for (int i = 0; i < 6; ++i) Engine::Step(0.03f);  // 0.18 s: three more steps of 0.05 s
  EXPECT_EQ(field->selectionFocusPosition(), 1);
  field->OnEndDrag(*drag);
  for (int i = 0; i < 6; ++i) Engine::Step(0.03f);
  EXPECT_EQ(field->selectionFocusPosition(), 1);
  EXPECT_FALSE(field->m_DragRoutine.running());
}

TEST_F(InputFieldDrawingTest, OnThePhoneWithTheKeyboardsBoxShowingNothingIsDrawn) {
  Application::set_platform("Android");
  MakeField(200, 40, LT::SingleLine, "ab");
  Focus();
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_FALSE(Caret());
  EXPECT_EQ(GameObject::Find("field Input Caret"), nullptr);
  field->DeactivateInputField();
  field->set_shouldHideMobileInput(true);
  Focus();
  Frame();
  EXPECT_TRUE(Caret());
}

TEST_F(InputFieldDrawingTest, LayoutValuesComeFromTheWholeText) {
  MakeField(200, 40, LT::SingleLine, "abcd");
  EXPECT_FLOAT_EQ(field->preferredWidth(), 32.0f);
  EXPECT_FLOAT_EQ(field->preferredHeight(), 16.0f);
  EXPECT_EQ(field->minWidth(), 0.0f);
  EXPECT_EQ(field->flexibleWidth(), -1.0f);
  EXPECT_EQ(field->flexibleHeight(), -1.0f);
  EXPECT_EQ(field->layoutPriority(), 1);
}

TEST_F(InputFieldDrawingTest, DisablingClearsTheCaretAndEnablingRestoresItsMaterial) {
  MakeField(200, 40, LT::SingleLine, "ab");
  Focus();
  Frame();
  ASSERT_TRUE(Caret());
  EXPECT_GT(Caret()->vertexCount(), 0);
  engine::Mesh* mesh = field->m_Mesh.get();
  field->set_enabled(false);
  EXPECT_EQ(Caret()->vertexCount(), 0);
  EXPECT_TRUE(mesh == nullptr || field->m_Mesh.get() == nullptr);
  EXPECT_FALSE(field->isFocused());
  Caret()->SetMaterial(nullptr, 0);
  field->set_enabled(true);
  EXPECT_EQ(Caret()->GetMaterial(0), Graphic::defaultGraphicMaterial());
}

}  // namespace
}  // namespace uitest
