// The input field's editing half: validation by content type, setting the text, the
// content-type presets, keys where there is no on-screen keyboard, the phone keyboard,
// focus and the events, enabling without or with a label.

#include <string>
#include <vector>

#include "platform/engine/GUI.h"
#include "tests/ui/input_fixture.h"

using namespace engine;
using ui::InputFieldExtend;
using CT = ui::InputFieldExtend::ContentType;
using CV = ui::InputFieldExtend::CharacterValidation;
using LT = ui::InputFieldExtend::LineType;

namespace uitest {
namespace {

class InputFieldTest : public InputFieldFixture {};

// "\xF0\x9F\x98\x80" is U+1F600, a surrogate pair in UTF-16.
constexpr const char* kEmoji = "\xF0\x9F\x98\x80";

TEST_F(InputFieldTest, TypedCharactersAreValidatedByTheContentType) {
  Desktop();
  struct Case {
    CT type;
    std::u16string typed;
    std::string text;
  } cases[] = {
      {CT::IntegerNumber, u"-12-3", "-123"},
      {CT::DecimalNumber, u"-1.2.3-", "-1.23"},
      {CT::Name, u"jOHN o'nEIL", "John O'neil"},
      {CT::Name, u"a''b", "A'b"},
      {CT::Name, u"ab  c", "Ab C"},
      {CT::EmailAddress, u"a@b@c..d!", "a@bc.d!"},
      {CT::Alphanumeric, u"a-b_c1\u00e9", "abc1"},
      {CT::Pin, u"12a3", "123"},
      {CT::Standard, u"a\u00e9\U0001F600", std::string("a\xC3\xA9") + kEmoji},
  };
  for (const Case& c : cases) {
    Field* f = MakeField();
    f->set_contentType(c.type);
    f->Append(c.typed);
    EXPECT_EQ(f->text(), c.text) << static_cast<int>(c.type);
  }
}

TEST_F(InputFieldTest, ValidateReadsTheTextAroundThePosition) {
  Field* f = MakeField();
  f->set_contentType(CT::IntegerNumber);
  f->set_text(std::string("12"));
  EXPECT_EQ(f->Validate(u"-12", 0, u'5'), 0);  // before a minus: nothing
  f->set_contentType(CT::DecimalNumber);
  f->set_caretPosition(2);
  EXPECT_EQ(f->Validate(u"12", 2, u'-'), 0);
  f->set_selectionFocusPosition(0);
  EXPECT_EQ(f->Validate(u"12", 2, u'-'), u'-');  // the select position is 0
  EXPECT_EQ(f->Validate(u"1.2", 3, u'.'), 0);
  f->set_characterValidation(static_cast<CV>(7));
  EXPECT_EQ(f->Validate(u"", 0, u'a'), 0);  // an unknown rule rejects everything
  f->set_characterValidation(CV::Alphanumeric);
  f->set_enabled(false);
  EXPECT_EQ(f->Validate(u"", 0, u'-'), u'-');  // a disabled field validates nothing
}

TEST_F(InputFieldTest, SettingTheTextFiltersCutsAndRaisesOneEvent) {
  Field* f = MakeField();
  f->set_text(std::string("a\nb\tc"));
  EXPECT_EQ(Text(), "abc");
  EXPECT_EQ(events, (std::vector<std::string>{"change abc"}));
  f->set_text(std::string("abc"));
  EXPECT_EQ(events.size(), 1u);  // the same text again
  f->set_text(std::nullopt);
  EXPECT_EQ(Text(), "");

  f->set_characterLimit(3);
  f->set_characterValidation(CV::Integer);
  f->set_text(std::string("a1b2"));
  EXPECT_EQ(Text(), "1");  // only the first three input characters count

  f->set_characterValidation(CV::None);
  f->set_characterLimit(4);
  f->set_text(std::string("abc") + kEmoji);
  EXPECT_EQ(Text(), "abc");  // the limit never cuts a pair in half
  f->set_characterLimit(5);
  f->set_text(std::string("ab") + kEmoji + "cd");
  EXPECT_EQ(Text(), std::string("ab") + kEmoji + "c");

  // Multi-line fields keep line feeds and tabs; positions stay inside the text.
  f->set_lineType(LT::MultiLineNewline);
  f->set_characterLimit(0);
  f->set_text(std::string("x\ny\tz"));
  EXPECT_EQ(Text(), "x\ny\tz");
  f->set_caretPosition(99);
  EXPECT_EQ(f->caretPosition(), 5);
  f->set_text(std::string("q"));
  EXPECT_EQ(f->caretPosition(), 1);
}

TEST_F(InputFieldTest, ContentTypesSetTheirFourSettings) {
  using K = TouchScreenKeyboardType;
  using IT = InputFieldExtend::InputType;
  struct Case {
    CT type;
    LT line;
    IT input;
    K keyboard;
    CV validation;
  } cases[] = {
      {CT::Standard, LT::MultiLineNewline, IT::Standard, K::Default, CV::None},
      {CT::Autocorrected, LT::MultiLineNewline, IT::AutoCorrect, K::Default, CV::None},
      {CT::IntegerNumber, LT::SingleLine, IT::Standard, K::NumberPad, CV::Integer},
      {CT::DecimalNumber, LT::SingleLine, IT::Standard, K::NumbersAndPunctuation, CV::Decimal},
      {CT::Alphanumeric, LT::SingleLine, IT::Standard, K::ASCIICapable, CV::Alphanumeric},
      {CT::Name, LT::SingleLine, IT::Standard, K::Default, CV::Name},
      {CT::EmailAddress, LT::SingleLine, IT::Standard, K::EmailAddress, CV::EmailAddress},
      {CT::Password, LT::SingleLine, IT::Password, K::Default, CV::None},
      {CT::Pin, LT::SingleLine, IT::Password, K::NumberPad, CV::Integer},
  };
  for (const Case& c : cases) {
    Field* f = MakeField(200, 40, LT::MultiLineNewline);
    f->set_contentType(CT::Custom);
    f->set_contentType(c.type);
    EXPECT_EQ(f->lineType(), c.line) << static_cast<int>(c.type);
    EXPECT_EQ(f->inputType(), c.input) << static_cast<int>(c.type);
    EXPECT_EQ(f->keyboardType(), c.keyboard) << static_cast<int>(c.type);
    EXPECT_EQ(f->characterValidation(), c.validation) << static_cast<int>(c.type);
  }
  Field* f = MakeField();
  f->set_keyboardType(K::URL);
  EXPECT_EQ(f->contentType(), CT::Custom);
  f->set_contentType(CT::Autocorrected);
  f->set_lineType(LT::MultiLineSubmit);
  EXPECT_EQ(f->contentType(), CT::Autocorrected);
  f->set_contentType(CT::Name);
  f->set_lineType(LT::MultiLineNewline);
  EXPECT_EQ(f->contentType(), CT::Custom);
  f->set_characterLimit(-5);
  EXPECT_EQ(f->characterLimit(), 0);
}

TEST_F(InputFieldTest, KeysEditMoveAndUseTheClipboardWithoutAKeyboard) {
  Desktop();
  MakeField(200, 40, LT::SingleLine, "one two");
  Focus();
  EXPECT_TRUE(field->isFocused());
  EXPECT_EQ(field->selectionAnchorPosition(), 7);  // focusing selects everything
  EXPECT_EQ(field->selectionFocusPosition(), 0);
  EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), field->gameObject());
  EXPECT_EQ(Input::imeCompositionMode(), IMECompositionMode::On);

