#include "platform/engine/ui/UIWidgets.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ui/PhysicsRaycaster.h"
#include "platform/engine/ui/RectTransformUtility.h"
#include "platform/engine/ui/UIFields.h"
#include "platform/engine/ui/WidgetFields.h"

namespace engine {

// ---- Canvas ----

namespace {
std::vector<Canvas*>& enabledCanvases() {
  static std::vector<Canvas*> v;
  return v;
}

float PositiveOr1(float v) { return v > 0.0f && std::isfinite(v) ? v : 1.0f; }

// The root canvas's rectangle covers the screen at the canvas's scale.
void TakeScreen(Canvas* c) {
  auto* rt = dynamic_cast<RectTransform*>(c->transform());
  if (!rt) return;
  const float s = PositiveOr1(c->scaleFactor);
  const float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
  rt->anchorMin = rt->anchorMax = glm::vec2(0.0f);
  rt->pivot = glm::vec2(0.5f);
  rt->sizeDelta = {w / s, h / s};
  rt->anchoredPosition = {w / 2.0f, h / 2.0f};
  rt->set_localPosition({w / 2.0f, h / 2.0f, 0.0f});
  rt->set_localRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  rt->set_localScale(glm::vec3(s));
}
}  // namespace

Canvas* Canvas::rootCanvas() const {
  Canvas* root = const_cast<Canvas*>(this);
  for (GameObject* go = gameObject() ? gameObject()->parent() : nullptr; go; go = go->parent())
    if (Canvas* c = go->GetComponent<Canvas>()) root = c;
  return root;
}

bool Canvas::isRootCanvas() const { return rootCanvas() == this; }

int Canvas::effectiveSortingOrder() const {
  if (overrideSorting || !gameObject()) return sortingOrder;
  for (GameObject* go = gameObject()->parent(); go; go = go->parent())
    if (Canvas* c = go->GetComponent<Canvas>()) return c->effectiveSortingOrder();
  return sortingOrder;
}

void Canvas::OnEnable() {
  auto& list = enabledCanvases();
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
  if (isRootCanvas() && renderMode != RenderMode::WorldSpace) TakeScreen(this);
}

void Canvas::OnDisable() {
  auto& list = enabledCanvases();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void CanvasScaler::Handle() {
  Canvas* c = GetComponent<Canvas>();
  if (!c || !isActiveAndEnabled() || !c->isRootCanvas() || c->renderMode == RenderMode::WorldSpace) return;
  float factor = 1.0f;
  float ppu = referencePixelsPerUnit;
  const float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
  switch (uiScaleMode) {
    case ScaleMode::ConstantPixelSize:
      factor = scaleFactor;
      break;
    case ScaleMode::ScaleWithScreenSize: {
      if (!(referenceResolution.x > 0.0f) || !(referenceResolution.y > 0.0f) || !(w > 0.0f) || !(h > 0.0f)) break;
      const float sx = w / referenceResolution.x, sy = h / referenceResolution.y;
      switch (screenMatchMode) {
        case ScreenMatchMode::MatchWidthOrHeight: {
          const float t = Mathf::Clamp01(matchWidthOrHeight);
          factor = std::pow(2.0f, Mathf::LerpUnclamped(std::log2(sx), std::log2(sy), t));
          break;
        }
        case ScreenMatchMode::Expand:
          factor = std::min(sx, sy);
          break;
        case ScreenMatchMode::Shrink:
          factor = std::max(sx, sy);
          break;
      }
      break;
    }
    case ScaleMode::ConstantPhysicalSize: {
      const float dpi = Screen::dpi > 0.0f ? Screen::dpi : fallbackScreenDPI;
      factor = dpi / 72.0f;
      ppu = referencePixelsPerUnit * 72.0f / PositiveOr1(defaultSpriteDPI);
      break;
    }
  }
  c->scaleFactor = factor;
  c->referencePixelsPerUnit = ppu;
}

namespace detail {

void UpdateRootCanvases() {
  std::vector<Canvas*> canvases = enabledCanvases();
  auto live = [](Canvas* c) {
    auto& list = enabledCanvases();
    return std::find(list.begin(), list.end(), c) != list.end();
  };
  for (Canvas* c : canvases)
    if (live(c))
      for (CanvasScaler* s : c->gameObject()->GetComponents<CanvasScaler>()) s->Handle();
  for (Canvas* c : canvases)
    if (live(c) && c->isRootCanvas() && c->renderMode != RenderMode::WorldSpace) TakeScreen(c);
}

void ResetCanvases() { enabledCanvases().clear(); }

}  // namespace detail

// ---- images ----

namespace {

// One quad over `r` with texture coordinates `uv` (x, y the minimum corner).
void Quad(VertexHelper& vh, Rect r, Rect uv, Color32 c) {
  vh.Clear();
  vh.AddVert({r.xMin(), r.yMin(), 0.0f}, c, {uv.xMin(), uv.yMin()});
  vh.AddVert({r.xMin(), r.yMax(), 0.0f}, c, {uv.xMin(), uv.yMax()});
  vh.AddVert({r.xMax(), r.yMax(), 0.0f}, c, {uv.xMax(), uv.yMax()});
  vh.AddVert({r.xMax(), r.yMin(), 0.0f}, c, {uv.xMax(), uv.yMin()});
  vh.AddTriangle(0, 1, 2);
  vh.AddTriangle(2, 3, 0);
}

}  // namespace

Texture* Image::mainTexture() const {
  Sprite* s = overrideSprite ? overrideSprite.get() : sprite.get();
  if (s && s->texture) return s->texture.get();
  return Graphic::mainTexture();
}

void Image::OnPopulateMesh(VertexHelper& vh) {
  Sprite* s = overrideSprite ? overrideSprite.get() : sprite.get();
  Rect r = GetPixelAdjustedRect();
  Rect uv{0.0f, 0.0f, 1.0f, 1.0f};
  if (s && s->texture && s->texture->width() > 0 && s->texture->height() > 0) {
    const float tw = static_cast<float>(s->texture->width()), th = static_cast<float>(s->texture->height());
    uv = {s->rect.x / tw, s->rect.y / th, s->rect.width / tw, s->rect.height / th};
  }
  if (preserveAspect && s && s->rect.width > 0.0f && s->rect.height > 0.0f && r.width > 0.0f && r.height > 0.0f) {
    const float spriteRatio = s->rect.width / s->rect.height, rectRatio = r.width / r.height;
    RectTransform* rt = rectTransform();
    glm::vec2 pivot = rt ? rt->pivot : glm::vec2(0.5f);
    if (spriteRatio > rectRatio) {
      const float h = r.width / spriteRatio;
      r.y += (r.height - h) * pivot.y;
      r.height = h;
    } else {
      const float w = r.height * spriteRatio;
      r.x += (r.width - w) * pivot.x;
      r.width = w;
    }
  }
  Quad(vh, r, uv, color());
}

void Image::SetNativeSize() {
  Sprite* s = overrideSprite ? overrideSprite.get() : sprite.get();
  RectTransform* rt = rectTransform();
  if (!s || !rt) return;
  rt->sizeDelta = {s->rect.width, s->rect.height};
  SetAllDirty();
}

Texture* RawImage::mainTexture() const { return texture ? texture.get() : Graphic::mainTexture(); }

void RawImage::OnPopulateMesh(VertexHelper& vh) { Quad(vh, GetPixelAdjustedRect(), uvRect, color()); }

void RawImage::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!texture || !rt) return;
  rt->sizeDelta = {static_cast<float>(texture->width()) * uvRect.width,
                   static_cast<float>(texture->height()) * uvRect.height};
  SetAllDirty();
}

