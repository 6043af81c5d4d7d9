#pragma once
// Easing curves of the tweening library: the eased fraction of a tween's time.

namespace tween {

// The numbers scripts use. Unset takes the default ease (OutQuad).
enum class Ease {
  Unset = 0,
  Linear = 1,
  InSine = 2,
  OutSine = 3,
  InOutSine = 4,
  InQuad = 5,
  OutQuad = 6,
  InOutQuad = 7,
  InCubic = 8,
  OutCubic = 9,
  InOutCubic = 10,
  InQuart = 11,
  OutQuart = 12,
  InOutQuart = 13,
  InQuint = 14,
  OutQuint = 15,
  InOutQuint = 16,
  InExpo = 17,
  OutExpo = 18,
  InOutExpo = 19,
  InCirc = 20,
  OutCirc = 21,
  InOutCirc = 22,
  InElastic = 23,
  OutElastic = 24,
  InOutElastic = 25,
  InBack = 26,
  OutBack = 27,
  InOutBack = 28,
  InBounce = 29,
  OutBounce = 30,
  InOutBounce = 31,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;
// The default overshoot of the Back eases and amplitude of the Elastic ones.
inline constexpr float kDefaultOvershoot = 1.70158f;

// The eased value of `t` (0 at the start, 1 at the end; other values are clamped).
// `overshoot` is the Back eases' overshoot and the Elastic eases' amplitude (below 1
// counts as 1); `period` the Elastic eases' period (0 or less: 0.3, or 0.45 for
// InOutElastic). Unknown values ease linearly.
float Evaluate(Ease ease, float t, float overshoot = kDefaultOvershoot, float period = 0.0f);

}  // namespace tween