  Press({Key(KeyCode::End), Key(KeyCode::LeftArrow, kModifierControl), Key(KeyCode::LeftArrow, kModifierShift)});
  EXPECT_EQ(field->selectionAnchorPosition(), 4);
  EXPECT_EQ(field->selectionFocusPosition(), 3);
  Press({Key(KeyCode::C, kModifierControl)});
  EXPECT_EQ(GUIUtility::systemCopyBuffer(), " ");
  Press({Key(KeyCode::X, kModifierControl)});
  EXPECT_EQ(Text(), "onetwo");
  Press({Key(KeyCode::Home), Key(KeyCode::V, kModifierControl), Key(KeyCode::Delete)});
  EXPECT_EQ(Text(), " netwo");
  Press({Key(KeyCode::Backspace), Key(KeyCode::A, kModifierControl), Key(KeyCode::None, 0, u'z')});
  EXPECT_EQ(Text(), "z");
  // Keys that do nothing: Backspace at the start, Delete at the end, Ctrl with Shift.
  const size_t before = events.size();
  Press({Key(KeyCode::Home), Key(KeyCode::Backspace), Key(KeyCode::End), Key(KeyCode::Delete)});
  EXPECT_EQ(events.size(), before);
  Press({Key(KeyCode::A, kModifierControl | kModifierShift, u'A'), Key(KeyCode::None, 0, u'\t'),
         Key(KeyCode::None, 0, 127)});
  EXPECT_EQ(Text(), "zA");  // Ctrl with Shift types; a tab and 127 are not typed
  EXPECT_EQ(Shown(), "zA");

  // Return ends editing with the text.
  events.clear();
  Press({Key(KeyCode::Return)});
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(events, (std::vector<std::string>{"end zA"}));
  EXPECT_EQ(field->caretPosition(), 0);
  EXPECT_EQ(Input::imeCompositionMode(), IMECompositionMode::Auto);
}

