// The event system driven by simulated touches and the mouse: raycasts in drawing order,
// the press, click, drag and hover sequences, click counts, selection, navigation, and
// handlers that fail.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Texture.h"
#include "platform/engine/ui/UIEventSystem.h"
#include "platform/engine/ui/UIWidgets.h"

using namespace engine;

namespace {

std::vector<std::string>* g_calls = nullptr;

void Record(const Component* c, const char* kind) {
  if (g_calls) g_calls->push_back(c->gameObject()->name() + ":" + kind);
}

// Records the five pointer kinds as "<object>:<kind>" (no drag handling).
class PointerRecorder : public MonoBehaviour,
                        public IPointerEnterHandler,
                        public IPointerExitHandler,
                        public IPointerDownHandler,
                        public IPointerUpHandler,
                        public IPointerClickHandler {
  Z5_COMPONENT(PointerRecorder, MonoBehaviour)
 public:
  bool throwOnDown = false;
  std::vector<int> clickCounts;
  std::shared_ptr<BaseEventData> kept;

  void OnPointerEnter(PointerEventData&) override { Record(this, "enter"); }
  void OnPointerExit(PointerEventData&) override { Record(this, "exit"); }
  void OnPointerDown(PointerEventData& e) override {
    Record(this, "down");
    kept = e.shared_from_this();
    if (throwOnDown) throw std::runtime_error("down failed");
  }
  void OnPointerUp(PointerEventData&) override { Record(this, "up"); }
  void OnPointerClick(PointerEventData& e) override {
    clickCounts.push_back(e.clickCount);
    Record(this, "click");
  }
};

// Every other kind as well.
class Recorder : public PointerRecorder,
                 public IInitializePotentialDragHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler,
                 public IDropHandler,
                 public IScrollHandler,
                 public ISelectHandler,
                 public IDeselectHandler,
                 public IUpdateSelectedHandler,
                 public IMoveHandler,
                 public ISubmitHandler,
                 public ICancelHandler {
  Z5_COMPONENT(Recorder, PointerRecorder)
 public:
  int updates = 0;
  void OnInitializePotentialDrag(PointerEventData&) override { Record(this, "potential"); }
  void OnBeginDrag(PointerEventData&) override { Record(this, "begin-drag"); }
  void OnDrag(PointerEventData&) override { Record(this, "drag"); }
  void OnEndDrag(PointerEventData&) override { Record(this, "end-drag"); }
  void OnDrop(PointerEventData&) override { Record(this, "drop"); }
  void OnScroll(PointerEventData&) override { Record(this, "scroll"); }
  void OnSelect(BaseEventData&) override { Record(this, "select"); }
  void OnDeselect(BaseEventData&) override { Record(this, "deselect"); }
  void OnUpdateSelected(BaseEventData&) override { ++updates; }
  void OnMove(AxisEventData& e) override {
    Record(this, e.moveDir == MoveDirection::Left ? "move-left" : "move-other");
  }
  void OnSubmit(BaseEventData&) override { Record(this, "submit"); }
  void OnCancel(BaseEventData&) override { Record(this, "cancel"); }
};

struct EventSystemTest : ::testing::Test {
  EngineScope scope;
  LogCapture log;
  std::vector<std::string> calls;
  GameObject* canvasObject = nullptr;
  EventSystem* es = nullptr;

  EventSystemTest() {
    g_calls = &calls;
    Screen::SetResolution(800, 600);
    canvasObject = GameObject::Create("canvas", true);
    canvasObject->AddComponent<Canvas>();
    canvasObject->AddComponent<GraphicRaycaster>();
    GameObject* esObject = GameObject::Create("EventSystem");
    es = esObject->AddComponent<EventSystem>();
    esObject->AddComponent<StandaloneInputModule>();
    Frame();
  }
  ~EventSystemTest() override { g_calls = nullptr; }

  static void Frame(float dt = 1.0f / 60.0f) { Engine::Step(dt); }

