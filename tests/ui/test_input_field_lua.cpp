// The input field as scripts reach it: its members, a script validator, its events
// through the listener adapter and directly, the keyboard and key fakes, and scene
// files that put a field with its fields.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "host/Host.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Messages.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ui/UIWidgets.h"
#include "platform/lua/Lua.h"
#include "tests/fixtures/ScriptTest.h"
#include "tests/ui/ui_fixture.h"
#include "ui/InputFieldExtend.h"

using namespace engine;

namespace uitest {
namespace {

class InputFieldScriptTest : public UiTest {
 protected:
  void SetUp() override {
    MainThread::Clear();
    lua::Bindings::Clear();
    host::ResetStatics();
    host::Register();
    ui::Register();
    rt = testfx::StartRuntime();
    GameObject* es = GameObject::Create("EventSystem");
    es->AddComponent<EventSystem>();
    es->AddComponent<StandaloneInputModule>();
    testfx::Run(*rt, R"(
      got = {}
      function note(v) got[#got + 1] = tostring(v) end
      function take() local s = table.concat(got, " "); got = {}; return s end
      function makeField(parentName)
        local go = GameObject("field")
        go:SetActive(false)
        local f = go:AddComponent("InputFieldExtend")
        local label = TextExtend()
        label.transform:SetParent(go.transform, false)
        label.rectTransform.sizeDelta = Vector2(200, 40)
        f.textComponent = label
        go.transform:SetParent(GameObject.Find("canvas").transform, false)
        go:SetActive(true)
        return f, label
      end
    )");
  }
  void TearDown() override {
    if (rt) rt->Close();
    lua::Bindings::Clear();
    host::ResetStatics();
  }
  static void Frame() { Engine::Step(1.0f / 60.0f); }
  std::string Text(const std::string& code) { return testfx::RunText(*rt, code); }
  std::string Error(const std::string& code) { return testfx::ErrorOf(*rt, code); }
  std::unique_ptr<lua::Runtime> rt;
};

TEST_F(InputFieldScriptTest, ScriptsReadAndWriteEveryMember) {
  EXPECT_EQ(Text(R"(
    local f, label = makeField()
    local F = InputFieldExtend
    local p = {}
    local function add(v) p[#p + 1] = tostring(v) end
    add(f.text == "") add(f.textComponent == label) add(f.placeholder)
    f.contentType = F.ContentType.Pin
    add(f.contentType) add(f.lineType) add(f.inputType) add(f.keyboardType) add(f.characterValidation)
    f.keyboardType = TouchScreenKeyboardType.Default
    add(f.contentType)
    f.lineType = F.LineType.MultiLineNewline
    add(f.multiLine)
    f.inputType = F.InputType.Standard
    f.characterValidation = F.CharacterValidation.None
    f.characterLimit = -3 add(f.characterLimit)
    f.characterLimit = 4
    f.readOnly = true add(f.readOnly) f.readOnly = false
    add(f.asteriskChar) f.asteriskChar = "#" add(f.asteriskChar) f.asteriskChar = 42
    f.caretBlinkRate = 2 add(f.caretBlinkRate)
    f.caretWidth = 3 add(f.caretWidth)
    label.color = Color(1, 1, 1, 1)
    add(f.caretColor.r)  -- the label's colour
    f.customCaretColor = true add(f.customCaretColor)
    f.caretColor = Color(1, 0, 0, 1) add(f.caretColor.r)
    f.selectionColor = Color(0, 1, 0, 0.5) add(f.selectionColor.a)
    add(f.shouldHideMobileInput) f.shouldHideMobileInput = true add(f.shouldHideMobileInput)
    f.text = "abcdef" add(f.text)
    f.text = nil add("[" .. f.text .. "]")
    f.text = "abc"
    f.caretPosition = 2 add(f.caretPosition)
    f.selectionAnchorPosition = 9 add(f.selectionAnchorPosition)
    f.selectionFocusPosition = 1 add(f.selectionFocusPosition)
    add(f.isFocused) add(f.wasCanceled)
    f:MoveTextStart(true) add(f.selectionFocusPosition)
    f:MoveTextEnd(false) add(f.caretPosition)
    f:ForceLabelUpdate()
    add(f.minWidth) add(f.flexibleWidth) add(f.minHeight) add(f.flexibleHeight) add(f.layoutPriority)
    add(f.preferredWidth > 0) add(f.preferredHeight > 0)
    f:Rebuild(CanvasUpdate.LatePreRender) f:LayoutComplete() f:GraphicUpdateComplete()
    f:CalculateLayoutInputHorizontal() f:CalculateLayoutInputVertical()
    add(f.interactable)
    return table.concat(p, " ")
  )"),
            "true true nil 8 0 2 4 1 9 true 0 true 42 35 2.0 3 1.0 true 1.0 0.5 false true abcd [] 2 3 1 false "
            "false 0 3 0.0 -1.0 0.0 -1.0 1 true true true");
}

TEST_F(InputFieldScriptTest, AScriptValidatorAndBothKindsOfListeners) {
  EXPECT_EQ(Text(R"(
    local f = makeField()
    f.onValidateInput = function(text, index, ch)
      note(text .. ":" .. index .. ":" .. ch)
      if ch == string.byte("x") then return 0 end
      if ch == string.byte("a") then return "A" end
      return ch
    end
    local adapter = Z5ListenerAdapter.GetInstance()
    local function changed(t) note("changed " .. t) end
    adapter:AddListener(f.onValueChanged, changed)
    local function direct(t) note("direct " .. t) end
    f.onValueChanged:AddListener(direct)
    f.onEndEdit:AddListener(function(t) note("end " .. t) end)
    f.text = "axb"
    local first = take()
    f.onValueChanged:RemoveListener(direct)
    adapter:RemoveListener(f.onValueChanged, changed)
    f.onValidateInput = nil
    f.text = "x"
    f.onEndEdit:Invoke("by hand")
    return first .. " | " .. take() .. " | " .. f.text .. " " .. f.onValueChanged:GetListenerCount()
  )"),
            ":0:97 A:1:120 A:1:98 changed Ab direct Ab | end by hand | x 0");
}

TEST_F(InputFieldScriptTest, ScriptsTypeOnThePhoneKeyboardAndSubmit) {
  Text(R"(
    field = makeField()
    field.contentType = InputFieldExtend.ContentType.IntegerNumber
    field.onEndEdit:AddListener(function(t) note("submitted " .. t) end)
    field:ActivateInputField()
  )");
  Frame();
  EXPECT_EQ(Text(R"(
    local k = TouchScreenKeyboard.current
    note(tostring(field.isFocused) .. " " .. k.type .. " " .. tostring(TouchScreenKeyboard.isSupported))
    k:Type("4x2")
    return take()
  )"),
            "true 4 true");
  Frame();
  EXPECT_EQ(Text(R"(
    local k = TouchScreenKeyboard.current
    note(field.text .. " " .. k.text)
    k:Done()
    return take()
  )"),
            "42 42");
  Frame();
  EXPECT_EQ(Text("return take() .. ' ' .. tostring(field.isFocused) .. ' ' .. tostring(TouchScreenKeyboard.visible)"),
            "submitted 42 false false");
}

TEST_F(InputFieldScriptTest, ScriptsFeedKeysWhereThereIsNoKeyboard) {
  Text(R"(
    TouchScreenKeyboard.isSupported = false
    field = makeField()
    field.text = "hi"
    field.onEndEdit:AddListener(function(t) note("end " .. t) end)
    field:ActivateInputField()
  )");
  Frame();
  Text(R"(
    local function key(code, ch, mods)
      local e = Event()
      e.type = EventType.KeyDown
      e.keyCode = code
      e.character = ch or 0
      e.modifiers = mods or 0
      return e
    end
    Event.Feed(key(KeyCode.End))
    Event.Feed(key(KeyCode.None, "!"))
    Event.Feed(key(KeyCode.A, 0, EventModifiers.Control))
    Event.Feed(key(KeyCode.C, 0, EventModifiers.Control))
    local direct = key(KeyCode.Home)
    field:ProcessEvent(direct)
    note(field.caretPosition)
    Input.compositionString = "yo"
    field:ForceLabelUpdate()
    note(field.textComponent.text)
    Input.compositionString = ""
  )");
  Frame();
  EXPECT_EQ(Text(R"(
    note(field.text .. " " .. GUIUtility.systemCopyBuffer .. " " .. Input.imeCompositionMode)
    local e = Event()
    e.type = EventType.KeyDown
    e.keyCode = KeyCode.Escape
    Event.Feed(e)
    return take()
  )"),
            "0 yohi hi! hi! 1");
  Frame();
  EXPECT_EQ(Text("return take() .. ' ' .. tostring(field.wasCanceled) .. ' ' .. field.text"), "end hi true hi");
}

TEST_F(InputFieldScriptTest, BadValuesFromScriptsAreRefusedOrBounded) {
  EXPECT_NE(Error("local f = makeField(); f.asteriskChar = 70000"), "");
  EXPECT_NE(Error("local f = makeField(); f.asteriskChar = {}"), "");
  EXPECT_NE(Error("local e = Event(); e.character = -1"), "");
  EXPECT_EQ(Text(R"(
    local f = makeField()
    f.onValidateInput = function() error("boom") end
    f.text = "abc"
    local a = "[" .. f.text .. "]"
    f.onValidateInput = function() return 0xD800 end  -- half a pair: dropped
    f.text = "abc"
    local b = "[" .. f.text .. "]"
    f.onValidateInput = nil
    f.text = "a\0b\255"
    f.caretPosition = -5
    return a .. b .. #f.text .. " " .. f.caretPosition
  )"),
            "[][]6 0");
}

TEST_F(InputFieldScriptTest, SceneFilesPutAFieldWithItsFields) {
  SceneManager::LoadSceneFromText(R"({"objects": [
    {"name": "ui", "rect": true, "components": [{"type": "Canvas"}], "children": [
      {"name": "name", "rect": true, "transform": {"sizeDelta": [200, 40]},
       "components": [{"type": "Image"},
         {"type": "InputFieldExtend", "fields": {
            "m_TextComponent": "Text", "m_Placeholder": "Hint", "m_ContentType": 5, "m_CharacterValidation": 4,
            "m_CharacterLimit": 12, "m_AsteriskChar": "#", "m_LineType": 0, "m_InputType": 0,
            "m_KeyboardType": 0, "m_HideMobileInput": true, "m_CaretColor": [1, 0, 0],
            "m_CustomCaretColor": true, "m_SelectionColor": [0, 0, 1, 0.5], "m_Text": "ann",
            "m_CaretBlinkRate": 1.5, "m_CaretWidth": 2, "m_ReadOnly": false, "interactable": true,
            "m_OnEndEdit": [{"target": "receiver", "method": "OnName"}]}}],
       "children": [
         {"name": "Text", "rect": true, "components": [{"type": "TextExtend"}]},
         {"name": "Hint", "rect": true, "components": [{"type": "TextExtend", "fields": {"text": "name?"}}]}]}]},
    {"name": "receiver"}]})",
                                  "field.scene.json", "field");
  auto* f = GameObject::Find("ui/name")->GetComponent<ui::InputFieldExtend>();
  ASSERT_NE(f, nullptr);
  ASSERT_NE(f->textComponent(), nullptr);
  EXPECT_EQ(f->textComponent()->gameObject()->name(), "Text");
  ASSERT_NE(f->placeholder(), nullptr);
  EXPECT_FALSE(f->placeholder()->enabled());  // the text is not empty
  EXPECT_EQ(f->text(), "ann");
  EXPECT_EQ(f->textComponent()->text(), "ann");
  EXPECT_EQ(f->characterValidation(), ui::InputFieldExtend::CharacterValidation::Name);
  EXPECT_EQ(f->asteriskChar(), u'#');
  EXPECT_EQ(f->characterLimit(), 12);
  EXPECT_FLOAT_EQ(f->caretBlinkRate(), 1.5f);
  EXPECT_EQ(f->caretColor(), Color(1, 0, 0, 1));
  f->set_text(std::string(""));
  EXPECT_TRUE(f->placeholder()->enabled());
  EXPECT_THROW(SceneManager::LoadSceneFromText(
                   R"({"objects": [{"name": "x", "rect": true, "components": [
                       {"type": "InputFieldExtend", "fields": {"m_AsteriskChar": "ab"}}]}]})",
                   "bad.scene.json", "bad"),
               SceneError);
}

}  // namespace
}  // namespace uitest
