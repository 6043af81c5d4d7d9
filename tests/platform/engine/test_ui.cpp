// UI events, widgets, pointer event delivery, immediate-mode GUI and render textures.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Assets.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GUI.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Texture.h"
#include "platform/engine/ui/UIEventSystem.h"
#include "platform/engine/ui/UIEvents.h"
#include "platform/engine/ui/UIWidgets.h"

using namespace engine;

namespace {

struct UITest : ::testing::Test {
  EngineScope scope;
  LogCapture log;
  UITest() {
    Assets::Reset();
    GUI::Reset();
  }
  ~UITest() override {
    Assets::Reset();
    GUI::Reset();
  }
};

// ---- UI events ----

TEST_F(UITest, InvokeRunsOverASnapshotOfTheListeners) {
  UIEvent<int> ev;
  std::vector<std::string> calls;
  ListenerId second = 0, added = 0;
  ev.AddListener([&](int v) {
    calls.push_back("first " + std::to_string(v));
    ev.RemoveListener(second);  // removed during the pass: not called in it
    if (!added) added = ev.AddListener([&](int w) { calls.push_back("added " + std::to_string(w)); });
  });
  second = ev.AddListener([&](int) { calls.push_back("second"); });
  ev.AddListener([&](int v) { calls.push_back("third " + std::to_string(v)); });

  ev.Invoke(7);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 7", "third 7"}));
  EXPECT_EQ(ev.GetListenerCount(), 3);

  calls.clear();
  ev.Invoke(8);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 8", "third 8", "added 8"}));
}

TEST_F(UITest, ListenerRemovingItselfAndIdsAreNotReused) {
  UIEvent<> ev;
  int calls = 0;
  ListenerId self = 0;
  self = ev.AddListener([&] {
    ++calls;
    EXPECT_TRUE(ev.RemoveListener(self));
  });
  ev.Invoke();
  ev.Invoke();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(ev.RemoveListener(self));
  EXPECT_FALSE(ev.RemoveListener(0));
  EXPECT_EQ(ev.AddListener(nullptr), 0);

  UIEvent<std::string> other;
  ListenerId a = other.AddListener([](const std::string&) {});
  EXPECT_NE(a, self);
  EXPECT_FALSE(ev.RemoveListener(a));  // an id of another event
  EXPECT_EQ(other.GetListenerCount(), 1);
}

TEST_F(UITest, RemoveAllDuringInvokeStopsThePass) {
  UIEvent<float> ev;
  int later = 0;
  ev.AddListener([&](float) { ev.RemoveAllListeners(); });
  ev.AddListener([&](float) { ++later; });
  ev.Invoke(1.0f);
  EXPECT_EQ(later, 0);
  EXPECT_EQ(ev.GetListenerCount(), 0);
}

TEST_F(UITest, ListenerExceptionIsLoggedAndTheRestRun) {
  UIEvent<bool> ev;
  int after = 0;
  ev.AddListener([](bool) { throw std::runtime_error("boom"); });
  ev.AddListener([&](bool) { ++after; });
  ev.Invoke(true);
  EXPECT_EQ(after, 1);
  EXPECT_TRUE(log.Contains(LogType::Exception, "boom"));
}

TEST_F(UITest, ValueTypeNamesOfTheSixForms) {
  EXPECT_STREQ(UIEvent<bool>().ValueTypeName(), "bool");
  EXPECT_STREQ(UIEvent<float>().ValueTypeName(), "float");
  EXPECT_STREQ(UIEvent<int>().ValueTypeName(), "int");
  EXPECT_STREQ(UIEvent<std::string>().ValueTypeName(), "string");
  EXPECT_STREQ(UIEvent<BaseEventData*>().ValueTypeName(), "BaseEventData");
  EXPECT_STREQ(UIEvent<Vector2>().ValueTypeName(), "Vector2");
  EXPECT_STREQ(UIEvent<>().ValueTypeName(), "");
}

TEST_F(UITest, EventOfADestroyedWidgetReadsNullAndIsSilent) {
  GameObject* go = GameObject::Create("button", true);
  auto* button = go->AddComponent<Button>();
  Ref<UIEventBase> ev(&button->onClick);
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  EXPECT_EQ(button->onClick.owner(), button);

  Object::DestroyImmediate(go);
  EXPECT_FALSE(ev);  // before the memory goes at the frame's end
  EXPECT_EQ(clicks, 0);
  Engine::Step(0.1f);
  EXPECT_FALSE(ev);
}

// ---- widgets ----

TEST_F(UITest, ButtonPressInvokesOnlyWhenActiveAndInteractable) {
  struct Case {
    const char* name;
    bool active, enabled, interactable, groupInteractable, groupIgnoresParents;
    bool invoked;
  };
  const Case cases[] = {
      {"all on", true, true, true, true, false, true},
      {"not interactable", true, true, false, true, false, false},
      {"inactive object", false, true, true, true, false, false},
      {"disabled button", true, false, true, true, false, false},
      {"group above refuses", true, true, true, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* panel = GameObject::Create("panel", true);
    auto* group = panel->AddComponent<CanvasGroup>();
    group->interactable = c.groupInteractable;
    GameObject* go = GameObject::Create("button", true);
    go->transform()->SetParent(panel->transform());
    auto* b = go->AddComponent<Button>();
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    b->set_interactable(c.interactable);
    b->set_enabled(c.enabled);
    go->SetActive(c.active);

    EXPECT_EQ(b->Press(), c.invoked);
    PointerEventData click;
    ExecuteEvents::Execute(go, click, ExecuteEvents::Kind::PointerClick);
    EXPECT_EQ(clicks, c.invoked ? 2 : 0);
    Object::DestroyImmediate(panel);
  }
}

TEST_F(UITest, CanvasGroupThatIgnoresParentsShieldsFromRefusingGroupsAbove) {
  GameObject* outer = GameObject::Create("outer", true);
  outer->AddComponent<CanvasGroup>()->interactable = false;
  GameObject* inner = GameObject::Create("inner", true);
  inner->transform()->SetParent(outer->transform());
  inner->AddComponent<CanvasGroup>()->ignoreParentGroups = true;
  GameObject* go = GameObject::Create("button", true);
  go->transform()->SetParent(inner->transform());
  auto* b = go->AddComponent<Button>();
  EXPECT_TRUE(b->IsInteractable());
  inner->GetComponent<CanvasGroup>()->set_enabled(false);
  EXPECT_FALSE(b->IsInteractable());
}

TEST_F(UITest, RightClickDoesNotPressAButton) {
  GameObject* go = GameObject::Create("button", true);
  auto* b = go->AddComponent<Button>();
  int clicks = 0;
  b->onClick.AddListener([&] { ++clicks; });
  PointerEventData e;
  e.button = PointerEventData::InputButton::Right;
  ExecuteEvents::Execute(go, e, ExecuteEvents::Kind::PointerClick);
  EXPECT_EQ(clicks, 0);
}

TEST_F(UITest, SliderClampsRoundsAndNotifiesOnChangeOnly) {
  struct Case {
    float min, max;
    bool whole;
    float in, out;
  };
  const Case cases[] = {
      {0, 1, false, 0.25f, 0.25f}, {0, 1, false, -3, 0},     {0, 1, false, 5, 1},
      {2, 10, true, 4.5f, 4},      {2, 10, true, 5.5f, 6},   {2, 10, true, 1.2f, 2},
      {5, 1, false, 3, 5},  // min above max: min wins
      {-1, 1, false, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.min << ".." << c.max << " whole " << c.whole << " in " << c.in);
    GameObject* go = GameObject::Create("slider", true);
    auto* s = go->AddComponent<Slider>();
    s->set_maxValue(c.max);
    s->set_minValue(c.min);
    s->set_wholeNumbers(c.whole);
    s->SetValueWithoutNotify(c.min == 5 ? 0.0f : s->value());
    std::vector<float> seen;
    s->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    s->set_value(c.in);
    EXPECT_FLOAT_EQ(s->value(), c.out);
    s->set_value(c.in);  // the same again: no notification
    EXPECT_LE(seen.size(), 1u);
    if (!seen.empty()) {
      EXPECT_FLOAT_EQ(seen[0], c.out);
    }
    Object::DestroyImmediate(go);
  }
}

TEST_F(UITest, SliderNarrowedBoundsClampTheValueWithNotification) {
  auto* s = GameObject::Create("slider", true)->AddComponent<Slider>();
  s->set_maxValue(10.0f);
  s->set_value(8.0f);
  std::vector<float> seen;
  s->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
  s->set_maxValue(5.0f);
  EXPECT_FLOAT_EQ(s->value(), 5.0f);
  EXPECT_EQ(seen, std::vector<float>{5.0f});
  EXPECT_FLOAT_EQ(s->normalizedValue(), 1.0f);
  s->set_minValue(5.0f);
  EXPECT_FLOAT_EQ(s->normalizedValue(), 0.0f);  // equal bounds
}

TEST_F(UITest, ToggleDropdownAndScrollRectNotifyChanges) {
  GameObject* go = GameObject::Create("w", true);
  auto* t = go->AddComponent<Toggle>();
  std::vector<bool> toggles;
  t->onValueChanged.AddListener([&](bool v) { toggles.push_back(v); });
  t->set_isOn(true);  // already on
  PointerEventData click;
  ExecuteEvents::Execute(go, click, ExecuteEvents::Kind::PointerClick);
  EXPECT_EQ(toggles, std::vector<bool>{false});

  GameObject* d = GameObject::Create("d", true);
  auto* caption = GameObject::Create("caption", true)->AddComponent<Text>();
  auto* dd = d->AddComponent<Dropdown>();
  dd->captionText = caption;
  std::vector<int> picks;
  dd->onValueChanged.AddListener([&](int v) { picks.push_back(v); });
  dd->set_value(3);  // no options: nothing
  dd->AddOptions({"a", "b", "c"});
  EXPECT_EQ(caption->text(), "a");
  dd->set_value(9);
  dd->set_value(-4);
  EXPECT_EQ(picks, (std::vector<int>{2, 0}));
  EXPECT_EQ(caption->text(), "a");

  auto* sr = GameObject::Create("s", true)->AddComponent<ScrollRect>();
  std::vector<Vector2> moves;
  sr->onValueChanged.AddListener([&](Vector2 p) { moves.push_back(p); });
  sr->movementType = ScrollRect::MovementType::Clamped;
  sr->set_verticalNormalizedPosition(-0.5f);
  sr->vertical = false;
  sr->set_verticalNormalizedPosition(0.7f);  // vertical scrolling off: ignored
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0], Vector2(0.0f, 0.0f));
}