  // An image over the screen rectangle (x, y from the bottom left), under `parent`.
  GameObject* Box(const std::string& name, float x, float y, float w, float h, GameObject* parent = nullptr) {
    GameObject* go = GameObject::Create(name, true);
    go->transform()->SetParent((parent ? parent : canvasObject)->transform(), false);
    auto* rt = static_cast<RectTransform*>(go->transform());
    rt->sizeDelta = {w, h};
    glm::vec3 world(x + w / 2, y + h / 2, 0.0f);
    rt->set_position(world);
    go->AddComponent<Image>();
    return go;
  }
  Recorder* Rec(GameObject* go) { return go->AddComponent<Recorder>(); }

  static void Touch(int finger, TouchPhase phase, float x, float y) {
    Input::FeedTouch(finger, phase, {x, y});
    Frame();
  }
  static void Tap(float x, float y, int finger = 0) {
    Touch(finger, TouchPhase::Began, x, y);
    Touch(finger, TouchPhase::Ended, x, y);
  }
  std::vector<std::string> Take() { return std::exchange(calls, {}); }
  using V = std::vector<std::string>;
};

TEST_F(EventSystemTest, RaycastsHitWhatIsDrawnOnTopFirst) {
  GameObject* back = Box("back", 0, 0, 400, 400);
  GameObject* front = Box("front", 100, 100, 100, 100);
  GameObject* child = Box("child", 120, 120, 20, 20, back);  // drawn after back, before front
  GameObject* ghost = Box("ghost", 100, 100, 50, 50);
  ghost->GetComponent<Image>()->raycastTarget = false;

  // A second canvas sorted above the first.
  GameObject* top = GameObject::Create("top", true);
  auto* topCanvas = top->AddComponent<Canvas>();
  topCanvas->sortingOrder = 5;
  top->AddComponent<GraphicRaycaster>();
  GameObject* over = Box("over", 125, 125, 10, 10, top);

  auto names = [&](Vector2 at) {
    auto data = std::make_shared<PointerEventData>();
    data->position = at;
    std::vector<RaycastResult> hits;
    es->RaycastAll(*data, hits);
    std::string out;
    for (auto& h : hits) out += (out.empty() ? "" : " ") + h.gameObject->name();
    return out;
  };
  EXPECT_EQ(names({130, 130}), "over front child back");
  EXPECT_EQ(names({110, 110}), "front back");
  EXPECT_EQ(names({50, 50}), "back");
  EXPECT_EQ(names({500, 500}), "");

  // A canvas group that blocks raycasts hides what is under it; one that ignores its
  // parents is looked at alone.
  CanvasGroup* group = back->AddComponent<CanvasGroup>();
  group->blocksRaycasts = false;
  EXPECT_EQ(names({130, 130}), "over front");
  auto* inner = child->AddComponent<CanvasGroup>();
  inner->ignoreParentGroups = true;
  EXPECT_EQ(names({130, 130}), "over front child");
  group->set_enabled(false);
  topCanvas->set_enabled(false);
  EXPECT_EQ(names({130, 130}), "front child back");
  over->SetActive(false);
  front->GetComponent<Image>()->set_enabled(false);
  EXPECT_EQ(names({130, 130}), "child back");
}

TEST_F(EventSystemTest, AnImagesAlphaTestLetsRaycastsThroughClearPixels) {
  GameObject* go = Box("shape", 0, 0, 100, 100);
  Texture2D* tex = Texture2D::Create(2, 1);
  tex->SetPixel(0, 0, Color32(255, 255, 255, 255));
  tex->SetPixel(1, 0, Color32(255, 255, 255, 0));
  auto* image = go->GetComponent<Image>();
  image->sprite = Sprite::Create(tex, Rect{0, 0, 2, 1});
  auto hit = [&](float x) {
    auto data = std::make_shared<PointerEventData>();
    data->position = {x, 50};
    std::vector<RaycastResult> hits;
    es->RaycastAll(*data, hits);
    return hits.size();
  };
  EXPECT_EQ(hit(75), 1u);  // threshold 0: everywhere
  image->alphaHitTestMinimumThreshold = 0.5f;
  EXPECT_EQ(hit(25), 1u);
  EXPECT_EQ(hit(75), 0u);
  image->alphaHitTestMinimumThreshold = 1.5f;
  EXPECT_EQ(hit(25), 0u);
}

TEST_F(EventSystemTest, TouchesPressClickSlideOffDragAndDrop) {
  GameObject* a = Box("a", 100, 100, 100, 50);
  GameObject* b = Box("b", 300, 100, 100, 50);
  a->AddComponent<PointerRecorder>();
  b->AddComponent<PointerRecorder>();

  // A tap: enter, down, up, click, and the lifted finger leaves.
  Tap(150, 120);
  EXPECT_EQ(Take(), (V{"a:enter", "a:down", "a:up", "a:click", "a:exit"}));

  // Pressed on a, slid to b, released there: no click anywhere.
  Touch(0, TouchPhase::Began, 150, 120);
  Touch(0, TouchPhase::Moved, 350, 120);
  Touch(0, TouchPhase::Ended, 350, 120);
  EXPECT_EQ(Take(), (V{"a:enter", "a:down", "a:exit", "b:enter", "a:up", "b:exit"}));

  // Sliding off and back on before the release still clicks.
  Touch(0, TouchPhase::Began, 150, 120);
  Touch(0, TouchPhase::Moved, 20, 20);
  Touch(0, TouchPhase::Moved, 150, 125);
  Touch(0, TouchPhase::Ended, 150, 125);
  EXPECT_EQ(Take(), (V{"a:enter", "a:down", "a:exit", "a:enter", "a:up", "a:click", "a:exit"}));

  // A drag from a dragging object onto another: past the threshold it begins, and the
  // release drops on what is under the finger.
  GameObject* src = Box("src", 100, 300, 100, 50);
  GameObject* dst = Box("dst", 300, 300, 100, 50);
  src->AddComponent<Recorder>();
  dst->AddComponent<Recorder>();
  Touch(1, TouchPhase::Began, 150, 320);
  Touch(1, TouchPhase::Moved, 155, 322);  // within 10 pixels: no drag yet
  Touch(1, TouchPhase::Moved, 350, 320);
  Touch(1, TouchPhase::Ended, 350, 320);
  EXPECT_EQ(Take(), (V{"src:enter", "src:down", "src:potential", "src:exit", "dst:enter", "src:begin-drag",
                       "src:drag", "src:up", "dst:drop", "src:end-drag", "dst:exit"}));
}

TEST_F(EventSystemTest, PressesOfOneObjectInQuickSuccessionCountClicks) {
  auto* rec = Box("button", 100, 100, 100, 50)->AddComponent<PointerRecorder>();
  auto tapAfter = [&](int waitFrames) {
    for (int i = 0; i < waitFrames; ++i) Frame();
    Tap(150, 120);
  };
  tapAfter(0);
  tapAfter(4);   // pressed 0.1 s after the last press
  tapAfter(4);
  tapAfter(30);  // 0.53 s: a new series
  tapAfter(18);  // 0.33 s: past the window
  EXPECT_EQ(rec->clickCounts, (std::vector<int>{1, 2, 3, 1, 1}));
  // Another finger has its own count.
  Tap(150, 120, 4);
  EXPECT_EQ(rec->clickCounts.back(), 1);
}

TEST_F(EventSystemTest, AFailingHandlerIsLoggedAndTheRestGoesOn) {
  GameObject* go = Box("button", 100, 100, 100, 50);
  go->AddComponent<PointerRecorder>()->throwOnDown = true;
  go->AddComponent<PointerRecorder>();
  auto* other = Box("other", 300, 100, 100, 50)->AddComponent<PointerRecorder>();
  // Two fingers in one frame: the first one's failure does not stop the second.
  Input::FeedTouch(0, TouchPhase::Began, {150, 120});
  Input::FeedTouch(1, TouchPhase::Began, {350, 120});
  Frame();
  Input::FeedTouch(0, TouchPhase::Ended, {150, 120});
  Input::FeedTouch(1, TouchPhase::Ended, {350, 120});
  Frame();
  EXPECT_EQ(Take(), (V{"button:enter", "button:enter", "button:down", "button:down", "other:enter", "other:down",
                       "button:up", "button:up", "button:click", "button:click", "button:exit", "button:exit",
                       "other:up", "other:click", "other:exit"}));
  EXPECT_TRUE(log.Contains(LogType::Exception, "down failed"));
  EXPECT_EQ(other->clickCounts.size(), 1u);
}

TEST_F(EventSystemTest, EventDataOutlivesTheEventSystemWhileHeld) {
  auto* rec = Box("button", 100, 100, 100, 50)->AddComponent<PointerRecorder>();
  Touch(2, TouchPhase::Began, 150, 120);
  ASSERT_TRUE(rec->kept);
  Object::DestroyImmediate(es->gameObject());
  Frame();
  Frame();
  auto* data = dynamic_cast<PointerEventData*>(rec->kept.get());
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->pointerId, 2);
  EXPECT_EQ(data->position, Vector2(150, 120));
  // Destroying the module left the pointer: its hover ended with an exit.
  EXPECT_EQ(Take(), (V{"button:enter", "button:down", "button:exit"}));
}

