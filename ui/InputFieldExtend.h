#pragma once
// The program's text input field: a selectable that edits a text shown by a TextExtend
// label, for free text, names, numbers, e-mail addresses and passwords.
//
// On a platform with an on-screen keyboard the keyboard is opened when the field is
// focused and its text is mirrored into the field once per late frame; elsewhere the
// field takes the queued key and command events itself while it is the selected object
// (caret keys, clipboard shortcuts, the input method's composition). Every character is
// validated by the content type (or a validator of the caller's), the length is capped
// by the character limit, and password input is masked in the label.
//
// Drawing: the label shows the part of the text that fits (the window m_DrawStart ..
// m_DrawEnd, which follows the caret while focused); the caret and the selection are
// drawn by a separate caret object beside the label, rebuilt in the late pre-render
// stage of the canvas update; pointer presses and drags map to characters of the
// label's layout.
//
// Text is counted in UTF-16 code units (positions, the limit, the window). The field
// never splits a surrogate pair: positions stay off the middle of a pair, a pair is
// inserted, deleted and validated as one, and cuts fall between characters.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/TextInput.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Layout.h"
#include "platform/engine/ui/UIEvents.h"
#include "platform/engine/ui/UIWidgets.h"
#include "ui/TextExtend.h"

namespace ui {

class InputFieldExtend : public engine::Selectable,
                         public engine::ICanvasElement,
                         public engine::ILayoutElement,
                         public engine::IPointerClickHandler,
                         public engine::IBeginDragHandler,
                         public engine::IDragHandler,
                         public engine::IEndDragHandler,
                         public engine::IUpdateSelectedHandler,
                         public engine::ISubmitHandler {
  Z5_COMPONENT(InputFieldExtend, engine::Selectable)
 public:
  using Color = engine::Color;
  using Vector2 = engine::Vector2;

  enum class ContentType {
    Standard = 0,
    Autocorrected = 1,
    IntegerNumber = 2,
    DecimalNumber = 3,
    Alphanumeric = 4,
    Name = 5,
    EmailAddress = 6,
    Password = 7,
    Pin = 8,
    Custom = 9
  };
  enum class InputType { Standard = 0, AutoCorrect = 1, Password = 2 };
  enum class CharacterValidation { None = 0, Integer = 1, Decimal = 2, Alphanumeric = 3, Name = 4, EmailAddress = 5 };
  enum class LineType { SingleLine = 0, MultiLineSubmit = 1, MultiLineNewline = 2 };
  enum class EditState { Continue = 0, Finish = 1 };
  // What the selectable shows (the field keeps it; the toolkit's selectables draw none).
  enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Disabled = 3 };

  class SubmitEvent : public engine::UIEvent<std::string> {
   public:
    const char* TypeName() const override { return "SubmitEvent"; }
  };
  class OnChangeEvent : public engine::UIEvent<std::string> {
   public:
    const char* TypeName() const override { return "OnChangeEvent"; }
  };
  // (text, charIndex, addedChar) -> the character to insert, or 0 to drop it.
  using OnValidateInput = std::function<char16_t(std::u16string_view text, int charIndex, char16_t addedChar)>;

  static constexpr std::u16string_view kSeparators = u" .,\t\r\n";
  static constexpr float kHScrollSpeed = 0.05f;
  static constexpr float kVScrollSpeed = 0.1f;
  static constexpr std::u16string_view kEmailSpecialCharacters = u"!#$%&'*+-/=?^_`{|}~";
  static constexpr const char* kNoLabelWarning = "TextComponent or RealTextComponent not set!!!";

  InputFieldExtend();
  ~InputFieldExtend() override;