TEST_F(InputFieldTest, EscapeRestoresTheTextAndCancels) {
  Desktop();
  MakeField(200, 40, LT::SingleLine, "abc");
  Focus();
  Press({Key(KeyCode::End), Key(KeyCode::None, 0, u'd')});
  EXPECT_EQ(Text(), "abcd");
  events.clear();
  Press({Key(KeyCode::Escape)});
  EXPECT_EQ(Text(), "abc");
  EXPECT_EQ(events, (std::vector<std::string>{"change abc", "end abc"}));
  EXPECT_TRUE(field->wasCanceled());
  EXPECT_FALSE(field->isFocused());
}

TEST_F(InputFieldTest, PasswordsCopyNothingAndPairsMoveAsOne) {
  Desktop();
  MakeField(200, 40, LT::SingleLine, std::string("a") + kEmoji + "b");
  field->set_contentType(CT::Password);
  Focus();
  GUIUtility::set_systemCopyBuffer("kept");
  Press({Key(KeyCode::C, kModifierControl)});
  EXPECT_EQ(GUIUtility::systemCopyBuffer(), "");
  EXPECT_EQ(Shown(), "****");  // one mask per UTF-16 unit of the text

  Press({Key(KeyCode::Home), Key(KeyCode::RightArrow), Key(KeyCode::RightArrow)});
  EXPECT_EQ(field->caretPosition(), 3);
  Press({Key(KeyCode::LeftArrow, kModifierShift)});
  EXPECT_EQ(field->selectionFocusPosition(), 1);
  field->set_caretPosition(2);  // inside the pair: moved to its start
  EXPECT_EQ(field->caretPosition(), 1);
  Press({Key(KeyCode::Delete)});
  EXPECT_EQ(Text(), "ab");
  field->set_text(std::string("a") + kEmoji);
  Press({Key(KeyCode::End), Key(KeyCode::Backspace)});
  EXPECT_EQ(Text(), "a");
  // A lone half typed as a key is never inserted.
  Press({Key(KeyCode::None, 0, 0xD83D)});
  EXPECT_EQ(Text(), "a");
}

TEST_F(InputFieldTest, AScriptValidatorReplacesTheRule) {
  Desktop();
  MakeField();
  field->set_characterValidation(CV::Integer);
  std::vector<int> seenAt;
  field->set_onValidateInput([&](std::u16string_view text, int index, char16_t c) -> char16_t {
    seenAt.push_back(index);
    return c == u'x' ? 0 : (c == u'a' ? u'A' : c);
  });
  field->set_text(std::string("axb"));
  EXPECT_EQ(Text(), "Ab");
  EXPECT_EQ(seenAt, (std::vector<int>{0, 1, 1}));
  // A validator that splits a pair drops the whole pair.
  field->set_onValidateInput([](std::u16string_view, int, char16_t c) -> char16_t { return core::IsLowSurrogate(c) ? 0 : c; });
  field->set_text(std::string("1") + kEmoji + "2");
  EXPECT_EQ(Text(), "12");
}

TEST_F(InputFieldTest, ThePhoneKeyboardMirrorsIntoTheField) {
  MakeField();
  field->set_contentType(CT::IntegerNumber);
  Focus();
  std::shared_ptr<TouchScreenKeyboard> k = field->m_Keyboard;
  ASSERT_TRUE(k);
  EXPECT_EQ(TouchScreenKeyboard::current(), k);
  EXPECT_EQ(k->type(), TouchScreenKeyboardType::NumberPad);
  EXPECT_FALSE(k->multiline());
  EXPECT_TRUE(field->isFocused());
  EXPECT_EQ(TouchScreenKeyboard::hideInput(), false);  // shouldHideMobileInput on the phone

  field->Append(u"99");  // no typing by keys on the phone
  EXPECT_EQ(Text(), "");
  k->Type("12a3");
  Frame();
  EXPECT_EQ(Text(), "123");
  EXPECT_EQ(k->text(), "123");  // the filtered text goes back to the keyboard
  EXPECT_EQ(field->caretPosition(), 3);
  k->Done();
  Frame();
  EXPECT_FALSE(field->isFocused());
  EXPECT_FALSE(field->m_Keyboard);
  EXPECT_EQ(events, (std::vector<std::string>{"change 123", "end 123"}));
}

TEST_F(InputFieldTest, APhoneLineFeedSubmitsAMultiLineSubmitField) {
  MakeField(200, 40, LT::MultiLineSubmit);
  Focus();
  std::shared_ptr<TouchScreenKeyboard> k = field->m_Keyboard;
  ASSERT_TRUE(k);
  EXPECT_TRUE(k->multiline());
  k->Type("ab\ncd");
  Frame();
  EXPECT_EQ(Text(), "ab");
  EXPECT_EQ(k->text(), "ab");
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(events, (std::vector<std::string>{"change ab", "end ab"}));
}

