#include "ui/BGScreenAdapt.h"

#include <cmath>
#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace ui {

namespace {
// Never freed: backgrounds may unsubscribe while the process ends.
engine::UIEvent<>*& event() {
  static engine::UIEvent<>* e = nullptr;
  return e;
}
}  // namespace

engine::UIEvent<>& BGScreenAdapt::screenResolutionChanged() {
  if (!event()) event() = new engine::UIEvent<>();
  return *event();
}

void BGScreenAdapt::ResetStatics() {
  if (event()) event()->RemoveAllListeners();
}

void BGScreenAdapt::Awake() {
  canvas = gameObject()->GetComponentInParent<engine::Canvas>();
  tRectTran = dynamic_cast<engine::RectTransform*>(transform());
  defaultAspect = defaultWidth / defaultHeight;
  if (!canvas) {
    engine::Debug::LogError("没有找到父Canvas!!!");
    return;
  }
  engine::Ref<BGScreenAdapt> self(this);
  listener_ = screenResolutionChanged().AddListener([self] {
    if (BGScreenAdapt* b = self.get()) b->ResolutionChanged();
  });
}

void BGScreenAdapt::OnEnable() { ResolutionChanged(); }

void BGScreenAdapt::Start() { ResolutionChanged(); }

void BGScreenAdapt::OnDestroy() {
  if (listener_ != 0) screenResolutionChanged().RemoveListener(listener_);
  listener_ = 0;
}

void BGScreenAdapt::ResolutionChanged() {
  if (!canvas) return;
  defaultAspect = defaultWidth / defaultHeight;
  screenAspect = static_cast<float>(engine::Screen::width) / static_cast<float>(engine::Screen::height);
  const bool wider = screenAspect >= defaultAspect;
  switch (mode) {
    case Mode::FullScreen:
      FitBy(wider);
      break;
    case Mode::NoShield:
      FitBy(!wider);
      break;
    case Mode::AlwaybyWidth:
      FitBy(true);
      break;
    case Mode::AlwaysbyHeight:
      FitBy(false);
      break;
    default:
      break;
  }
}

void BGScreenAdapt::FitBy(bool byWidth) {
  engine::Canvas* c = canvas.get();
  engine::RectTransform* rt = tRectTran.get();
  if (!c || !rt) return;
  if (byWidth) {
    widthAdaption = static_cast<float>(engine::Screen::width) / c->scaleFactor;
    bgScale = widthAdaption / rt->sizeDelta.x;
  } else {
    heightAdaption = static_cast<float>(engine::Screen::height) / c->scaleFactor;
    bgScale = heightAdaption / rt->sizeDelta.y;
  }
  // A zero size or scale factor gives no scale: the transform keeps its last one.
  if (!std::isfinite(bgScale)) return;
  rt->set_localScale({bgScale, bgScale, bgScale});
}

}  // namespace ui
