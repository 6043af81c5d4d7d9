#include "platform/engine/ui/Layout.h"

#include <map>
#include <memory>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace engine {

namespace {

bool ActiveComponent(const void* c, Component* comp) {
  auto* b = dynamic_cast<Behaviour*>(comp);
  return c && (!b || b->isActiveAndEnabled());
}

template <class I>
std::vector<I*> ActiveOf(RectTransform* rect) {
  std::vector<I*> out;
  if (!rect || !rect->gameObject()) return out;
  for (auto& c : rect->gameObject()->components()) {
    auto* i = dynamic_cast<I*>(c.get());
    if (i && ActiveComponent(i, c.get())) out.push_back(i);
  }
  return out;
}

RectTransform* RectChild(RectTransform* rect, int i) { return dynamic_cast<RectTransform*>(rect->GetChild(i)); }

void CalculateHorizontal(RectTransform* rect, bool horizontal) {
  if (!rect) return;
  if (!ActiveOf<ILayoutGroup>(rect).empty())
    for (int i = 0; i < rect->childCount(); ++i) CalculateHorizontal(RectChild(rect, i), horizontal);
  for (ILayoutElement* e : ActiveOf<ILayoutElement>(rect)) {
    if (horizontal)
      e->CalculateLayoutInputHorizontal();
    else
      e->CalculateLayoutInputVertical();
  }
}

void Control(RectTransform* rect, bool horizontal) {
  if (!rect) return;
  auto controllers = ActiveOf<ILayoutController>(rect);
  if (controllers.empty()) return;
  // Self-controllers first: a group then sees its own final size.
  for (int pass = 0; pass < 2; ++pass)
    for (ILayoutController* c : controllers) {
      bool self = dynamic_cast<ILayoutSelfController*>(c) != nullptr;
      if (self != (pass == 0)) continue;
      if (horizontal)
        c->SetLayoutHorizontal();
      else
        c->SetLayoutVertical();
    }
  for (int i = 0; i < rect->childCount(); ++i) Control(RectChild(rect, i), horizontal);
}

void RunLayout(RectTransform* root) {
  CalculateHorizontal(root, true);
  Control(root, true);
  CalculateHorizontal(root, false);
  Control(root, false);
}

// One queued layout root.
class Rebuilder : public ICanvasElement {
 public:
  explicit Rebuilder(RectTransform* root) : root_(root) {}
  void Rebuild(CanvasUpdate executing) override {
    if (executing == CanvasUpdate::Layout && root_) RunLayout(root_.get());
  }
  void LayoutComplete() override;
  void GraphicUpdateComplete() override {}
  Transform* canvasElementTransform() const override { return root_.get(); }
  bool IsCanvasElementDestroyed() const override { return !root_; }

 private:
  Ref<RectTransform> root_;
};

std::map<const RectTransform*, std::unique_ptr<Rebuilder>>& rebuilders() {
  static std::map<const RectTransform*, std::unique_ptr<Rebuilder>> m;
  return m;
}
// Rebuilders whose pass ended, freed at the next mark or reset (never inside the pass).
std::vector<std::unique_ptr<Rebuilder>>& finished() {
  static std::vector<std::unique_ptr<Rebuilder>> v;
  return v;
}

void Rebuilder::LayoutComplete() {
  auto& m = rebuilders();
  for (auto it = m.begin(); it != m.end(); ++it)
    if (it->second.get() == this) {
      finished().push_back(std::move(it->second));
      m.erase(it);
      return;
    }
}

}  // namespace

// ---- LayoutElement ----

void LayoutElement::set_ignoreLayout(bool on) {
  if (on == ignoreLayout_) return;
  ignoreLayout_ = on;
  SetDirty();
}

void LayoutElement::set_layoutPriority(int v) {
  if (v == layoutPriority_) return;
  layoutPriority_ = v;
  SetDirty();
}

void LayoutElement::SetValue(float& field, float v) {
  if (v == field) return;
  field = v;
  SetDirty();
}

