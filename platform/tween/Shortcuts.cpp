#include "platform/tween/Shortcuts.h"

#include "platform/engine/Transform.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/UIWidgets.h"

namespace tween {

namespace {

using Values = Tweener::Values;

template <class T>
std::shared_ptr<Tweener> Track(std::shared_ptr<Tweener> t, const engine::Ref<T>& ref) {
  t->SetTargetAlive([ref] { return static_cast<bool>(ref); });
  return t;
}

Values Of(const glm::vec3& v) { return {v.x, v.y, v.z, 0.0f}; }
Values Of(const engine::Vector3& v) { return {v.x, v.y, v.z, 0.0f}; }
glm::vec3 Vec(const Values& v) { return {v[0], v[1], v[2]}; }

// A transform's vector read and written through member functions.
template <class Get, class Set>
std::shared_ptr<Tweener> TransformTween(engine::Transform& target, Values end, float duration, Get get, Set set) {
  engine::Ref<engine::Transform> ref(&target);
  auto t = Tweener::Make(
      3, [ref, get] { return ref ? Of(get(*ref)) : Values{}; },
      [ref, set](const Values& v) {
        if (ref) set(*ref, Vec(v));
      },
      end, duration);
  return Track(std::move(t), ref);
}

template <class Get, class Set>
std::shared_ptr<Tweener> TransformPath(engine::Transform& target, const std::vector<engine::Vector3>& waypoints,
                                       float duration, PathType type, Get get, Set set) {
  engine::Ref<engine::Transform> ref(&target);
  std::vector<Values> points;
  points.reserve(waypoints.size());
  for (const auto& w : waypoints) points.push_back(Of(w));
  auto t = Tweener::MakePath(
      3, [ref, get] { return ref ? Of(get(*ref)) : Values{}; },
      [ref, set](const Values& v) {
        if (ref) set(*ref, Vec(v));
      },
      std::move(points), duration, type);
  return Track(std::move(t), ref);
}

}  // namespace

std::shared_ptr<Tweener> DOFade(engine::Graphic& target, float endAlpha, float duration) {
  engine::Ref<engine::Graphic> ref(&target);
  auto t = Tweener::Make(
      1,
      [ref] {
        return Values{ref ? ref->color().a : 0.0f, 0.0f, 0.0f, 0.0f};
      },
      [ref](const Values& v) {
        if (!ref) return;
        engine::Color c = ref->color();
        c.a = v[0];
        ref->set_color(c);
      },
      Values{endAlpha, 0.0f, 0.0f, 0.0f}, duration);
  return Track(std::move(t), ref);
}

std::shared_ptr<Tweener> DOColor(engine::Graphic& target, engine::Color end, float duration) {
  engine::Ref<engine::Graphic> ref(&target);
  auto t = Tweener::Make(
      4,
      [ref] {
        engine::Color c = ref ? ref->color() : engine::Color{};
        return Values{c.r, c.g, c.b, c.a};
      },
      [ref](const Values& v) {
        if (ref) ref->set_color(engine::Color(v[0], v[1], v[2], v[3]));
      },
      Values{end.r, end.g, end.b, end.a}, duration);
  return Track(std::move(t), ref);
}

std::shared_ptr<Tweener> DOFade(engine::CanvasGroup& target, float endAlpha, float duration) {
  engine::Ref<engine::CanvasGroup> ref(&target);
  auto t = Tweener::Make(
      1,
      [ref] {
        return Values{ref ? ref->alpha : 0.0f, 0.0f, 0.0f, 0.0f};
      },
      [ref](const Values& v) {
        if (ref) ref->alpha = v[0];
      },
      Values{endAlpha, 0.0f, 0.0f, 0.0f}, duration);
  return Track(std::move(t), ref);
}

std::shared_ptr<Tweener> DOMove(engine::Transform& target, engine::Vector3 end, float duration) {
  return TransformTween(
      target, Of(end), duration, [](const engine::Transform& t) { return t.position(); },
      [](engine::Transform& t, const glm::vec3& v) { t.set_position(v); });
}

std::shared_ptr<Tweener> DOLocalMove(engine::Transform& target, engine::Vector3 end, float duration) {
  return TransformTween(
      target, Of(end), duration, [](const engine::Transform& t) { return t.localPosition(); },
      [](engine::Transform& t, const glm::vec3& v) { t.set_localPosition(v); });
}

std::shared_ptr<Tweener> DOScale(engine::Transform& target, engine::Vector3 end, float duration) {
  return TransformTween(
      target, Of(end), duration, [](const engine::Transform& t) { return t.localScale(); },
      [](engine::Transform& t, const glm::vec3& v) { t.set_localScale(v); });
}

std::shared_ptr<Tweener> DOPath(engine::Transform& target, const std::vector<engine::Vector3>& waypoints,
                                float duration, PathType type) {
  return TransformPath(
      target, waypoints, duration, type, [](const engine::Transform& t) { return t.position(); },
      [](engine::Transform& t, const glm::vec3& v) { t.set_position(v); });
}

std::shared_ptr<Tweener> DOLocalPath(engine::Transform& target, const std::vector<engine::Vector3>& waypoints,
                                     float duration, PathType type) {
  return TransformPath(
      target, waypoints, duration, type, [](const engine::Transform& t) { return t.localPosition(); },
      [](engine::Transform& t, const glm::vec3& v) { t.set_localPosition(v); });
}

}  // namespace tween