TEST_F(EventSystemTest, SelectionDeselectsFirstAndPressesSelectSelectables) {
  GameObject* a = Box("a", 100, 100, 100, 50);
  a->AddComponent<Button>();
  a->AddComponent<Recorder>();
  GameObject* b = Box("b", 300, 100, 100, 50);
  b->AddComponent<Button>();
  b->AddComponent<Recorder>();

  es->SetSelectedGameObject(a);
  es->SetSelectedGameObject(a);  // the same again: nothing
  es->SetSelectedGameObject(b);
  EXPECT_EQ(Take(), (V{"a:select", "a:deselect", "b:select"}));
  EXPECT_TRUE(b->GetComponent<Button>()->hasSelection());
  EXPECT_FALSE(a->GetComponent<Button>()->hasSelection());

  // A press on a selects it (the old selection goes first); a press on nothing clears it.
  Touch(0, TouchPhase::Began, 150, 120);
  EXPECT_EQ(Take(), (V{"a:enter", "b:deselect", "a:select", "a:down", "a:potential"}));
  EXPECT_EQ(es->currentSelectedGameObject(), a);
  Touch(0, TouchPhase::Ended, 150, 120);
  Take();
  Tap(600, 500);
  EXPECT_EQ(Take(), (V{"a:deselect"}));
  EXPECT_EQ(es->currentSelectedGameObject(), nullptr);
  EXPECT_TRUE(es->IsPointerOverGameObject(0) == false);
}