void LayoutElement::SetDirty() {
  if (IsActive()) LayoutRebuilder::MarkLayoutForRebuild(dynamic_cast<RectTransform*>(transform()));
}

void LayoutElement::OnEnable() { SetDirty(); }
void LayoutElement::OnDisable() { LayoutRebuilder::MarkLayoutForRebuild(dynamic_cast<RectTransform*>(transform())); }

// ---- LayoutRebuilder ----

namespace LayoutRebuilder {

void MarkLayoutForRebuild(RectTransform* rect) {
  if (!rect || rect->IsDestroyed() || !rect->gameObject()) return;
  if (!CanvasUpdateRegistry::IsRebuildingLayout()) finished().clear();
  RectTransform* root = rect;
  for (;;) {
    auto* parent = dynamic_cast<RectTransform*>(root->parent());
    if (!parent || ActiveOf<ILayoutGroup>(parent).empty()) break;
    root = parent;
  }
  if (root == rect && ActiveOf<ILayoutController>(root).empty()) return;
  auto& m = rebuilders();
  auto it = m.find(root);
  if (it == m.end()) it = m.emplace(root, std::make_unique<Rebuilder>(root)).first;
  if (!CanvasUpdateRegistry::TryRegisterCanvasElementForLayoutRebuild(it->second.get()) &&
      !CanvasUpdateRegistry::IsQueuedForLayoutRebuild(it->second.get()))
    m.erase(it);
}

void ForceRebuildLayoutImmediate(RectTransform* rect) {
  if (rect && !rect->IsDestroyed()) RunLayout(rect);
}

void Reset() {
  for (auto& [root, r] : rebuilders()) CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(r.get());
  rebuilders().clear();
  finished().clear();
}

}  // namespace LayoutRebuilder

// ---- LayoutUtility ----

namespace LayoutUtility {

float GetLayoutProperty(RectTransform* rect, const std::function<float(ILayoutElement&)>& property, float defaultValue) {
  if (!rect || !rect->gameObject()) return 0.0f;
  float best = defaultValue;
  int bestPriority = -2147483647 - 1;
  for (auto& c : rect->gameObject()->components()) {
    auto* e = dynamic_cast<ILayoutElement*>(c.get());
    if (!e || !ActiveComponent(e, c.get())) continue;
    if (auto* ig = dynamic_cast<ILayoutIgnorer*>(c.get()); ig && ig->ignoreLayout()) continue;
    int priority = e->layoutPriority();
    if (priority < bestPriority) continue;
    float v = property(*e);
    if (v < 0.0f) continue;
    if (priority > bestPriority) {
      best = v;
      bestPriority = priority;
    } else if (v > best) {
      best = v;
    }
  }
  return best;
}

float GetMinWidth(RectTransform* rect) { return GetLayoutProperty(rect, [](ILayoutElement& e) { return e.minWidth(); }, 0.0f); }
float GetPreferredWidth(RectTransform* rect) {
  float min = GetMinWidth(rect);
  float pref = GetLayoutProperty(rect, [](ILayoutElement& e) { return e.preferredWidth(); }, 0.0f);
  return pref > min ? pref : min;
}
float GetFlexibleWidth(RectTransform* rect) {
  return GetLayoutProperty(rect, [](ILayoutElement& e) { return e.flexibleWidth(); }, 0.0f);
}
float GetMinHeight(RectTransform* rect) { return GetLayoutProperty(rect, [](ILayoutElement& e) { return e.minHeight(); }, 0.0f); }
float GetPreferredHeight(RectTransform* rect) {
  float min = GetMinHeight(rect);
  float pref = GetLayoutProperty(rect, [](ILayoutElement& e) { return e.preferredHeight(); }, 0.0f);
  return pref > min ? pref : min;
}
float GetFlexibleHeight(RectTransform* rect) {
  return GetLayoutProperty(rect, [](ILayoutElement& e) { return e.flexibleHeight(); }, 0.0f);
}

}  // namespace LayoutUtility

}  // namespace engine
