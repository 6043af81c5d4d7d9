#pragma once
// The canvas update registry: elements that asked for a layout or graphic rebuild are
// rebuilt once per frame, after LateUpdate and before the render hooks:
//
//   1. root canvases take the screen's size and scale (overlay and camera canvases),
//      and graphics whose rectangle or canvas scale changed mark themselves dirty;
//   2. the layout queue, sorted by hierarchy depth (parents first): Rebuild(Prelayout),
//      Rebuild(Layout), Rebuild(PostLayout) for each element, then LayoutComplete();
//   3. the graphic queue, in the order queued: Rebuild(PreRender), Rebuild(LatePreRender)
//      for each element, then GraphicUpdateComplete().
//
// An element is queued at most once per queue. Asking for a layout rebuild while the
// layout queue runs, or a graphic rebuild while the graphic queue runs, is refused
// (the toolkit's error is logged). An exception from an element is logged and the pass
// goes on.

#include <vector>

namespace engine {

class Transform;

enum class CanvasUpdate { Prelayout = 0, Layout = 1, PostLayout = 2, PreRender = 3, LatePreRender = 4, MaxUpdateValue = 5 };

class ICanvasElement {
 public:
  virtual ~ICanvasElement() = default;
  virtual void Rebuild(CanvasUpdate executing) = 0;
  virtual void LayoutComplete() = 0;
  virtual void GraphicUpdateComplete() = 0;
  // The transform whose depth orders the layout queue (null counts as depth 0).
  virtual Transform* canvasElementTransform() const = 0;
  // A destroyed element is dropped from the queues without a call.
  virtual bool IsCanvasElementDestroyed() const = 0;
};

namespace CanvasUpdateRegistry {
// False when refused (already queued counts as success).
bool RegisterCanvasElementForLayoutRebuild(ICanvasElement* element);
bool TryRegisterCanvasElementForLayoutRebuild(ICanvasElement* element);
bool RegisterCanvasElementForGraphicRebuild(ICanvasElement* element);
bool TryRegisterCanvasElementForGraphicRebuild(ICanvasElement* element);
// Removes the element from both queues (also during a pass: it is then skipped).
void UnRegisterCanvasElementForRebuild(ICanvasElement* element);
bool IsRebuildingLayout();
bool IsRebuildingGraphics();
// Whether the element waits in the queue.
bool IsQueuedForLayoutRebuild(const ICanvasElement* element);
bool IsQueuedForGraphicRebuild(const ICanvasElement* element);

// The frame's canvas update (the engine calls it once per frame; tests may too).
void PerformUpdate();
// Passes performed since the last reset.
int UpdateCount();
// Empties the queues (Engine::Reset).
void Reset();
}  // namespace CanvasUpdateRegistry

}  // namespace engine