// ---- Selectable ----

bool Selectable::IsInteractable() const {
  if (!interactable_) return false;
  for (GameObject* go = gameObject(); go; go = go->parent()) {
    bool stop = false;
    for (CanvasGroup* g : go->GetComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      if (!g->interactable) return false;
      if (g->ignoreParentGroups) stop = true;
    }
    if (stop) break;
  }
  return true;
}

void Selectable::Select() {
  EventSystem* es = EventSystem::current();
  if (!es || es->alreadySelecting()) return;
  es->SetSelectedGameObject(gameObject());
}

void Selectable::OnPointerDown(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left) return;
  if (IsInteractable())
    if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(gameObject(), &e);
  pointerDown_ = true;
}

void Selectable::OnPointerUp(PointerEventData& e) {
  if (e.button == PointerEventData::InputButton::Left) pointerDown_ = false;
}

// ---- Button ----

bool Button::Press() {
  if (!IsActive() || !IsInteractable()) return false;
  onClick.Invoke();
  return true;
}

void Button::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left) return;
  Press();
}

// ---- Toggle ----

void Toggle::set_isOn(bool on) {
  if (on == isOn_) return;
  isOn_ = on;
  onValueChanged.Invoke(on);
}

void Toggle::Flip() {
  if (!IsActive() || !IsInteractable()) return;
  set_isOn(!isOn_);
}

