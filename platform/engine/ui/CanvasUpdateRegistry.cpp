#include "platform/engine/ui/CanvasUpdateRegistry.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <string>
#include <unordered_set>

#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Graphic.h"

namespace engine {

namespace {

// Insertion-ordered and unique; a removed entry turns null until the pass ends.
struct Queue {
  std::vector<ICanvasElement*> items;
  std::unordered_set<const ICanvasElement*> members;

  bool Add(ICanvasElement* e) {
    if (!members.insert(e).second) return false;
    items.push_back(e);
    return true;
  }
  void Remove(ICanvasElement* e) {
    if (members.erase(e) == 0) return;
    for (auto& it : items)
      if (it == e) it = nullptr;
  }
  void Clear() {
    items.clear();
    members.clear();
  }
};

struct State {
  Queue layout;
  Queue graphic;
  bool performingLayout = false;
  bool performingGraphic = false;
  int updates = 0;
};

State& state() {
  static State s;
  return s;
}

int Depth(const ICanvasElement* e) {
  int depth = 0;
  for (Transform* t = e->canvasElementTransform(); t && t->parent(); t = t->parent()) ++depth;
  return depth;
}

bool Live(const ICanvasElement* e) { return e && !e->IsCanvasElementDestroyed(); }

void Logged(const char* what, const std::function<void()>& fn) {
  try {
    fn();
  } catch (const std::exception& ex) {
    Debug::LogException(ex.what(), std::string("in ") + what);
  }
}

}  // namespace

namespace CanvasUpdateRegistry {

bool TryRegisterCanvasElementForLayoutRebuild(ICanvasElement* element) {
  if (!element || state().performingLayout) return false;
  state().layout.Add(element);
  return true;
}

bool RegisterCanvasElementForLayoutRebuild(ICanvasElement* element) {
  if (!element) return false;
  if (state().performingLayout) {
    Debug::LogError("Trying to add an element for layout rebuild while we are already inside a layout rebuild loop. "
                    "This is not supported.");
    return false;
  }
  state().layout.Add(element);
  return true;
}

bool TryRegisterCanvasElementForGraphicRebuild(ICanvasElement* element) {
  if (!element || state().performingGraphic) return false;
  state().graphic.Add(element);
  return true;
}

bool RegisterCanvasElementForGraphicRebuild(ICanvasElement* element) {
  if (!element) return false;
  if (state().performingGraphic) {
    Debug::LogError("Trying to add an element for graphic rebuild while we are already inside a graphic rebuild loop. "
                    "This is not supported.");
    return false;
  }
  state().graphic.Add(element);
  return true;
}

void UnRegisterCanvasElementForRebuild(ICanvasElement* element) {
  state().layout.Remove(element);
  state().graphic.Remove(element);
}

bool IsRebuildingLayout() { return state().performingLayout; }
bool IsRebuildingGraphics() { return state().performingGraphic; }
bool IsQueuedForLayoutRebuild(const ICanvasElement* element) { return state().layout.members.count(element) > 0; }
bool IsQueuedForGraphicRebuild(const ICanvasElement* element) { return state().graphic.members.count(element) > 0; }

void PerformUpdate() {
  State& s = state();
  if (s.performingLayout || s.performingGraphic) return;
  ++s.updates;
  detail::UpdateCanvasesBeforeRebuild();

  s.performingLayout = true;
  {
    std::vector<ICanvasElement*> items;
    for (ICanvasElement* e : s.layout.items)
      if (Live(e)) items.push_back(e);
    std::stable_sort(items.begin(), items.end(),
                     [](const ICanvasElement* a, const ICanvasElement* b) { return Depth(a) < Depth(b); });
    for (int stage = static_cast<int>(CanvasUpdate::Prelayout); stage <= static_cast<int>(CanvasUpdate::PostLayout); ++stage)
      for (ICanvasElement* e : items)
        if (s.layout.members.count(e) && Live(e))
          Logged("a layout rebuild", [&] { e->Rebuild(static_cast<CanvasUpdate>(stage)); });
    for (ICanvasElement* e : items)
      if (s.layout.members.count(e) && Live(e)) Logged("LayoutComplete", [&] { e->LayoutComplete(); });
    s.layout.Clear();
  }
  s.performingLayout = false;

  s.performingGraphic = true;
  {
    std::vector<ICanvasElement*> items;
    for (ICanvasElement* e : s.graphic.items)
      if (Live(e)) items.push_back(e);
    for (int stage = static_cast<int>(CanvasUpdate::PreRender); stage < static_cast<int>(CanvasUpdate::MaxUpdateValue); ++stage)
      for (ICanvasElement* e : items)
        if (s.graphic.members.count(e) && Live(e))
          Logged("a graphic rebuild", [&] { e->Rebuild(static_cast<CanvasUpdate>(stage)); });
    for (ICanvasElement* e : items)
      if (s.graphic.members.count(e) && Live(e)) Logged("GraphicUpdateComplete", [&] { e->GraphicUpdateComplete(); });
    s.graphic.Clear();
  }
  s.performingGraphic = false;
}

int UpdateCount() { return state().updates; }

void Reset() { state() = State{}; }

}  // namespace CanvasUpdateRegistry

}  // namespace engine