TEST_F(UITest, WidgetsComeFromSceneJson) {
  SceneManager::LoadSceneFromText(R"({"objects": [
    {"name": "canvas", "rect": true, "components": [
       {"type": "Canvas", "fields": {"renderMode": 0, "sortingOrder": 3}},
       {"type": "CanvasScaler", "fields": {"uiScaleMode": 1, "referenceResolution": [1920, 1080]}},
       {"type": "GraphicRaycaster"}],
     "children": [
       {"name": "slider", "rect": true, "components": [
          {"type": "Slider", "fields": {"maxValue": 10, "value": 4, "wholeNumbers": true}}]},
       {"name": "label", "rect": true, "components": [
          {"type": "Text", "fields": {"text": "hi", "fontSize": 20, "color": [1, 0, 0]}}]},
       {"name": "button", "rect": true, "components": [
          {"type": "Image", "fields": {"sprite": "btn_ok", "fillAmount": 2}},
          {"type": "Button", "fields": {"interactable": false}}]}]},
    {"name": "EventSystem", "components": [{"type": "EventSystem"}, {"type": "StandaloneInputModule"}]}]})",
                                  "ui.scene.json", "ui");
  GameObject* canvas = GameObject::Find("canvas");
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->GetComponent<Canvas>()->sortingOrder, 3);
  EXPECT_EQ(canvas->GetComponent<CanvasScaler>()->referenceResolution, Vector2(1920, 1080));
  EXPECT_FLOAT_EQ(GameObject::Find("canvas/slider")->GetComponent<Slider>()->value(), 4.0f);
  auto* text = GameObject::Find("canvas/label")->GetComponent<Text>();
  EXPECT_EQ(text->text(), "hi");
  EXPECT_EQ(text->color(), Color::red);
  EXPECT_EQ(text->canvas(), canvas->GetComponent<Canvas>());
  auto* image = GameObject::Find("canvas/button")->GetComponent<Image>();
  EXPECT_EQ(image->spriteName, "btn_ok");
  EXPECT_FLOAT_EQ(image->fillAmount(), 1.0f);
  EXPECT_FALSE(GameObject::Find("canvas/button")->GetComponent<Button>()->interactable());
  ASSERT_NE(EventSystem::current(), nullptr);
  EXPECT_NE(EventSystem::current()->currentInputModule(), nullptr);

  EXPECT_THROW(SceneManager::LoadSceneFromText(
                   R"({"objects": [{"name": "t", "components": [{"type": "Text", "fields": {"color": [1]}}]}]})",
                   "bad.scene.json", "bad"),
               SceneError);
}