TEST_F(EventSystemTest, NavigationGoesToTheSelectedObject) {
  GameObject* go = Box("sel", 100, 100, 100, 50);
  auto* rec = go->AddComponent<Recorder>();
  auto* button = go->AddComponent<Button>();
  int presses = 0;
  button->onClick.AddListener([&] { ++presses; });
  es->SetSelectedGameObject(go);
  Take();
  Frame();
  EXPECT_GE(rec->updates, 1);

  Input::FeedButton("Submit", true);
  Frame();
  Input::FeedButton("Submit", false);
  Input::FeedButton("Cancel", true);
  Frame();
  EXPECT_EQ(Take(), (V{"sel:submit", "sel:cancel"}));
  EXPECT_EQ(presses, 1);  // the button presses on submit

  // Held left: one move, the first repeat after the repeat delay, then ten a second.
  Input::FeedAxis("Horizontal", -1.0f);
  int moves = 0;
  std::vector<int> framesWithMoves;
  for (int f = 0; f < 60; ++f) {
    Frame();
    auto got = Take();
    if (!got.empty()) {
      EXPECT_EQ(got, (V{"sel:move-left"}));
      framesWithMoves.push_back(f);
      ++moves;
    }
  }
  ASSERT_GE(framesWithMoves.size(), 3u);
  EXPECT_EQ(framesWithMoves[0], 0);
  EXPECT_NEAR(framesWithMoves[1], 30, 1);                    // after 0.5 s
  EXPECT_NEAR(framesWithMoves[2] - framesWithMoves[1], 6, 1);  // after 0.1 s
  EXPECT_GE(moves, 5);
  Input::FeedAxis("Horizontal", 0.0f);
  Frame();
  EXPECT_TRUE(Take().empty());
}