  // ---- fields, in declaration order (settings normally come from scene data) ----
  std::shared_ptr<engine::TouchScreenKeyboard> m_Keyboard;
  engine::Ref<TextExtend> m_TextComponent;
  engine::Ref<engine::Graphic> m_Placeholder;
  ContentType m_ContentType = ContentType::Standard;
  InputType m_InputType = InputType::Standard;
  char16_t m_AsteriskChar = u'*';
  engine::TouchScreenKeyboardType m_KeyboardType = engine::TouchScreenKeyboardType::Default;
  LineType m_LineType = LineType::SingleLine;
  bool m_HideMobileInput = false;
  CharacterValidation m_CharacterValidation = CharacterValidation::None;
  int m_CharacterLimit = 0;
  std::shared_ptr<SubmitEvent> m_OnEndEdit;
  std::shared_ptr<OnChangeEvent> m_OnValueChanged;
  OnValidateInput m_OnValidateInput;
  Color m_CaretColor{0.19607843f, 0.19607843f, 0.19607843f, 1.0f};
  bool m_CustomCaretColor = false;
  Color m_SelectionColor{0.65882355f, 0.80784315f, 1.0f, 0.7529412f};
  std::u16string m_Text;
  float m_CaretBlinkRate = 0.85f;
  int m_CaretWidth = 1;
  bool m_ReadOnly = false;
  int m_CaretPosition = 0;
  int m_CaretSelectPosition = 0;
  engine::Ref<engine::RectTransform> caretRectTrans;
  std::array<engine::UIVertex, 4> m_CursorVerts{};
  bool m_HasCursorVerts = false;
  std::unique_ptr<engine::TextGenerator> m_InputTextCache;
  engine::Ref<engine::CanvasRenderer> m_CachedInputRenderer;
  bool m_PreventFontCallback = false;
  engine::Ref<engine::Mesh> m_Mesh;
  bool m_AllowInput = false;
  bool m_ShouldActivateNextUpdate = false;
  bool m_UpdateDrag = false;
  bool m_DragPositionOutOfBounds = false;
  bool m_CaretVisible = false;
  engine::RoutineHandle m_BlinkRoutine;
  float m_BlinkStartTime = 0.0f;
  int m_DrawStart = 0;
  int m_DrawEnd = 0;
  engine::RoutineHandle m_DragRoutine;
  std::u16string m_OriginalText;
  bool m_WasCanceled = false;
  bool m_HasDoneFocusTransition = false;
  engine::Event m_ProcessingEvent;

  // Scene data names the label and the placeholder by path (below the field's object,
  // else from the scene's roots); Awake resolves them.
  std::string m_TextComponentPath;
  std::string m_PlaceholderPath;