TEST_F(UITest, EventSystemCurrentIsTheFirstEnabledOne) {
  EXPECT_EQ(EventSystem::current(), nullptr);
  auto* a = GameObject::Create("a")->AddComponent<EventSystem>();
  auto* b = GameObject::Create("b")->AddComponent<EventSystem>();
  EXPECT_TRUE(log.Contains(LogType::Warning, "2 event systems"));
  EXPECT_EQ(EventSystem::current(), a);
  a->gameObject()->SetActive(false);
  EXPECT_EQ(EventSystem::current(), b);
  Object::DestroyImmediate(b->gameObject());
  EXPECT_EQ(EventSystem::current(), nullptr);
}

// ---- pointer event delivery ----

struct Recorder : MonoBehaviour, IPointerDownHandler, IPointerUpHandler, IDragHandler {
  Z5_COMPONENT(Recorder, MonoBehaviour)
 public:
  std::vector<std::string>* calls = nullptr;
  std::string tag_;
  bool throwOnDown = false;
  void OnPointerDown(PointerEventData& e) override {
    calls->push_back(tag_ + " down " + std::to_string(e.pointerId));
    if (throwOnDown) throw std::runtime_error("handler failed");
  }
  void OnPointerUp(PointerEventData&) override { calls->push_back(tag_ + " up"); }
  void OnDrag(PointerEventData& e) override { calls->push_back(tag_ + " drag"); }
};