TEST_F(InputFieldTest, APhoneLineFeedSubmitKeepsTheCharacterLimit) {
  MakeField(200, 40, LT::MultiLineSubmit);
  field->set_characterLimit(4);
  Focus();
  std::shared_ptr<TouchScreenKeyboard> k = field->m_Keyboard;
  ASSERT_TRUE(k);
  k->Type("12a.3\n45");
  Frame();
  EXPECT_EQ(Text(), "12a.");
  EXPECT_EQ(k->text(), "12a.");
  EXPECT_FALSE(field->isFocused());
}

TEST_F(InputFieldTest, ACanceledKeyboardRestoresTheText) {
  MakeField(200, 40, LT::SingleLine, "x");
  field->set_contentType(CT::Password);
  Focus();
  std::shared_ptr<TouchScreenKeyboard> k = field->m_Keyboard;
  EXPECT_TRUE(k->secure());
  EXPECT_FALSE(k->autocorrection());
  k->Type("yz");
  Frame();
  EXPECT_EQ(Text(), "xyz");
  k->Cancel();
  Frame();
  EXPECT_EQ(Text(), "x");
  EXPECT_TRUE(field->wasCanceled());
  EXPECT_EQ(events.back(), "end x");

  // A read-only field writes its text back to the keyboard.
  field->set_readOnly(true);
  Focus();
  field->m_Keyboard->Type("q");
  Frame();
  EXPECT_EQ(Text(), "x");
  EXPECT_EQ(field->m_Keyboard->text(), "x");
}

TEST_F(InputFieldTest, SelectClickAndSubmitActivateAtTheNextLateFrame) {
  Desktop();
  MakeField(200, 40, LT::SingleLine, "hi");
  auto data = std::make_shared<BaseEventData>();
  field->OnSubmit(*data);
  EXPECT_FALSE(field->isFocused());
  Frame();
  EXPECT_TRUE(field->isFocused());
  field->OnDeselect(*data);
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(events, (std::vector<std::string>{"end hi"}));

  auto right = Pointer(1, -1);
  right->button = PointerEventData::InputButton::Right;
  field->OnPointerClick(*right);
  Frame();
  EXPECT_FALSE(field->isFocused());
  field->OnPointerClick(*Pointer(1, -1));
  Frame();
  EXPECT_TRUE(field->isFocused());
  field->DeactivateInputField();

  field->set_interactable(false);
  field->ActivateInputField();
  Frame();
  EXPECT_FALSE(field->isFocused());
}

TEST_F(InputFieldTest, EnablingSetsTheLabelAlphaAndWarnsWithoutALabel) {
  MakeField();
  field->gameObject()->SetActive(false);
  label->set_color(Color(0.1f, 0.2f, 0.3f, 0.2f));
  field->gameObject()->SetActive(true);
  EXPECT_FLOAT_EQ(label->color().a, 1.0f);
  EXPECT_FLOAT_EQ(label->color().g, 0.2f);

  GameObject* bare = GameObject::Create("bare", true);
  bare->transform()->SetParent(canvasObject->transform(), false);
  Field* f = bare->AddComponent<Field>();
  EXPECT_EQ(log.Count(Field::kNoLabelWarning), 1);
  f->ActivateInputField();
  Frame();
  EXPECT_FALSE(f->isFocused());
  f->set_text(std::string("still works"));
  EXPECT_EQ(f->text(), "still works");
  f->ProcessEvent(Key(KeyCode::Backspace));
  EXPECT_EQ(f->text(), "still works");
  bare->SetActive(false);
  EXPECT_EQ(log.Count(Field::kNoLabelWarning), 2);
}

TEST_F(InputFieldTest, WithoutAnEventSystemActivationDoesNothing) {
  Desktop();
  MakeField();
  Object::DestroyImmediate(GameObject::Find("EventSystem"));
  Focus();
  EXPECT_FALSE(field->isFocused());
}

TEST_F(InputFieldTest, FocusedPressesShowAsPressedOnceThenHighlighted) {
  Desktop();
  MakeField(200, 40, LT::SingleLine, "ab");
  Focus();
  auto press = Pointer(1, -1);
  field->OnPointerDown(*press);
  EXPECT_EQ(field->shownState(), Field::SelectionState::Pressed);
  field->OnPointerUp(*press);
  EXPECT_EQ(field->shownState(), Field::SelectionState::Highlighted);
  field->OnPointerDown(*press);
  EXPECT_EQ(field->shownState(), Field::SelectionState::Highlighted);
  field->DeactivateInputField();
  EXPECT_FALSE(field->m_HasDoneFocusTransition);
}

}  // namespace
}  // namespace uitest