  // ---- the script surface ----
  std::string text() const;
  const std::u16string& text16() const { return m_Text; }
  // Null counts as "".
  void set_text(std::optional<std::string> value);
  void set_text16(std::u16string value);
  TextExtend* textComponent() const { return m_TextComponent.get(); }
  void set_textComponent(TextExtend* label);
  engine::Graphic* placeholder() const { return m_Placeholder.get(); }
  void set_placeholder(engine::Graphic* graphic);
  ContentType contentType() const { return m_ContentType; }
  void set_contentType(ContentType type);
  LineType lineType() const { return m_LineType; }
  void set_lineType(LineType type);
  InputType inputType() const { return m_InputType; }
  void set_inputType(InputType type);
  engine::TouchScreenKeyboardType keyboardType() const { return m_KeyboardType; }
  void set_keyboardType(engine::TouchScreenKeyboardType type);
  CharacterValidation characterValidation() const { return m_CharacterValidation; }
  void set_characterValidation(CharacterValidation validation);
  int characterLimit() const { return m_CharacterLimit; }
  void set_characterLimit(int limit);
  bool readOnly() const { return m_ReadOnly; }
  void set_readOnly(bool on) { m_ReadOnly = on; }
  char16_t asteriskChar() const { return m_AsteriskChar; }
  void set_asteriskChar(char16_t c);
  float caretBlinkRate() const { return m_CaretBlinkRate; }
  void set_caretBlinkRate(float rate);
  int caretWidth() const { return m_CaretWidth; }
  void set_caretWidth(int width);
  // The label's colour while customCaretColor is off.
  Color caretColor() const;
  void set_caretColor(Color c);
  bool customCaretColor() const { return m_CustomCaretColor; }
  void set_customCaretColor(bool on);
  Color selectionColor() const { return m_SelectionColor; }
  void set_selectionColor(Color c);
  // The stored flag on the phone platforms, true elsewhere.
  bool shouldHideMobileInput() const;
  void set_shouldHideMobileInput(bool on) { m_HideMobileInput = on; }
  SubmitEvent* onEndEdit() const { return m_OnEndEdit.get(); }
  void set_onEndEdit(std::shared_ptr<SubmitEvent> e) { m_OnEndEdit = std::move(e); }
  OnChangeEvent* onValueChanged() const { return m_OnValueChanged.get(); }
  void set_onValueChanged(std::shared_ptr<OnChangeEvent> e) { m_OnValueChanged = std::move(e); }
  OnChangeEvent* onValueChange() const { return onValueChanged(); }
  void set_onValueChange(std::shared_ptr<OnChangeEvent> e) { set_onValueChanged(std::move(e)); }
  void set_onValidateInput(OnValidateInput fn) { m_OnValidateInput = std::move(fn); }
  // The select position; writing sets anchor and focus.
  int caretPosition() const { return caretSelectPositionInternal(); }
  void set_caretPosition(int pos);
  int selectionAnchorPosition() const { return caretPositionInternal(); }
  void set_selectionAnchorPosition(int pos);
  int selectionFocusPosition() const { return caretSelectPositionInternal(); }
  void set_selectionFocusPosition(int pos);
  bool isFocused() const { return m_AllowInput; }
  bool multiLine() const { return m_LineType == LineType::MultiLineSubmit || m_LineType == LineType::MultiLineNewline; }
  bool wasCanceled() const { return m_WasCanceled; }
  bool shouldActivateOnSelect() const;
  bool hasSelection() const { return caretPositionInternal() != caretSelectPositionInternal(); }

  void ActivateInputField();
  void DeactivateInputField();
  void ForceLabelUpdate() { UpdateLabel(); }
  void MoveTextStart(bool shift);
  void MoveTextEnd(bool shift);
  // Key handling of one event (its result dropped).
  void ProcessEvent(const engine::Event& e);

  // The built-in validation of one character: the character to insert, or 0.
  char16_t Validate(std::u16string_view text, int pos, char16_t ch) const;

  // ---- editing ----
  virtual void Append(std::u16string_view input);
  virtual void Append(char16_t input);
  void SendOnValueChangedAndUpdateLabel();
  void OnFocus() { SelectAll(); }
  // Where there is no on-screen keyboard.
  static bool InPlaceEditing();
  std::u16string GetSelectedString() const;
  EditState KeyPressed(const engine::Event& e);

  // ---- caret moves ----
  void SelectAll();
  void MoveLeft(bool shift, bool ctrl);
  void MoveRight(bool shift, bool ctrl);
  void MoveUp(bool shift, bool goToFirstChar = true);
  void MoveDown(bool shift, bool goToLastChar = true);

  // ---- drawing and mapping ----
  void UpdateLabel();
  bool IsSelectionVisible() const;
  Vector2 ScreenToLocal(Vector2 screen) const;
  // The index in the label's layout under a local point (m_DrawStart not added).
  int GetCharacterIndexFromPosition(Vector2 pos) const;
  SelectionState shownState() const { return m_ShownState; }

  // ---- engine roles ----
  virtual void OnBeginDrag(engine::PointerEventData& eventData) override;
  virtual void OnDrag(engine::PointerEventData& eventData) override;
  virtual void OnEndDrag(engine::PointerEventData& eventData) override;
  virtual void OnUpdateSelected(engine::BaseEventData& eventData) override;
  virtual void OnPointerClick(engine::PointerEventData& eventData) override;
  virtual void OnSubmit(engine::BaseEventData& eventData) override;
  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  void OnPointerEnter(engine::PointerEventData& eventData) override;
  void OnPointerExit(engine::PointerEventData& eventData) override;
  void OnSelect(engine::BaseEventData& eventData) override;
  void OnDeselect(engine::BaseEventData& eventData) override;