TEST_F(UITest, ExecuteDeliversToEveryEnabledHandlerOfTheKind) {
  std::vector<std::string> calls;
  GameObject* go = GameObject::Create("target", true);
  auto add = [&](const char* t) {
    auto* r = go->AddComponent<Recorder>();
    r->calls = &calls;
    r->tag_ = t;
    return r;
  };
  add("a")->throwOnDown = true;
  add("b")->set_enabled(false);
  add("c");
  auto* trigger = go->AddComponent<EventTrigger>();
  trigger->AddEntry(EventTriggerType::PointerDown).callback.AddListener([&](BaseEventData* d) {
    calls.push_back(std::string("trigger ") + d->TypeName());
  });
  trigger->AddEntry(EventTriggerType::PointerUp).callback.AddListener([&](BaseEventData*) { calls.push_back("trigger up"); });

  PointerEventData e;
  e.pointerId = 3;
  EXPECT_TRUE(ExecuteEvents::Execute(go, e, ExecuteEvents::Kind::PointerDown));
  EXPECT_EQ(calls, (std::vector<std::string>{"a down 3", "c down 3", "trigger PointerEventData"}));
  EXPECT_TRUE(log.Contains(LogType::Exception, "handler failed"));

  calls.clear();
  EXPECT_TRUE(ExecuteEvents::Execute(go, e, ExecuteEvents::Kind::Drop));  // the trigger, with no entry for it
  EXPECT_FALSE(ExecuteEvents::Execute(nullptr, e, ExecuteEvents::Kind::PointerDown));
  EXPECT_TRUE(calls.empty());
}

