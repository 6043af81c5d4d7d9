// The small UI behaviours: the background fit and its announcement, the invisible
// raycast target, the turntable and its inertia, the drag sound's value, the
// flowing-light material and the delay.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "host/Hooks.h"
#include "host/Z5Util.h"
#include "platform/engine/AssetTypes.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/ui/PhysicsRaycaster.h"
#include "platform/engine/ui/UIEventSystem.h"
#include "platform/engine/ui/UIWidgets.h"
#include "tests/ui/ui_fixture.h"
#include "ui/BGScreenAdapt.h"
#include "ui/ResponseRaycast.h"
#include "ui/SetFlowTexMaterial.h"
#include "ui/SliderSoundController.h"
#include "ui/TwirlModule.h"
#include "ui/delay.h"

using namespace engine;

namespace uitest {
namespace {

class BehavioursTest : public UiTest {
 protected:
  BehavioursTest() {
    host::hooks::Reset();
    ui::RegisterUiBehaviours();
  }
  ~BehavioursTest() override { host::hooks::Reset(); }
  static void Frame(float dt = 1.0f / 60.0f) { Engine::Step(dt); }

  // A background of that size on the canvas, its mode set before it wakes.
  ui::BGScreenAdapt* Background(ui::BGScreenAdapt::Mode mode, float w = 1600, float h = 800, GameObject* parent = nullptr) {
    GameObject* go = GameObject::Create("bg", true);
    go->SetActive(false);
    go->transform()->SetParent(parent ? parent->transform() : canvasObject->transform(), false);
    static_cast<RectTransform*>(go->transform())->sizeDelta = {w, h};
    auto* bg = go->AddComponent<ui::BGScreenAdapt>();
    bg->mode = mode;
    go->SetActive(true);
    return bg;
  }
  static float Scale(Component* c) { return c->transform()->localScale().x; }
  // The yaw read back in (-180, 180].
  static float Yaw(Component* c) {
    float y = c->transform()->eulerAngles().y;
    return y > 180.0f ? y - 360.0f : y;
  }
  static std::shared_ptr<PointerEventData> Moved(float dx, float dy) {
    auto d = std::make_shared<PointerEventData>();
    d->delta = {dx, dy};
    return d;
  }
};

// ---- background fit ----

TEST_F(BehavioursTest, TheFitModesScaleByTheSideTheyPick) {
  using M = ui::BGScreenAdapt::Mode;
  struct Case {
    int w, h;
    M mode;
    float scale;
  };
  // Design 16:8; a wide screen (2.22) and a square one (1.0), canvas scale 1.
  const Case cases[] = {
      {2400, 1080, M::FullScreen, 1.5f},      {2400, 1080, M::AlwaybyWidth, 1.5f},
      {2400, 1080, M::NoShield, 1.35f},       {2400, 1080, M::AlwaysbyHeight, 1.35f},
      {1000, 1000, M::FullScreen, 1.25f},     {1000, 1000, M::NoShield, 0.625f},
      {1000, 1000, M::AlwaybyWidth, 0.625f},  {1000, 1000, M::AlwaysbyHeight, 1.25f},
      {2400, 1080, static_cast<M>(7), 1.0f},
  };
  for (const Case& c : cases) {
    Screen::SetResolution(c.w, c.h);
    ui::BGScreenAdapt* bg = Background(c.mode);
    EXPECT_FLOAT_EQ(Scale(bg), c.scale) << c.w << "x" << c.h << " mode " << static_cast<int>(c.mode);
    EXPECT_FLOAT_EQ(bg->bgScale, c.scale);
    EXPECT_FLOAT_EQ(bg->screenAspect, static_cast<float>(c.w) / static_cast<float>(c.h));
    EXPECT_FLOAT_EQ(bg->defaultAspect, 2.0f);
    Object::DestroyImmediate(bg->gameObject());
  }
  // The canvas's scale factor divides the screen: 2400 / 2 / 1600.
  Screen::SetResolution(2400, 1080);
  canvasObject->GetComponent<Canvas>()->scaleFactor = 2.0f;
  ui::BGScreenAdapt* bg = Background(M::FullScreen);
  EXPECT_FLOAT_EQ(Scale(bg), 0.75f);
  EXPECT_FLOAT_EQ(bg->widthAdaption, 1200.0f);
}

TEST_F(BehavioursTest, AnnouncedResolutionChangesRefitEveryLiveBackground) {
  Screen::SetResolution(2400, 1080);
  ui::BGScreenAdapt* a = Background(ui::BGScreenAdapt::Mode::AlwaybyWidth);
  ui::BGScreenAdapt* b = Background(ui::BGScreenAdapt::Mode::AlwaysbyHeight);
  Frame();  // their Start fits again
  EXPECT_EQ(ui::BGScreenAdapt::screenResolutionChanged().GetListenerCount(), 2);

  // A new size alone changes nothing until the scripts announce it.
  Screen::SetResolution(3200, 1600);
  Frame();
  EXPECT_FLOAT_EQ(Scale(a), 1.5f);
  host::Z5Util::SetScreenResolutionChanged();
  EXPECT_FLOAT_EQ(Scale(a), 2.0f);
  EXPECT_FLOAT_EQ(Scale(b), 2.0f);

  // A disabled background still follows the event; a destroyed one unsubscribes.
  a->set_enabled(false);
  Screen::SetResolution(1600, 800);
  host::Z5Util::SetScreenResolutionChanged();
  EXPECT_FLOAT_EQ(Scale(a), 1.0f);
  Object::DestroyImmediate(b->gameObject());
  EXPECT_EQ(ui::BGScreenAdapt::screenResolutionChanged().GetListenerCount(), 1);
  host::Z5Util::SetScreenResolutionChanged();

  // Without the ui's hook the announcement does nothing.
  host::hooks::Reset();
  Screen::SetResolution(3200, 1600);
  host::Z5Util::SetScreenResolutionChanged();
  EXPECT_FLOAT_EQ(Scale(a), 1.0f);
}

TEST_F(BehavioursTest, ABackgroundWithoutCanvasOrSizeKeepsItsScale) {
  GameObject* loose = GameObject::Create("loose", true);
  ui::BGScreenAdapt* bg = Background(ui::BGScreenAdapt::Mode::FullScreen, 1600, 800, loose);
  EXPECT_TRUE(log.Contains(LogType::Error, "没有找到父Canvas!!!"));
  EXPECT_EQ(ui::BGScreenAdapt::screenResolutionChanged().GetListenerCount(), 0);
  host::Z5Util::SetScreenResolutionChanged();
  EXPECT_FLOAT_EQ(Scale(bg), 1.0f);

  // A zero width would give an infinite scale: the transform keeps its scale.
  Screen::SetResolution(2400, 1080);
  ui::BGScreenAdapt* flat = Background(ui::BGScreenAdapt::Mode::AlwaybyWidth, 0, 800);
  EXPECT_FLOAT_EQ(Scale(flat), 1.0f);
  EXPECT_TRUE(std::isinf(flat->bgScale));
}

// ---- invisible raycast target ----

TEST_F(BehavioursTest, TheRaycastTargetTakesTapsAndDrawsNothing) {
  canvasObject->AddComponent<GraphicRaycaster>();
  GameObject* es = GameObject::Create("EventSystem", true);
  es->AddComponent<EventSystem>();
  es->AddComponent<StandaloneInputModule>();
  GameObject* go = GameObject::Create("target", true);
  go->transform()->SetParent(canvasObject->transform(), false);
  static_cast<RectTransform*>(go->transform())->sizeDelta = {200, 100};
  auto* target = go->AddComponent<ui::ResponseRaycast>();
  auto* trigger = go->AddComponent<EventTrigger>();
  int clicks = 0;
  trigger->AddEntry(EventTriggerType::PointerClick).callback.AddListener([&](BaseEventData*) { ++clicks; });
  Frame();
  EXPECT_EQ(target->canvasRenderer()->vertexCount(), 0);
  EXPECT_GE(target->canvasRenderer()->meshUpdateCount(), 1);

  Input::FeedTouch(0, TouchPhase::Began, {400, 300});
  Frame();
  Input::FeedTouch(0, TouchPhase::Ended, {400, 300});
  Frame();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(target->canvasRenderer()->vertexCount(), 0);
}

// ---- turntable ----

TEST_F(BehavioursTest, DragsTurnTheTurntableOncePerEvent) {
  GameObject* go = GameObject::Create("table", true);
  auto* t = go->AddComponent<ui::TwirlModule>();
  t->beginDrag(nullptr);
  auto right = Moved(10, 0);
  t->OnPointerDownDelegate(*right);
  Frame();
  EXPECT_NEAR(Yaw(t), -3.0f, 1e-3f);
  EXPECT_FLOAT_EQ(t->speed, 9.0f);
  // No new drag event: the object stays while the finger is down.
  Frame();
  EXPECT_NEAR(Yaw(t), -3.0f, 1e-3f);
  EXPECT_FLOAT_EQ(t->speed, 0.0f);

  // With onlyYtwirl a vertical drag keeps the tilt; without it, dy × damp tilts.
  auto up = Moved(0, 20);
  t->OnPointerDownDelegate(*up);
  Frame();
  EXPECT_NEAR(t->transform()->eulerAngles().x, 0.0f, 1e-3f);
  t->onlyYtwirl = false;
  t->OnPointerDownDelegate(*up);
  Frame();
  EXPECT_NEAR(t->transform()->eulerAngles().x, 6.0f, 1e-3f);

  t->SetOffsetX(90.0f);
  Frame();
  EXPECT_NEAR(Yaw(t), 87.0f, 1e-3f);
  t->ResetX();
  Frame();
  EXPECT_NEAR(Yaw(t), 90.0f, 1e-3f);
}

TEST_F(BehavioursTest, ReleasingKeepsTheLastMovementTurningAndFading) {
  GameObject* go = GameObject::Create("table", true);
  auto* t = go->AddComponent<ui::TwirlModule>();
  t->beginDrag(nullptr);
  auto fast = Moved(-100, 0);
  t->endDrag(fast.get());  // the end event's movement: 30 degrees a frame
  EXPECT_FALSE(t->isDragging);
  Frame(1.0f / 60.0f);  // +30, then the step halves (1/60 × 30)
  EXPECT_NEAR(Yaw(t), 30.0f, 1e-3f);
  EXPECT_NEAR(t->tiltAroundX2, 15.0f, 1e-4f);
  Frame(1.0f / 60.0f);
  EXPECT_NEAR(Yaw(t), 45.0f, 1e-3f);
  // A frame of 1/30 s or longer takes all of it at once.
  Frame(1.0f / 30.0f);
  EXPECT_NEAR(Yaw(t), 52.5f, 1e-3f);
  EXPECT_FLOAT_EQ(t->tiltAroundX2, 0.0f);
  Frame();
  EXPECT_NEAR(Yaw(t), 52.5f, 1e-3f);
  EXPECT_FLOAT_EQ(t->speed, 0.0f);

  // Base event data that is not pointer data only ends the drag.
  t->beginDrag(nullptr);
  auto plain = std::make_shared<BaseEventData>();
  t->endDrag(plain.get());
  EXPECT_FALSE(t->isDragging);
  Frame();
  EXPECT_NEAR(Yaw(t), 52.5f, 1e-3f);
}

TEST_F(BehavioursTest, ATurntableWiresItsOwnDragsThroughAPhysicsRaycaster) {
  GameObject* camObject = GameObject::Create("cam", true);
  camObject->set_tag("MainCamera");
  camObject->AddComponent<Camera>();
  GameObject* es = GameObject::Create("EventSystem", true);
  es->AddComponent<EventSystem>();
  es->AddComponent<StandaloneInputModule>();
  GameObject* go = GameObject::Create("model", true);
  go->transform()->set_position({0, 0, 10});
  go->AddComponent<BoxCollider>()->set_size({4, 4, 4});
  auto* t = go->AddComponent<ui::TwirlModule>();
  t->overrideLuaControl = true;
  Frame();
  EXPECT_NE(camObject->GetComponent<PhysicsRaycaster>(), nullptr);
  auto* trigger = go->GetComponent<EventTrigger>();
  ASSERT_NE(trigger, nullptr);
  ASSERT_EQ(trigger->triggers().size(), 3u);
  EXPECT_EQ(trigger->triggers()[0]->eventID, EventTriggerType::BeginDrag);
  EXPECT_EQ(trigger->triggers()[1]->eventID, EventTriggerType::Drag);
  EXPECT_EQ(trigger->triggers()[2]->eventID, EventTriggerType::EndDrag);

  // A finger on the model's middle dragged 20 px to the right, then lifted.
  Input::FeedTouch(0, TouchPhase::Began, {400, 300});
  Frame();
  Input::FeedTouch(0, TouchPhase::Moved, {420, 300});
  Frame();
  EXPECT_TRUE(t->isDragging);
  Input::FeedTouch(0, TouchPhase::Ended, {420, 300});
  Frame();
  Frame();
  EXPECT_FALSE(t->isDragging);
  EXPECT_NEAR(Yaw(t), -6.0f, 1e-3f);

  // A second turntable finds the raycaster there and adds none.
  GameObject* other = GameObject::Create("other", true);
  other->AddComponent<ui::TwirlModule>()->overrideLuaControl = true;
  Frame();
  EXPECT_EQ(camObject->GetComponents<PhysicsRaycaster>().size(), 1u);
}

// ---- drag sound value ----

TEST_F(BehavioursTest, TheDragSoundFollowsTheTurntableSpeedOnALogScale) {
  GameObject* go = GameObject::Create("table", true);
  auto* t = go->AddComponent<ui::TwirlModule>();
  auto* s = go->AddComponent<ui::SliderSoundController>();
  Frame();
  EXPECT_EQ(s->twirlModule.get(), t);
  // No sound subsystem here: no module, and a start plays nothing.
  EXPECT_EQ(s->SoundEventModule.get(), nullptr);
  s->SoundEventPath = "event:/SFX/Wind";
  s->beginDrag(nullptr);
  s->beginClickPlay("anything");
  EXPECT_TRUE(s->m_listChannel.empty());

  struct Case {
    float turntable;
    float velocity;
  };
  for (Case c : {Case{0.0001f, 0.0f}, Case{1.0f, 4.0f / 6.0f}, Case{100.0f, 1.0f}, Case{0.0f, 0.0f}}) {
    s->speed = 0.0f;
    t->speed = c.turntable;
    s->FixedUpdate();
    EXPECT_NEAR(s->speed, c.velocity, 1e-5f) << c.turntable;
  }

  // While dragging the value rises at once and falls by damp × frame time.
  t->isDragging = true;
  t->speed = 100.0f;
  s->FixedUpdate();
  EXPECT_FLOAT_EQ(s->speed, 1.0f);
  EXPECT_TRUE(s->isDragged);
  t->speed = 0.0001f;
  s->damp = 10.0f;
  s->FixedUpdate();  // the last frame's 1/60 s: 1 − 10/60
  EXPECT_NEAR(s->speed, 1.0f - 10.0f / 60.0f, 1e-5f);
  t->speed = 1.0f;  // 0.667 is below: still falling
  s->FixedUpdate();
  EXPECT_NEAR(s->speed, (1.0f - 10.0f / 60.0f) * (1.0f - 10.0f / 60.0f), 1e-5f);
  t->isDragging = false;
  s->FixedUpdate();
  EXPECT_NEAR(s->speed, 4.0f / 6.0f, 1e-5f);
}

// ---- flowing light ----

TEST_F(BehavioursTest, TheFlowingLightMaterialComesAndGoesWithTheComponent) {
  Shader::Create(ui::SetFlowTexMaterial::kFlowShaderName);
  GameObject* go = GameObject::Create("shine", true);
  go->transform()->SetParent(canvasObject->transform(), false);
  auto* image = go->AddComponent<Image>();
  Material* own = Material::Create("own", Shader::Create("Custom/Own"));
  image->set_material(own);
  auto* f = go->AddComponent<ui::SetFlowTexMaterial>();
  ASSERT_NE(f->imageMat.get(), nullptr);
  EXPECT_EQ(image->material(), f->imageMat.get());
  EXPECT_EQ(f->imageMat->shaderName, "Z5/Effect/Flowlight");
  ASSERT_NE(f->defaultMat.get(), nullptr);
  EXPECT_EQ(f->defaultMat->shaderName, "UI/Default");  // made from defaultMatStr, not the image's

  f->tintCol = Color(1, 0, 0, 1);
  f->angle = 45;
  Frame();  // Start sets the values
  Material* m = f->imageMat.get();
  EXPECT_EQ(m->GetColor(Shader::PropertyToID("_FlashColor")), Color(1, 0, 0, 1));
  EXPECT_FLOAT_EQ(m->GetFloat("_Angle"), 45.0f);
  EXPECT_FLOAT_EQ(m->GetFloat("_LoopTime"), 2.0f);
  EXPECT_FLOAT_EQ(m->GetFloat("_Interval"), 0.0f);
  f->interval = 0.5f;
  f->SetShader();
  EXPECT_FLOAT_EQ(m->GetFloat("_Interval"), 0.5f);

  f->set_enabled(false);
  EXPECT_EQ(image->material(), f->defaultMat.get());
  f->set_enabled(true);
  EXPECT_EQ(image->material(), m);
  f->OnDestroy();
  EXPECT_EQ(image->material(), f->defaultMat.get());

  // Without a shader by defaultMatStr the plain material is the image's own; without
  // the flowing-light shader the image keeps it.
  GameObject* plain = GameObject::Create("plain", true);
  plain->SetActive(false);
  auto* img2 = plain->AddComponent<Image>();
  img2->set_material(own);
  auto* f2 = plain->AddComponent<ui::SetFlowTexMaterial>();
  f2->defaultMatStr = "No/Such";
  plain->SetActive(true);
  EXPECT_EQ(f2->defaultMat.get(), own);
}

TEST_F(BehavioursTest, WithoutAnImageTheMaterialStays) {
  Shader::Create(ui::SetFlowTexMaterial::kFlowShaderName);
  GameObject* go = GameObject::Create("label", true);
  go->transform()->SetParent(canvasObject->transform(), false);
  auto* text = go->AddComponent<Text>();
  Material* own = Material::Create("own", Shader::Create("Custom/Own"));
  text->set_material(own);
  auto* f = go->AddComponent<ui::SetFlowTexMaterial>();
  EXPECT_EQ(f->imageMat.get(), nullptr);
  EXPECT_EQ(f->image.get(), nullptr);
  Frame();
  EXPECT_EQ(text->material(), own);
  EXPECT_FLOAT_EQ(own->GetFloat("_Angle"), 120.0f);  // the graphic's material takes the values
  f->set_enabled(false);
  EXPECT_EQ(text->material(), own);

  GameObject* bare = GameObject::Create("bare", true);
  auto* g = bare->AddComponent<ui::SetFlowTexMaterial>();
  g->SetShader();
  Frame();
  EXPECT_EQ(g->maskableGraphic.get(), nullptr);
}

// ---- delay ----

TEST_F(BehavioursTest, TheDelayHidesItsObjectForDelayTimeEachTimeItIsEnabled) {
  GameObject* go = GameObject::Create("late", true);
  go->SetActive(false);
  go->AddComponent<ui::delay>();
  go->SetActive(true);
  EXPECT_FALSE(go->activeSelf());
  for (int i = 0; i < 50; ++i) Frame(0.02f);  // 1 s
  EXPECT_FALSE(go->activeSelf());
  Frame(0.02f);
  EXPECT_TRUE(go->activeSelf());
  EXPECT_FALSE(go->GetComponent<ui::delay>()->inDelay);
  for (int i = 0; i < 100; ++i) Frame(0.02f);
  EXPECT_TRUE(go->activeSelf());

  // Again on the next enabling.
  go->SetActive(false);
  go->SetActive(true);
  EXPECT_FALSE(go->activeSelf());
  EXPECT_TRUE(go->GetComponent<ui::delay>()->inDelay);
  for (int i = 0; i < 51; ++i) Frame(0.02f);
  EXPECT_TRUE(go->activeSelf());
}

}  // namespace
}  // namespace uitest