  void Rebuild(engine::CanvasUpdate update) override;
  void LayoutComplete() override {}
  void GraphicUpdateComplete() override {}
  engine::Transform* canvasElementTransform() const override { return transform(); }
  bool IsCanvasElementDestroyed() const override { return IsDestroyed(); }

  void CalculateLayoutInputHorizontal() override {}
  void CalculateLayoutInputVertical() override {}
  float minWidth() override { return 0.0f; }
  float preferredWidth() override;
  float flexibleWidth() override { return -1.0f; }
  float minHeight() override { return 0.0f; }
  float preferredHeight() override;
  float flexibleHeight() override { return -1.0f; }
  int layoutPriority() override { return 1; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void LateUpdate() override;

 protected:
  virtual void DoStateTransition(SelectionState state, bool instant);

 private:
  struct TextFacts;
  int compositionLength() const;
  std::u16string compositionString() const;
  int caretPositionInternal() const { return m_CaretPosition + compositionLength(); }
  int caretSelectPositionInternal() const { return m_CaretSelectPosition + compositionLength(); }
  void set_caretPositionInternal(int pos);
  void set_caretSelectPositionInternal(int pos);
  int ClampPos(int pos) const;
  int TextLength() const { return static_cast<int>(m_Text.size()); }
  bool HasValidator() const;
  char16_t RunValidator(std::u16string_view text, int pos, char16_t ch, const TextFacts* facts) const;
  char16_t ValidateWith(std::u16string_view text, int pos, char16_t ch, const TextFacts& facts) const;
  // Appends `src[i]` (a surrogate pair as one) to `built` through the validator; the
  // units of `src` used.
  int AppendValidated(std::u16string& built, TextFacts& facts, std::u16string_view src, size_t i,
                      bool keyboardLineFeeds) const;
  bool IsValidChar(char16_t c) const;
  void Insert(std::u16string_view units);
  void AppendUnits(std::u16string_view units);
  void Delete();
  void Backspace();
  void ForwardSpace();
  void SendOnValueChanged();
  void SendOnSubmit();
  void EnforceContentType();
  void SetToCustom();
  void SetToCustomIfContentTypeIsNot(std::initializer_list<ContentType> allowed);
  void ActivateInputFieldInternal();
  void DeselectSelf();
  bool MayDrag(const engine::PointerEventData& e) const;
  engine::Camera* PressCamera(const engine::PointerEventData& e) const;

  // Drawing.
  void MarkGeometryAsDirty();
  void SetCaretVisible();
  void SetCaretActive();
  engine::Routine CaretBlink();
  engine::Routine MouseDragOutsideRect(engine::EventDataHandle<engine::PointerEventData> data);
  void SetDrawRangeToContainCaretPosition(int caretPos);
  void UpdateGeometry();
  void AssignPositioningIfNeeded();
  void OnFillVBO(engine::Mesh& mesh);
  void GenerateCaret(engine::VertexHelper& vbo, Vector2 roundingOffset);
  void GenerateHighlight(engine::VertexHelper& vbo, Vector2 roundingOffset);
  engine::TextGenerator& cachedInputTextGenerator();
  int LineUpCharacterPosition(int originalPos, bool goToFirstChar);
  int LineDownCharacterPosition(int originalPos, bool goToLastChar);
  int FindNextWordBegin() const;
  int FindPrevWordBegin() const;
  // Units of the label's layout: generator pixels to local units.
  float LayoutScale() const;
  void EvaluateAndTransition();

  // The rectangle m_InputTextCache was laid out in, in generator pixels.
  Vector2 m_CacheExtents;
  engine::Ref<TextExtend> m_CallbackLabel;  // the label the dirty callbacks are on
  int m_GeometryCallbackId = 0;
  int m_LabelCallbackId = 0;
  SelectionState m_ShownState = SelectionState::Normal;
};

}  // namespace ui