TEST_F(UITest, HandlerDestroyingALaterHandlerStopsItsDelivery) {
  std::vector<std::string> calls;
  GameObject* go = GameObject::Create("target", true);
  struct Killer : MonoBehaviour, IPointerUpHandler {
    Z5_COMPONENT(Killer, MonoBehaviour)
   public:
    Component* victim = nullptr;
    void OnPointerUp(PointerEventData&) override { Object::DestroyImmediate(victim); }
  };
  auto* k = go->AddComponent<Killer>();
  auto* r = go->AddComponent<Recorder>();
  r->calls = &calls;
  k->victim = r;
  PointerEventData e;
  EXPECT_TRUE(ExecuteEvents::Execute(go, e, ExecuteEvents::Kind::PointerUp));
  EXPECT_TRUE(calls.empty());
}

TEST_F(UITest, ExecuteHierarchyBubblesToTheNearestHandler) {
  std::vector<std::string> calls;
  GameObject* root = GameObject::Create("root", true);
  auto* r = root->AddComponent<Recorder>();
  r->calls = &calls;
  r->tag_ = "root";
  GameObject* mid = GameObject::Create("mid", true);
  mid->transform()->SetParent(root->transform());
  GameObject* leaf = GameObject::Create("leaf", true);
  leaf->transform()->SetParent(mid->transform());

  PointerEventData e;
  EXPECT_EQ(ExecuteEvents::ExecuteHierarchy(leaf, e, ExecuteEvents::Kind::Drag), root);
  EXPECT_EQ(calls, std::vector<std::string>{"root drag"});
  EXPECT_EQ(ExecuteEvents::GetEventHandler(leaf, ExecuteEvents::Kind::PointerClick), nullptr);
}

TEST_F(UITest, TriggerEntriesAddedOrRemovedDuringAPass) {
  GameObject* go = GameObject::Create("t", true);
  auto* trigger = go->AddComponent<EventTrigger>();
  int second = 0, added = 0;
  EventTrigger::Entry* secondEntry = nullptr;
  trigger->AddEntry(EventTriggerType::PointerClick).callback.AddListener([&](BaseEventData*) {
    trigger->RemoveEntry(*secondEntry);
    trigger->AddEntry(EventTriggerType::PointerClick).callback.AddListener([&](BaseEventData*) { ++added; });
  });
  secondEntry = &trigger->AddEntry(EventTriggerType::PointerClick);
  Ref<UIEventBase> secondEvent(&secondEntry->callback);
  secondEntry->callback.AddListener([&](BaseEventData*) { ++second; });

  PointerEventData e;
  ExecuteEvents::Execute(go, e, ExecuteEvents::Kind::PointerClick);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(added, 0);
  EXPECT_FALSE(secondEvent);
  EXPECT_EQ(trigger->triggers().size(), 2u);
}

// ---- immediate-mode GUI ----

struct Overlay : MonoBehaviour {
  Z5_COMPONENT(Overlay, MonoBehaviour)
 public:
  std::vector<std::string> lines;
  void OnGUI() override {
    GUIStyle style;
    style.fontSize = 20;
    style.normal.textColor = Color::cyan;
    for (auto& l : lines) GUILayout::Label(l, style);
  }
};

TEST_F(UITest, GuiLabelsAreRecordedPerFrame) {
  auto* overlay = GameObject::Create("overlay")->AddComponent<Overlay>();
  overlay->lines = {"one", "two\nlines"};
  Engine::Step(0.1f);
  const auto& f = GUI::Frame();
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0].text, "one");
  EXPECT_EQ(f[0].fontSize, 20);
  EXPECT_EQ(f[0].textColor, Color::cyan);
  EXPECT_FALSE(f[0].background);
  EXPECT_TRUE(f[0].layout);
  EXPECT_EQ(f[0].rect, Rect(0, 0, 1920, 24));
  EXPECT_EQ(f[1].rect, Rect(0, 24, 1920, 48));  // below the first, two lines high

  overlay->lines = {"three"};
  Engine::Step(0.1f);
  ASSERT_EQ(GUI::Frame().size(), 1u);
  EXPECT_EQ(GUI::Frame()[0].text, "three");
  EXPECT_EQ(GUI::Frame()[0].rect.y, 0.0f);  // the layout starts again

  overlay->set_enabled(false);
  Engine::Step(0.1f);
  EXPECT_TRUE(GUI::Frame().empty());  // no call this frame
}