void Toggle::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left) return;
  Flip();
}

void Toggle::OnSubmit(BaseEventData&) { Flip(); }

// ---- Slider ----

void Slider::Set(float v, bool notify) {
  float nv = Mathf::Clamp(v, minValue_, maxValue_);
  if (wholeNumbers_) nv = Mathf::Round(nv);
  if (nv == value_) return;
  value_ = nv;
  if (notify) onValueChanged.Invoke(nv);
}

void Slider::set_minValue(float v) {
  if (v == minValue_) return;
  minValue_ = v;
  Set(value_, true);
}

void Slider::set_maxValue(float v) {
  if (v == maxValue_) return;
  maxValue_ = v;
  Set(value_, true);
}

void Slider::set_wholeNumbers(bool on) {
  if (on == wholeNumbers_) return;
  wholeNumbers_ = on;
  Set(value_, true);
}

float Slider::normalizedValue() const {
  if (Mathf::Approximately(minValue_, maxValue_)) return 0.0f;
  return Mathf::InverseLerp(minValue_, maxValue_, value_);
}

void Slider::set_normalizedValue(float t) { set_value(Mathf::Lerp(minValue_, maxValue_, t)); }

namespace {
// The rectangle that the pointer's place is read in: the handle's parent, else the fill's.
RectTransform* ClickRect(const Ref<RectTransform>& handle, const Ref<RectTransform>& fill) {
  for (const Ref<RectTransform>* r : {&handle, &fill})
    if (RectTransform* rt = r->get())
      if (auto* parent = dynamic_cast<RectTransform*>(rt->parent())) return parent;
  return nullptr;
}

Camera* PressCamera(const PointerEventData& e) {
  BaseRaycaster* m = e.pointerPressRaycast.module.get();
  return m ? m->eventCamera() : nullptr;
}
}  // namespace

bool Slider::MayDrag(const PointerEventData& e) const {
  return IsActive() && IsInteractable() && e.button == PointerEventData::InputButton::Left;
}

void Slider::UpdateDrag(const PointerEventData& e) {
  RectTransform* clickRect = ClickRect(handleRect, fillRect);
  if (!clickRect) return;
  const int axis = direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
  const Rect r = clickRect->rect();
  const float size = axis == 0 ? r.width : r.height;
  if (!(size > 0.0f)) return;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(clickRect, e.position, PressCamera(e), local)) return;
  const float along = axis == 0 ? local.x - r.x - offset_.x : local.y - r.y - offset_.y;
  const float t = Mathf::Clamp01(along / size);
  const bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  set_normalizedValue(reverse ? 1.0f - t : t);
}

void Slider::OnPointerDown(PointerEventData& e) {
  if (!MayDrag(e)) return;
  Selectable::OnPointerDown(e);
  offset_ = Vector2::zero;
  RectTransform* handle = handleRect.get();
  Vector2 local;
  if (handle && ClickRect(handleRect, fillRect) &&
      RectTransformUtility::RectangleContainsScreenPoint(handle, e.position, PressCamera(e)) &&
      RectTransformUtility::ScreenPointToLocalPointInRectangle(handle, e.position, PressCamera(e), local)) {
    offset_ = local;
    return;
  }
  UpdateDrag(e);
}

void Slider::OnDrag(PointerEventData& e) {
  if (!MayDrag(e)) return;
  UpdateDrag(e);
}

// ---- ScrollRect ----

void ScrollRect::set_normalizedPosition(Vector2 p) {
  if (movementType == MovementType::Clamped) p = {Mathf::Clamp01(p.x), Mathf::Clamp01(p.y)};
  if (!horizontal) p.x = position_.x;
  if (!vertical) p.y = position_.y;
  if (p.x == position_.x && p.y == position_.y) return;
  position_ = p;
  onValueChanged.Invoke(p);
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left || !IsActive()) return;
  dragging_ = true;
  velocity = Vector2{};
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!dragging_ || !IsActive()) return;
  // Moves by the drag over the content's size (the viewport's when there is no content).
  RectTransform* area = content ? content.get() : viewport.get();
  if (!area) return;
  glm::vec2 size = area->rectSize();
  Vector2 p = position_;
  if (size.x > 0.0f) p.x -= e.delta.x / size.x;
  if (size.y > 0.0f) p.y -= e.delta.y / size.y;
  set_normalizedPosition(p);
}

