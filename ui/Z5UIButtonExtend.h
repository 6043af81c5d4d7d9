#pragma once
// Button gestures for scripts: put on a UI element, it works with the engine button of
// its object (adding one when there is none) and turns the event system's pointer events
// into eight tagged gestures (touch begin, end, enter, exit, click, double click, long
// touch, tap while disabled), each calling the listeners of its gesture table.
//
// A gesture table is made when its property is first read; a gesture without a table
// fires nothing. Clicks are debounced on real time (clickSpan) unless double-click mode
// is on, where the second click of a pair (click count 2) also fires the double click.
// A press schedules the long-touch check (a delayed call by name) when the long-touch
// table exists; the check looks at the press state when it runs, and ends with the
// component.

#include <memory>
#include <optional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/ui/UIEventSystem.h"
#include "platform/engine/ui/UIWidgets.h"
#include "ui/Z5UIEvent.h"

namespace ui {

class Z5UIButtonExtend : public engine::MonoBehaviour,
                         public engine::IPointerClickHandler,
                         public engine::IPointerEnterHandler,
                         public engine::IPointerExitHandler,
                         public engine::IPointerDownHandler,
                         public engine::IPointerUpHandler {
  Z5_COMPONENT(Z5UIButtonExtend, engine::MonoBehaviour)
 public:
  using EventPtr = std::shared_ptr<Z5UIEvent>;

  static constexpr int DOUBLE_CLICK = 2;
  static constexpr const char* ON_CLICK = "ON_CLICK";
  static constexpr const char* ON_DOUBLE_CLICK = "ON_DOUBLE_CLICK";
  static constexpr const char* ON_TOUCH_BEGIN = "ON_TOUCH_BEGIN";
  static constexpr const char* ON_TOUCH_END = "ON_TOUCH_END";
  static constexpr const char* ON_TOUCH_ENTER = "ON_TOUCH_ENTER";
  static constexpr const char* ON_TOUCH_EXIT = "ON_TOUCH_EXIT";
  static constexpr const char* ON_LONG_TOUCH = "ON_LONG_TOUCH";
  static constexpr const char* ON_DISABLED_INTERACTION = "ON_DISABLED_INTERACTION";
  // The error raised when no engine button can be found or added.
  static constexpr const char* kNoButton = "can not get UI.Button component";

  // Delay from press to the long-touch check, and the bound of a quick press; one value
  // for every button (0.25 s at start).
  static float long_touch_intervel;
  static void SetLongTouchIntervel(float seconds) { long_touch_intervel = seconds; }
  static float GetLongTouchIntervel() { return long_touch_intervel; }
  static void ResetStatics() { long_touch_intervel = 0.25f; }
  // Registers the delayed-call method (start-up).
  static void RegisterMethods();

  // The cached button; else the object's; else a new one added (cached). Throws
  // lua::Error kNoButton when none can be had.
  engine::Button* button();
  bool interactable();
  void set_interactable(bool on);
  engine::Selectable::Transition transition();
  void set_transition(engine::Selectable::Transition t);
  void Select();

  // Stores both; when active and the object has an image, the image's alpha hit-test
  // threshold becomes `threshold` (turning it off leaves the image as it is).
  void SetAlphaTest(bool active, float threshold);
  bool IsAlphaTest() const { return isAlphaTest; }
  float AlphaThreshold() const { return alphaThreshold; }
  bool IsTouchDown() const { return isTouchDown; }
  bool IsTouchExit() const { return isTouchExit; }

  // The gesture tables: read makes a missing one; set replaces it (null stops it).
  EventPtr onClick() { return Table(m_onClick); }
  EventPtr onDoubleClick() { return Table(m_onDoubleClick); }
  EventPtr onTouchBegin() { return Table(m_onTouchBegin); }
  EventPtr onTouchEnd() { return Table(m_onTouchEnd); }
  EventPtr onTouchEnter() { return Table(m_onTouchEnter); }
  EventPtr onTouchExit() { return Table(m_onTouchExit); }
  EventPtr onLongTouch() { return Table(m_onLongTouch); }
  EventPtr onDisabled() { return Table(m_onDisabled); }
  void set_onClick(EventPtr e) { m_onClick = std::move(e); }
  void set_onDoubleClick(EventPtr e) { m_onDoubleClick = std::move(e); }
  void set_onTouchBegin(EventPtr e) { m_onTouchBegin = std::move(e); }
  void set_onTouchEnd(EventPtr e) { m_onTouchEnd = std::move(e); }
  void set_onTouchEnter(EventPtr e) { m_onTouchEnter = std::move(e); }
  void set_onTouchExit(EventPtr e) { m_onTouchExit = std::move(e); }
  void set_onLongTouch(EventPtr e) { m_onLongTouch = std::move(e); }
  void set_onDisabled(EventPtr e) { m_onDisabled = std::move(e); }

  void SetDragJudgement(float pixels) { dragJudgement = pixels; }
  // Moved more than dragJudgement pixels between the last press and release.
  bool IsMoving() const;
  // The last press lasted less than long_touch_intervel.
  bool IsQuick() const;
  // This object is among the objects the event data lists as hovered.
  bool IsHitButton(const engine::PointerEventData* eventData) const;
  // A click without debounce or double click: the disabled check, then ON_CLICK.
  void ForceClick(engine::PointerEventData* eventData);

  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  void OnPointerEnter(engine::PointerEventData& eventData) override;
  void OnPointerExit(engine::PointerEventData& eventData) override;
  void OnPointerClick(engine::PointerEventData& eventData) override;

  // The long-touch check, reached by the delayed call "tryDispatchLongTouch".
  void tryDispatchLongTouch();

  void OnDestroy() override;

  // Fields, in the order the component declares them.
  bool isAlphaTest = false;
  float alphaThreshold = 0.0f;
  bool isTouchDown = false;
  bool isTouchExit = false;
  engine::EventDataHandle<engine::PointerEventData> press_down_data;
  bool isScale = false;
  bool enableDoubleClick = false;
  float clickSpan = 0.25f;
  float last_click_time = -1.0f;
  EventPtr m_onDoubleClick, m_onClick, m_onTouchBegin, m_onTouchEnd, m_onTouchExit, m_onTouchEnter, m_onLongTouch,
      m_onDisabled;
  engine::Vector2 downPosition;
  engine::Vector2 upPosition;
  float dragJudgement = 8.0f;
  float downTime = 0.0f;
  float upTime = 0.0f;
  engine::Ref<engine::Button> attached_button;

 private:
  static EventPtr Table(EventPtr& field) {
    if (!field) field = std::make_shared<Z5UIEvent>();
    return field;
  }
  // Fires the gesture when its table exists; the field is copied first (a listener may
  // replace it).
  void Fire(const EventPtr& table, engine::PointerEventData* eventData, const char* tag);
  // The disabled check: false (after ON_DISABLED_INTERACTION) when not interactable.
  bool checkDisabled(engine::PointerEventData* eventData);
};

}  // namespace ui