TEST_F(UITest, GuiLabelWithRectStyleAndArea) {
  Texture2D* bg = Texture2D::Create(2, 2);
  GUIStyle style;
  style.normal.background = bg;
  GUI::Label(Rect(10, 20, 100, 30), "boxed", style);
  GUI::Label(Rect(0, 0, 5, 5), "plain");
  GUILayout::BeginArea(Rect(100, 200, 300, 400));
  GUILayout::Label("in area");
  GUILayout::EndArea();
  GUILayout::EndArea();  // nothing open
  const auto& f = GUI::Frame();
  ASSERT_EQ(f.size(), 3u);
  EXPECT_TRUE(f[0].background);
  EXPECT_EQ(f[0].rect, Rect(10, 20, 100, 30));
  EXPECT_EQ(f[1].fontSize, GUI::kDefaultFontSize);
  EXPECT_FALSE(f[1].background);
  EXPECT_EQ(f[2].rect, Rect(100, 200, 300, GUI::kDefaultFontSize + 4));
  EXPECT_TRUE(log.Contains(LogType::Error, "EndArea"));
}

// ---- textures ----

TEST_F(UITest, TemporaryRenderTexturesAreCountedAndDoubleReleaseIsHarmless) {
  RenderTexture* a = RenderTexture::GetTemporary(1920, 1080, 0);
  RenderTexture* b = RenderTexture::GetTemporary(64, 64, 24);
  EXPECT_EQ(RenderTexture::LiveTemporaryCount(), 2);
  EXPECT_TRUE(a->isTemporary());
  EXPECT_EQ(a->width(), 1920);
  EXPECT_EQ(b->depth(), 24);
  Ref<RenderTexture> held(a);
  auto* image = GameObject::Create("img", true)->AddComponent<RawImage>();
  image->texture = a;

  RenderTexture::ReleaseTemporary(a);
  EXPECT_EQ(RenderTexture::LiveTemporaryCount(), 1);
  EXPECT_FALSE(held);
  EXPECT_FALSE(image->texture);

  RenderTexture::ReleaseTemporary(a);  // twice
  RenderTexture::ReleaseTemporary(nullptr);
  RenderTexture* own = RenderTexture::Create(8, 8);
  RenderTexture::ReleaseTemporary(own);  // never temporary
  EXPECT_EQ(RenderTexture::LiveTemporaryCount(), 1);
  EXPECT_EQ(log.Count("not a live temporary"), 2);
  EXPECT_TRUE(static_cast<bool>(Ref<RenderTexture>(own)));

  Resources::UnloadUnusedAssets();
  EXPECT_EQ(Resources::UnloadUnusedAssetsCount(), 1);
  RenderTexture::ReleaseTemporary(b);
  EXPECT_EQ(RenderTexture::LiveTemporaryCount(), 0);
}

TEST_F(UITest, Texture2DPixelsRowZeroIsTheBottom) {
  Texture2D* t = Texture2D::Create(2, 3);
  t->SetPixel(1, 0, Color32(255, 0, 0, 255));
  t->SetPixel(5, 5, Color32(1, 1, 1, 1));  // outside: ignored
  EXPECT_EQ(t->GetPixels32()[1], Color32(255, 0, 0, 255));
  EXPECT_EQ(t->GetPixel32(9, -2), Color32(255, 0, 0, 255));  // clamped to (1, 0)
  EXPECT_FALSE(t->SetPixels32(std::vector<Color32>(5)));
  EXPECT_TRUE(t->SetPixels32(std::vector<Color32>(6, Color32(0, 0, 255, 255))));
  EXPECT_EQ(t->GetPixel32(0, 2), Color32(0, 0, 255, 255));

  GameObject* go = GameObject::Create("raw", true);
  auto* raw = go->AddComponent<RawImage>();
  raw->texture = t;
  raw->SetNativeSize();
  EXPECT_EQ(dynamic_cast<RectTransform*>(go->transform())->sizeDelta, glm::vec2(2, 3));
}

}  // namespace
