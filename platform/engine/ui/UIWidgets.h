#pragma once
// UI widgets: Canvas, CanvasScaler, GraphicRaycaster, CanvasGroup, the images (the
// graphics and the text label have their own headers) and the selectables (Button,
// Toggle, Slider, ScrollRect, Dropdown). Widgets live on objects with a RectTransform;
// each owns its events, which read destroyed once the widget is destroyed.

#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Texture.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Layout.h"
#include "platform/engine/ui/MeshEffects.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UIEventSystem.h"
#include "platform/engine/ui/UIEvents.h"

namespace engine {

class Camera;

// Registers every UI component type with the component registry (also done when the
// engine library starts; calling again is harmless).
void RegisterUIComponents();

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public UIBehaviour {
  Z5_COMPONENT(Canvas, UIBehaviour)
 public:
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;
  std::string sortingLayerName = "Default";
  bool overrideSorting = false;
  bool pixelPerfect = false;
  float planeDistance = 100.0f;
  float scaleFactor = 1.0f;
  float referencePixelsPerUnit = 100.0f;
  // The camera of a camera or world-space canvas (raycasts; a world-space canvas without
  // one uses the main camera, a camera canvas without one counts as an overlay).
  Ref<Camera> worldCamera;

  bool isRootCanvas() const;
  // The sorting order that applies: this canvas's when it is a root or overrides
  // sorting, else its parent canvas's.
  int effectiveSortingOrder() const;
  // The outermost canvas among this object and its parents.
  Canvas* rootCanvas() const;

  // Once per frame (and when enabled), an enabled root canvas that is not in world
  // space takes the screen: its rectangle is the screen's size over the scale factor,
  // centred on the screen, scaled by the scale factor.
  void OnEnable() override;
  void OnDisable() override;
};

class CanvasScaler : public UIBehaviour {
  Z5_COMPONENT(CanvasScaler, UIBehaviour)
 public:
  enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };
  enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

  ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
  Vector2 referenceResolution{800.0f, 600.0f};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0.0f;
  float scaleFactor = 1.0f;
  float referencePixelsPerUnit = 100.0f;
  float fallbackScreenDPI = 96.0f;
  float defaultSpriteDPI = 96.0f;

  // Sets the canvas's scale factor (when the canvas is a root not in world space):
  // ConstantPixelSize gives scaleFactor; ScaleWithScreenSize matches the screen to the
  // reference resolution by width (0) or height (1), on a log scale between them, or
  // expands or shrinks; ConstantPhysicalSize gives the screen's dpi over 72 (points).
  // Runs when enabled and in every canvas update.
  void Handle();
  void OnEnable() override { Handle(); }
};

// Raycasts the graphics of its canvas: enabled graphics that are raycast targets, whose
// rectangle holds the point, and that every raycast filter on them and above them lets
// through (up to a canvas that overrides sorting; canvas groups up to one that ignores
// its parents), front first (later drawn first). Reversed graphics (facing away from the
// camera) are skipped unless asked. Blocking objects are not supported (no 2D or 3D
// physics blocks UI raycasts).
class GraphicRaycaster : public BaseRaycaster {
  Z5_COMPONENT(GraphicRaycaster, BaseRaycaster)
 public:
  enum class BlockingObjects { None = 0, TwoD = 1, ThreeD = 2, All = 3 };
  bool ignoreReversedGraphics = true;
  BlockingObjects blockingObjects = BlockingObjects::None;

  void Raycast(PointerEventData& eventData, std::vector<RaycastResult>& results) override;
  // Null for overlay canvases (and camera canvases without a camera).
  Camera* eventCamera() const override;
  // Overlay canvases: their sorting order (higher in front); others: none.
  int sortOrderPriority() const override;
  BaseRaycaster* rootRaycaster() const override;
};

class CanvasGroup : public Behaviour, public ICanvasRaycastFilter {
  Z5_COMPONENT(CanvasGroup, Behaviour)
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  bool IsRaycastLocationValid(Vector2, Camera*) override { return blocksRaycasts; }
};

class Image : public MaskableGraphic, public ICanvasRaycastFilter {
  Z5_COMPONENT(Image, MaskableGraphic)
 public:
  enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
  enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

