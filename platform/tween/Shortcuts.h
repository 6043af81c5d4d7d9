#pragma once
// Tweens of engine objects' values: a UI graphic's colour and alpha, a canvas group's
// alpha, a transform's position and scale, and paths through waypoints. The start
// value is read when the tween first plays. A destroyed target kills its tween.

#include <memory>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/tween/Tween.h"

namespace engine {
class Graphic;
class CanvasGroup;
class Transform;
}  // namespace engine

namespace tween {

std::shared_ptr<Tweener> DOFade(engine::Graphic& target, float endAlpha, float duration);
std::shared_ptr<Tweener> DOColor(engine::Graphic& target, engine::Color end, float duration);
std::shared_ptr<Tweener> DOFade(engine::CanvasGroup& target, float endAlpha, float duration);
std::shared_ptr<Tweener> DOMove(engine::Transform& target, engine::Vector3 end, float duration);
std::shared_ptr<Tweener> DOLocalMove(engine::Transform& target, engine::Vector3 end, float duration);
std::shared_ptr<Tweener> DOScale(engine::Transform& target, engine::Vector3 end, float duration);
// World or local position along the waypoints (the start is the position when it plays).
std::shared_ptr<Tweener> DOPath(engine::Transform& target, const std::vector<engine::Vector3>& waypoints,
                                float duration, PathType type = PathType::Linear);
std::shared_ptr<Tweener> DOLocalPath(engine::Transform& target, const std::vector<engine::Vector3>& waypoints,
                                     float duration, PathType type = PathType::Linear);

}  // namespace tween
