#pragma once
// The layout roles: elements that report sizes, controllers that set rectangles, the
// layout element component, the rebuilder that runs a layout root in the canvas update,
// and LayoutUtility to read an object's sizes.
//
// Marking a rectangle's layout dirty queues its layout root (the topmost parent chain of
// layout groups, or the rectangle itself when it has a controller); a rectangle with no
// controller and no group above it queues nothing. The root's Layout stage computes the
// horizontal inputs (children first), sets the horizontal sizes (parents first), then
// does the same vertically.

#include <functional>

#include "platform/engine/ui/CanvasUpdateRegistry.h"
#include "platform/engine/ui/UIEventSystem.h"

namespace engine {

class RectTransform;

class ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;
  virtual void CalculateLayoutInputHorizontal() = 0;
  virtual void CalculateLayoutInputVertical() = 0;
  virtual float minWidth() = 0;
  virtual float preferredWidth() = 0;
  virtual float flexibleWidth() = 0;
  virtual float minHeight() = 0;
  virtual float preferredHeight() = 0;
  virtual float flexibleHeight() = 0;
  virtual int layoutPriority() = 0;
};

class ILayoutController {
 public:
  virtual ~ILayoutController() = default;
  virtual void SetLayoutHorizontal() = 0;
  virtual void SetLayoutVertical() = 0;
};
// A controller of its children (their rectangles are its to set).
class ILayoutGroup : public ILayoutController {};
// A controller of its own rectangle.
class ILayoutSelfController : public ILayoutController {};

class ILayoutIgnorer {
 public:
  virtual ~ILayoutIgnorer() = default;
  virtual bool ignoreLayout() const = 0;
};

// Sizes set by hand; -1 leaves a size to the object's other elements.
class LayoutElement : public UIBehaviour, public ILayoutElement, public ILayoutIgnorer {
  Z5_COMPONENT(LayoutElement, UIBehaviour)
 public:
  bool ignoreLayout() const override { return ignoreLayout_; }
  void set_ignoreLayout(bool on);

  void CalculateLayoutInputHorizontal() override {}
  void CalculateLayoutInputVertical() override {}
  float minWidth() override { return minWidth_; }
  float preferredWidth() override { return preferredWidth_; }
  float flexibleWidth() override { return flexibleWidth_; }
  float minHeight() override { return minHeight_; }
  float preferredHeight() override { return preferredHeight_; }
  float flexibleHeight() override { return flexibleHeight_; }
  int layoutPriority() override { return layoutPriority_; }
  void set_minWidth(float v) { SetValue(minWidth_, v); }
  void set_preferredWidth(float v) { SetValue(preferredWidth_, v); }
  void set_flexibleWidth(float v) { SetValue(flexibleWidth_, v); }
  void set_minHeight(float v) { SetValue(minHeight_, v); }
  void set_preferredHeight(float v) { SetValue(preferredHeight_, v); }
  void set_flexibleHeight(float v) { SetValue(flexibleHeight_, v); }
  void set_layoutPriority(int v);

  void OnEnable() override;
  void OnDisable() override;

 private:
  void SetValue(float& field, float v);
  void SetDirty();
  bool ignoreLayout_ = false;
  float minWidth_ = -1, minHeight_ = -1, preferredWidth_ = -1, preferredHeight_ = -1;
  float flexibleWidth_ = -1, flexibleHeight_ = -1;
  int layoutPriority_ = 1;
};

namespace LayoutRebuilder {
// Queues the rectangle's layout root for the next canvas update (see above).
void MarkLayoutForRebuild(RectTransform* rect);
// Runs the layout of the rectangle's subtree now.
void ForceRebuildLayoutImmediate(RectTransform* rect);
void Reset();
}  // namespace LayoutRebuilder

namespace LayoutUtility {
// The value of the element with the highest priority among the active, not ignoring
// layout elements of the rectangle's object (the largest among equal priorities);
// `defaultValue` when none gives one of 0 or more.
float GetLayoutProperty(RectTransform* rect, const std::function<float(ILayoutElement&)>& property, float defaultValue);
float GetMinWidth(RectTransform* rect);
float GetPreferredWidth(RectTransform* rect);  // at least the minimum width
float GetFlexibleWidth(RectTransform* rect);
float GetMinHeight(RectTransform* rect);
float GetPreferredHeight(RectTransform* rect);
float GetFlexibleHeight(RectTransform* rect);
}  // namespace LayoutUtility

}  // namespace engine