  Ref<Sprite> sprite;
  Ref<Sprite> overrideSprite;
  // The sprite's name when set from data (scene files, sprite managers).
  std::string spriteName;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool preserveAspect = false;
  // Raycasts pass only where the sprite's alpha is at least this (0: everywhere, above
  // 1: nowhere); the alpha is the sprite texture's pixel under the point.
  float alphaHitTestMinimumThreshold = 0.0f;

  bool IsRaycastLocationValid(Vector2 screenPoint, Camera* eventCamera) override;

  float fillAmount() const { return fillAmount_; }
  void set_fillAmount(float v) { fillAmount_ = Mathf::Clamp01(v); }
  // The sprite's pixel size becomes the rectangle's size (no sprite: nothing).
  void SetNativeSize();
  // The sprite's texture, or white.
  Texture* mainTexture() const override;

 protected:
  // One quad over the rectangle with the sprite's texture coordinates (every type is
  // drawn as a simple image), the sprite's aspect kept when asked.
  void OnPopulateMesh(VertexHelper& vh) override;

 private:
  float fillAmount_ = 1.0f;
};

class RawImage : public MaskableGraphic {
  Z5_COMPONENT(RawImage, MaskableGraphic)
 public:
  Ref<Texture> texture;
  Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};
  void SetNativeSize();
  Texture* mainTexture() const override;

 protected:
  // One quad over the rectangle with uvRect's texture coordinates.
  void OnPopulateMesh(VertexHelper& vh) override;
};

// What can be interacted with. Interactable when its own flag is on and every canvas
// group above it (up to one that ignores its parents) allows interaction.
class Selectable : public UIBehaviour,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
  Z5_COMPONENT(Selectable, UIBehaviour)
 public:
  enum class Transition { None = 0, ColorTint = 1, SpriteSwap = 2, Animation = 3 };

  bool interactable() const { return interactable_; }
  void set_interactable(bool on) { interactable_ = on; }
  bool IsInteractable() const;
  Transition transition = Transition::ColorTint;
  Ref<Graphic> targetGraphic;

  bool isPointerInside() const { return pointerInside_; }
  bool isPointerDown() const { return pointerDown_; }
  bool hasSelection() const { return hasSelection_; }

  // Gives this object the current event system's selection (not while it is selecting).
  void Select();

  void OnPointerEnter(PointerEventData& e) override { pointerInside_ = true; }
  void OnPointerExit(PointerEventData& e) override { pointerInside_ = false; }
  // A left press on an interactable selectable also selects it.
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnSelect(BaseEventData& e) override { hasSelection_ = true; }
  void OnDeselect(BaseEventData& e) override { hasSelection_ = false; }

 private:
  bool interactable_ = true;
  bool pointerInside_ = false;
  bool pointerDown_ = false;
  bool hasSelection_ = false;
};

class ButtonClickedEvent : public UIEvent<> {
 public:
  const char* TypeName() const override { return "ButtonClickedEvent"; }
};

class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
  Z5_COMPONENT(Button, Selectable)
 public:
  Button() { Own(onClick); }

  ButtonClickedEvent onClick;

  // A press: invokes onClick when the button is active and interactable. False when not.
  bool Press();
  // A left-button click presses the button.
  void OnPointerClick(PointerEventData& e) override;
  // Submitting the selected button presses it.
  void OnSubmit(BaseEventData& e) override { Press(); }
};

class ToggleEvent : public UIEvent<bool> {
 public:
  const char* TypeName() const override { return "ToggleEvent"; }
};

class Toggle : public Selectable, public IPointerClickHandler, public ISubmitHandler {
  Z5_COMPONENT(Toggle, Selectable)
 public:
  Toggle() { Own(onValueChanged); }

  ToggleEvent onValueChanged;
  Ref<Graphic> graphic;

  bool isOn() const { return isOn_; }
  // A change invokes onValueChanged with the new value.
  void set_isOn(bool on);
  void SetIsOnWithoutNotify(bool on) { isOn_ = on; }
  // A left-button click on an active, interactable toggle flips it; so does a submit.
  void OnPointerClick(PointerEventData& e) override;
  void OnSubmit(BaseEventData& e) override;

 private:
  void Flip();
  bool isOn_ = true;
};