// ---- Dropdown ----

void Dropdown::Set(int v, bool notify) {
  if (options.empty()) return;
  int nv = Mathf::Clamp(v, 0, static_cast<int>(options.size()) - 1);
  if (nv == value_) return;
  value_ = nv;
  RefreshShownValue();
  if (notify) onValueChanged.Invoke(nv);
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (auto& t : texts) options.push_back({t, nullptr});
  RefreshShownValue();
}

void Dropdown::ClearOptions() {
  options.clear();
  value_ = 0;
  RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
  if (!captionText) return;
  if (value_ >= 0 && static_cast<size_t>(value_) < options.size())
    captionText->set_text(options[static_cast<size_t>(value_)].text);
  else
    captionText->set_text("");
}

void Dropdown::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left || !IsActive() || !IsInteractable()) return;
  expanded_ = !expanded_;
}

// ---- registry ----

namespace {
template <class T>
void SelectableFields(ComponentRegistry::Builder<T>& b) {
  b.Field("interactable",
          [](T& s, const nlohmann::json& v) { s.set_interactable(ComponentRegistry::Convert<bool>(v, "interactable")); });
}
}  // namespace

void RegisterUIComponents() {
  using R = ComponentRegistry;
  R::Register<Canvas>("Canvas")
      .Field("renderMode", [](Canvas& c, const nlohmann::json& v) { c.renderMode = fields::EnumValue<RenderMode>(v, "renderMode"); })
      .Field("sortingOrder", &Canvas::sortingOrder)
      .Field("sortingLayerName", &Canvas::sortingLayerName)
      .Field("overrideSorting", &Canvas::overrideSorting)
      .Field("pixelPerfect", &Canvas::pixelPerfect)
      .Field("planeDistance", &Canvas::planeDistance)
      .Field("scaleFactor", &Canvas::scaleFactor);
  R::Register<CanvasScaler>("CanvasScaler")
      .Field("uiScaleMode",
             [](CanvasScaler& c, const nlohmann::json& v) {
               c.uiScaleMode = fields::EnumValue<CanvasScaler::ScaleMode>(v, "uiScaleMode");
             })
      .Field("referenceResolution",
             [](CanvasScaler& c, const nlohmann::json& v) {
               c.referenceResolution = fields::Vector2Value(v, "referenceResolution");
             })
      .Field("screenMatchMode",
             [](CanvasScaler& c, const nlohmann::json& v) {
               c.screenMatchMode = fields::EnumValue<CanvasScaler::ScreenMatchMode>(v, "screenMatchMode");
             })
      .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
      .Field("scaleFactor", &CanvasScaler::scaleFactor)
      .Field("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit);
  R::Register<GraphicRaycaster>("GraphicRaycaster").Field("ignoreReversedGraphics", &GraphicRaycaster::ignoreReversedGraphics);
  R::Register<PhysicsRaycaster>("PhysicsRaycaster").Field("eventMask", &PhysicsRaycaster::eventMask);
  R::Register<CanvasGroup>("CanvasGroup")
      .Field("alpha", &CanvasGroup::alpha)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
      .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
  {
    auto b = R::Register<Image>("Image");
    fields::GraphicFields(b);
    b.Field("sprite", &Image::spriteName)
        .Field("type", [](Image& i, const nlohmann::json& v) { i.type = fields::EnumValue<Image::Type>(v, "type"); })
        .Field("fillAmount", [](Image& i, const nlohmann::json& v) { i.set_fillAmount(R::Convert<float>(v, "fillAmount")); })
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("alphaHitTestMinimumThreshold", &Image::alphaHitTestMinimumThreshold);
  }
  {
    auto b = R::Register<RawImage>("RawImage");
    fields::GraphicFields(b);
  }
  {
    auto b = R::Register<Text>("Text");
    fields::TextFields(b);
  }
  R::Register<CanvasRenderer>("CanvasRenderer");
  R::Register<LayoutElement>("LayoutElement")
      .Field("ignoreLayout", [](LayoutElement& e, const nlohmann::json& v) { e.set_ignoreLayout(R::Convert<bool>(v, "ignoreLayout")); })
      .Field("minWidth", [](LayoutElement& e, const nlohmann::json& v) { e.set_minWidth(R::Convert<float>(v, "minWidth")); })
      .Field("minHeight", [](LayoutElement& e, const nlohmann::json& v) { e.set_minHeight(R::Convert<float>(v, "minHeight")); })
      .Field("preferredWidth",
             [](LayoutElement& e, const nlohmann::json& v) { e.set_preferredWidth(R::Convert<float>(v, "preferredWidth")); })
      .Field("preferredHeight",
             [](LayoutElement& e, const nlohmann::json& v) { e.set_preferredHeight(R::Convert<float>(v, "preferredHeight")); })
      .Field("flexibleWidth",
             [](LayoutElement& e, const nlohmann::json& v) { e.set_flexibleWidth(R::Convert<float>(v, "flexibleWidth")); })
      .Field("flexibleHeight",
             [](LayoutElement& e, const nlohmann::json& v) { e.set_flexibleHeight(R::Convert<float>(v, "flexibleHeight")); })
      .Field("layoutPriority",
             [](LayoutElement& e, const nlohmann::json& v) { e.set_layoutPriority(R::Convert<int>(v, "layoutPriority")); });
  {
    auto b = R::Register<Shadow>("Shadow");
    fields::ShadowFields(b);
  }
  {
    auto b = R::Register<Outline>("Outline");
    fields::ShadowFields(b);
  }
  {
    auto b = R::Register<Selectable>("Selectable");
    SelectableFields(b);
  }
  {
    auto b = R::Register<Button>("Button");
    SelectableFields(b);
  }
  {
    auto b = R::Register<Toggle>("Toggle");
    SelectableFields(b);
    b.Field("isOn", [](Toggle& t, const nlohmann::json& v) { t.SetIsOnWithoutNotify(R::Convert<bool>(v, "isOn")); });
  }
  {
    auto b = R::Register<Slider>("Slider");
    SelectableFields(b);
    // Bounds first in a file are not guaranteed; each setter clamps with the bounds known so far.
    b.Field("minValue", [](Slider& s, const nlohmann::json& v) { s.set_minValue(R::Convert<float>(v, "minValue")); })
        .Field("maxValue", [](Slider& s, const nlohmann::json& v) { s.set_maxValue(R::Convert<float>(v, "maxValue")); })
        .Field("wholeNumbers", [](Slider& s, const nlohmann::json& v) { s.set_wholeNumbers(R::Convert<bool>(v, "wholeNumbers")); })
        .Field("value", [](Slider& s, const nlohmann::json& v) { s.SetValueWithoutNotify(R::Convert<float>(v, "value")); });
  }
  R::Register<ScrollRect>("ScrollRect")
      .Field("horizontal", &ScrollRect::horizontal)
      .Field("vertical", &ScrollRect::vertical)
      .Field("movementType",
             [](ScrollRect& s, const nlohmann::json& v) {
               s.movementType = fields::EnumValue<ScrollRect::MovementType>(v, "movementType");
             })
      .Field("elasticity", &ScrollRect::elasticity)
      .Field("inertia", &ScrollRect::inertia)
      .Field("scrollSensitivity", &ScrollRect::scrollSensitivity);
  {
    auto b = R::Register<Dropdown>("Dropdown");
    SelectableFields(b);
    b.Field("options", [](Dropdown& d, const nlohmann::json& v) {
      d.options.clear();
      d.AddOptions(R::Convert<std::vector<std::string>>(v, "options"));
    });
    b.Field("value", [](Dropdown& d, const nlohmann::json& v) { d.SetValueWithoutNotify(R::Convert<int>(v, "value")); });
  }
  R::Register<EventSystem>("EventSystem")
      .Field("sendNavigationEvents", &EventSystem::sendNavigationEvents)
      .Field("pixelDragThreshold", &EventSystem::pixelDragThreshold);
  R::Register<StandaloneInputModule>("StandaloneInputModule")
      .Field("horizontalAxis", &StandaloneInputModule::horizontalAxis)
      .Field("verticalAxis", &StandaloneInputModule::verticalAxis)
      .Field("submitButton", &StandaloneInputModule::submitButton)
      .Field("cancelButton", &StandaloneInputModule::cancelButton)
      .Field("inputActionsPerSecond", &StandaloneInputModule::inputActionsPerSecond)
      .Field("repeatDelay", &StandaloneInputModule::repeatDelay)
      .Field("forceModuleActive", &StandaloneInputModule::forceModuleActive);
  R::Register<EventTrigger>("EventTrigger");
}

namespace {
[[maybe_unused]] const bool g_registered = (RegisterUIComponents(), true);
}

}  // namespace engine