TEST_F(EventSystemTest, TheMouseHoversClicksAndScrolls) {
  GameObject* go = Box("box", 100, 100, 100, 50);
  go->AddComponent<Recorder>();
  Input::FeedMousePosition({150, 120});
  Frame();
  EXPECT_EQ(Take(), (V{"box:enter"}));
  EXPECT_TRUE(es->IsPointerOverGameObject());
  Input::FeedMouseButton(0, true);
  Frame();
  Input::FeedMouseButton(0, false);
  Frame();
  EXPECT_EQ(Take(), (V{"box:down", "box:potential", "box:up", "box:click"}));
  Input::FeedMouseScroll({0, 1});
  Frame();
  EXPECT_EQ(Take(), (V{"box:scroll"}));
  Input::FeedMouseButton(1, true);  // the right button: its own press, no click on left handlers' data
  Frame();
  Input::FeedMouseButton(1, false);
  Frame();
  EXPECT_EQ(Take(), (V{"box:down", "box:potential", "box:up", "box:click"}));
  Input::FeedMousePosition({600, 500});
  Frame();
  EXPECT_EQ(Take(), (V{"box:exit"}));
  EXPECT_FALSE(es->IsPointerOverGameObject());
}

TEST_F(EventSystemTest, TriggersAndSlidersAnswerTheEventSystem) {
  GameObject* go = Box("trigger", 100, 100, 100, 50);
  auto* trigger = go->AddComponent<EventTrigger>();
  std::vector<std::string> got;
  trigger->AddEntry(EventTriggerType::PointerClick).callback.AddListener([&](BaseEventData* d) {
    got.push_back(std::string("click ") + (dynamic_cast<PointerEventData*>(d) ? "pointer" : "?"));
  });
  trigger->AddEntry(EventTriggerType::BeginDrag).callback.AddListener([&](BaseEventData*) { got.push_back("begin"); });
  Tap(150, 120);
  Touch(0, TouchPhase::Began, 110, 110);
  Touch(0, TouchPhase::Moved, 180, 110);
  Touch(0, TouchPhase::Moved, 190, 110);
  Touch(0, TouchPhase::Ended, 190, 110);
  // The trigger both drags and clicks, so the drag released over it clicks too.
  EXPECT_EQ(got, (std::vector<std::string>{"click pointer", "begin", "click pointer"}));

  // A slider under a press and a drag takes the value from the pointer's place.
  GameObject* sliderObject = Box("slider", 100, 300, 200, 20);
  auto* slider = sliderObject->AddComponent<Slider>();
  GameObject* fill = GameObject::Create("fill", true);
  fill->transform()->SetParent(sliderObject->transform(), false);
  slider->fillRect = static_cast<RectTransform*>(fill->transform());
  Touch(0, TouchPhase::Began, 150, 310);
  EXPECT_NEAR(slider->value(), 0.25f, 1e-4f);
  Touch(0, TouchPhase::Moved, 250, 310);
  EXPECT_NEAR(slider->value(), 0.75f, 1e-4f);
  Touch(0, TouchPhase::Moved, 900, 310);
  EXPECT_NEAR(slider->value(), 1.0f, 1e-4f);
  Touch(0, TouchPhase::Ended, 900, 310);
  EXPECT_EQ(es->currentSelectedGameObject(), sliderObject);
}

}  // namespace