class SliderEvent : public UIEvent<float> {
 public:
  const char* TypeName() const override { return "SliderEvent"; }
};

// Pressing and dragging with the left button sets the value from the pointer's place
// along the handle's parent rectangle (else the fill's parent), in the slider's
// direction; a press on the handle keeps the offset from the handle's centre.
class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
  Z5_COMPONENT(Slider, Selectable)
 public:
  enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

  Slider() { Own(onValueChanged); }

  SliderEvent onValueChanged;
  Direction direction = Direction::LeftToRight;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;

  float value() const { return value_; }
  // Clamped to [minValue, maxValue] (below min gives min, else above max gives max),
  // rounded when wholeNumbers; a change invokes onValueChanged.
  void set_value(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  float minValue() const { return minValue_; }
  float maxValue() const { return maxValue_; }
  // Changing a bound or wholeNumbers clamps the value again (with notification).
  void set_minValue(float v);
  void set_maxValue(float v);
  bool wholeNumbers() const { return wholeNumbers_; }
  void set_wholeNumbers(bool on);
  // The value's place between the bounds, in [0, 1]; 0 when the bounds are equal.
  float normalizedValue() const;
  void set_normalizedValue(float t);

  void OnPointerDown(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }

 private:
  void Set(float v, bool notify);
  bool MayDrag(const PointerEventData& e) const;
  void UpdateDrag(const PointerEventData& e);
  Vector2 offset_;
  float value_ = 0.0f;
  float minValue_ = 0.0f;
  float maxValue_ = 1.0f;
  bool wholeNumbers_ = false;
};

class ScrollRectEvent : public UIEvent<Vector2> {
 public:
  const char* TypeName() const override { return "ScrollRectEvent"; }
};

class ScrollRect : public UIBehaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
  Z5_COMPONENT(ScrollRect, UIBehaviour)
 public:
  enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

  ScrollRect() { Own(onValueChanged); }

  ScrollRectEvent onValueChanged;
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;
  float scrollSensitivity = 1.0f;
  Vector2 velocity;

  // (0, 0) bottom-left, (1, 1) top-right. Clamped to [0, 1] when the movement is
  // clamped; a change invokes onValueChanged with the new position.
  Vector2 normalizedPosition() const { return position_; }
  void set_normalizedPosition(Vector2 p);
  float horizontalNormalizedPosition() const { return position_.x; }
  void set_horizontalNormalizedPosition(float x) { set_normalizedPosition({x, position_.y}); }
  float verticalNormalizedPosition() const { return position_.y; }
  void set_verticalNormalizedPosition(float y) { set_normalizedPosition({position_.x, y}); }
  void StopMovement() { velocity = Vector2{}; }

  bool dragging() const { return dragging_; }
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override { dragging_ = false; }

 private:
  Vector2 position_{0.0f, 1.0f};
  bool dragging_ = false;
};

class DropdownEvent : public UIEvent<int> {
 public:
  const char* TypeName() const override { return "DropdownEvent"; }
};

class Dropdown : public Selectable, public IPointerClickHandler {
  Z5_COMPONENT(Dropdown, Selectable)
 public:
  struct OptionData {
    std::string text;
    Ref<Sprite> image;
  };

  Dropdown() { Own(onValueChanged); }

  DropdownEvent onValueChanged;
  std::vector<OptionData> options;
  Ref<Text> captionText;

  int value() const { return value_; }
  // With no options nothing happens; else the value is clamped to the options, the
  // caption shows the option, and a change invokes onValueChanged.
  void set_value(int v) { Set(v, true); }
  void SetValueWithoutNotify(int v) { Set(v, false); }
  void AddOptions(const std::vector<std::string>& texts);
  void ClearOptions();
  // The caption text shows the current option.
  void RefreshShownValue();

  bool expanded() const { return expanded_; }
  void Show() { expanded_ = true; }
  void Hide() { expanded_ = false; }
  void OnPointerClick(PointerEventData& e) override;

 private:
  void Set(int v, bool notify);
  int value_ = 0;
  bool expanded_ = false;
};

namespace detail {
// The canvas update's first step for canvases: scalers, then root canvases take the screen.
void UpdateRootCanvases();
void ResetCanvases();
}  // namespace detail

}  // namespace engine
