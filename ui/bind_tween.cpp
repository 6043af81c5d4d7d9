// The tweening library's script surface: the DOTween table, tweens, sequences, tween
// parameters, the ease, loop and path enums, and the tween shortcuts of UI graphics and
// transforms. Chaining calls return the object they were called on.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UIWidgets.h"
#include "platform/lua/Lua.h"
#include "platform/tween/Shortcuts.h"
#include "platform/tween/Tween.h"
#include "ui/bind_ui.h"

namespace ui {

namespace {

using tween::Ease;
using tween::LoopType;
using tween::PathType;
using TweenPtr = std::shared_ptr<tween::Tween>;

tween::TweenCallback Callback(lua::Function f) {
  if (!f) return {};
  return [f] { f.Call(); };
}

tween::TweenCallbackInt IntCallback(lua::Function f) {
  if (!f) return {};
  return [f](int i) { f.Call(i); };
}

void BindEnums(lua::Registrar& r) {
  r.Enum("Ease", {{"Unset", 0},         {"Linear", 1},      {"InSine", 2},     {"OutSine", 3},     {"InOutSine", 4},
                  {"InQuad", 5},        {"OutQuad", 6},     {"InOutQuad", 7},  {"InCubic", 8},     {"OutCubic", 9},
                  {"InOutCubic", 10},   {"InQuart", 11},    {"OutQuart", 12},  {"InOutQuart", 13}, {"InQuint", 14},
                  {"OutQuint", 15},     {"InOutQuint", 16}, {"InExpo", 17},    {"OutExpo", 18},    {"InOutExpo", 19},
                  {"InCirc", 20},       {"OutCirc", 21},    {"InOutCirc", 22}, {"InElastic", 23},  {"OutElastic", 24},
                  {"InOutElastic", 25}, {"InBack", 26},     {"OutBack", 27},   {"InOutBack", 28},  {"InBounce", 29},
                  {"OutBounce", 30},    {"InOutBounce", 31}});
  r.Enum("LoopType", {{"Restart", 0}, {"Yoyo", 1}, {"Incremental", 2}});
  r.Enum("PathType", {{"Linear", 0}, {"CatmullRom", 1}});
}

void BindParams(lua::Registrar& r) {
  using P = std::shared_ptr<tween::TweenParams>;
  r.Class<tween::TweenParams>("TweenParams")
      .Constructor<>()
      .Method("Clear", [](P self) { return self->Clear(), self; })
      .Method("SetAutoKill", [](P self, std::optional<bool> on) { return self->SetAutoKill(on.value_or(true)), self; })
      .Method("SetId", [](P self, std::string id) { return self->SetId(std::move(id)), self; })
      .Method("SetLoops",
              [](P self, int loops, std::optional<LoopType> type) { return self->SetLoops(loops, type), self; })
      .Method("SetEase", [](P self, Ease ease, std::optional<float> overshoot,
                            std::optional<float> period) { return self->SetEase(ease, overshoot, period), self; })
      .Method("SetDelay", [](P self, float seconds) { return self->SetDelay(seconds), self; })
      .Method("SetRelative", [](P self, std::optional<bool> on) { return self->SetRelative(on.value_or(true)), self; })
      .Method("SetSpeedBased",
              [](P self, std::optional<bool> on) { return self->SetSpeedBased(on.value_or(true)), self; })
      .Method("SetUpdate", [](P self, bool independent) { return self->SetUpdate(independent), self; });
}

void BindTweens(lua::Registrar& r) {
  using T = tween::Tween;
  r.Class<T>("Tween")
      .Method("SetAs",
              [](TweenPtr self, std::shared_ptr<tween::TweenParams> params) {
                if (!params) lua::RaiseError("Tween.SetAs: no tween parameters");
                self->SetAs(*params);
                self->KeepAlive(params);
                return self;
              })
      .Method("SetAutoKill",
              [](TweenPtr self, std::optional<bool> on) { return self->SetAutoKill(on.value_or(true)), self; })
      .Method("SetId", [](TweenPtr self, std::string id) { return self->SetId(std::move(id)), self; })
      .Method("SetLoops",
              [](TweenPtr self, int loops, std::optional<LoopType> type) { return self->SetLoops(loops, type), self; })
      .Method("SetEase", [](TweenPtr self, Ease ease, std::optional<float> overshoot,
                            std::optional<float> period) { return self->SetEase(ease, overshoot, period), self; })
      .Method("SetDelay", [](TweenPtr self, float seconds) { return self->SetDelay(seconds), self; })
      .Method("SetRelative",
              [](TweenPtr self, std::optional<bool> on) { return self->SetRelative(on.value_or(true)), self; })
      .Method("SetSpeedBased",
              [](TweenPtr self, std::optional<bool> on) { return self->SetSpeedBased(on.value_or(true)), self; })
      .Method("SetUpdate", [](TweenPtr self, bool independent) { return self->SetUpdate(independent), self; })
      .Method("OnStart", [](TweenPtr self, lua::Function f) { return self->OnStart(Callback(f)), self; })
      .Method("OnPlay", [](TweenPtr self, lua::Function f) { return self->OnPlay(Callback(f)), self; })
      .Method("OnRewind", [](TweenPtr self, lua::Function f) { return self->OnRewind(Callback(f)), self; })
      .Method("OnUpdate", [](TweenPtr self, lua::Function f) { return self->OnUpdate(Callback(f)), self; })
      .Method("OnStepComplete", [](TweenPtr self, lua::Function f) { return self->OnStepComplete(Callback(f)), self; })
      .Method("OnComplete", [](TweenPtr self, lua::Function f) { return self->OnComplete(Callback(f)), self; })
      .Method("OnKill", [](TweenPtr self, lua::Function f) { return self->OnKill(Callback(f)), self; })
      .Method("OnWaypointChange",
              [](TweenPtr self, lua::Function f) { return self->OnWaypointChange(IntCallback(f)), self; })
      .Method("Play", [](TweenPtr self) { return self->Play(), self; })
      .Method("Pause", [](TweenPtr self) { return self->Pause(), self; })
      .Method("TogglePause", [](T& t) { t.TogglePause(); })
      .Method("PlayForward", [](T& t) { t.PlayForward(); })
      .Method("PlayBackwards", [](T& t) { t.PlayBackwards(); })
      .Method("Rewind", [](T& t, std::optional<bool> includeDelay) { t.Rewind(includeDelay.value_or(true)); })
      .Method("Restart", [](T& t, std::optional<bool> includeDelay) { t.Restart(includeDelay.value_or(true)); })
      .Method("Complete", [](T& t) { t.Complete(); })
      .Method("Kill", [](T& t, std::optional<bool> complete) { t.Kill(complete.value_or(false)); })
      .Method("Goto", [](T& t, float time, std::optional<bool> andPlay) { t.Goto(time, andPlay.value_or(false)); })
      .Method("IsActive", [](const T& t) { return t.IsActive(); })
      .Method("IsPlaying", [](const T& t) { return t.IsPlaying(); })
      .Method("IsComplete", [](const T& t) { return t.IsComplete(); })
      .Method("IsBackwards", [](const T& t) { return t.IsBackwards(); })
      .Method("IsInitialized", [](const T& t) { return t.IsInitialized(); })
      .Method("CompletedLoops", [](const T& t) { return t.CompletedLoops(); })
      .Method("Loops", [](const T& t) { return t.Loops(); })
      .Method("Delay", [](const T& t) { return t.Delay(); })
      .Method("ElapsedDelay", [](const T& t) { return t.ElapsedDelay(); })
      .Method("Duration", [](const T& t, std::optional<bool> loops) { return t.Duration(loops.value_or(true)); })
      .Method("Elapsed", [](const T& t, std::optional<bool> loops) { return t.Elapsed(loops.value_or(true)); })
      .Method("ElapsedPercentage",
              [](const T& t, std::optional<bool> loops) { return t.ElapsedPercentage(loops.value_or(true)); })
      .Property("id", [](const T& t) { return t.id(); })
      .Property(
          "timeScale", [](const T& t) { return t.timeScale(); }, [](T& t, float s) { t.set_timeScale(s); });

  r.Class<tween::Tweener>("Tweener").Base<T>();

  using S = std::shared_ptr<tween::Sequence>;
  r.Class<tween::Sequence>("Sequence")
      .Base<T>()
      .Method("Append", [](S self, TweenPtr t) { return self->Append(t), self; })
      .Method("Join", [](S self, TweenPtr t) { return self->Join(t), self; })
      .Method("Insert", [](S self, float at, TweenPtr t) { return self->Insert(at, t), self; })
      .Method("Prepend", [](S self, TweenPtr t) { return self->Prepend(t), self; })
      .Method("AppendInterval", [](S self, float seconds) { return self->AppendInterval(seconds), self; })
      .Method("PrependInterval", [](S self, float seconds) { return self->PrependInterval(seconds), self; })
      .Method("AppendCallback", [](S self, lua::Function f) { return self->AppendCallback(Callback(f)), self; })
      .Method("InsertCallback",
              [](S self, float at, lua::Function f) { return self->InsertCallback(at, Callback(f)), self; })
      .Method("PrependCallback", [](S self, lua::Function f) { return self->PrependCallback(Callback(f)), self; });
}

void BindManager(lua::Registrar& r) {
  namespace M = tween::Manager;
  r.StaticClass("DOTween")
      .StaticMethod("To",
                    [](lua::Function getter, lua::Function setter, float end, float duration) {
                      return M::To([getter] { return getter.CallResult<float>().value_or(0.0f); },
                                   [setter](float v) { setter.Call(v); }, end, duration);
                    })
      .StaticMethod("Sequence", [] { return M::NewSequence(); })
      .StaticMethod("Kill",
                    [](std::string id, std::optional<bool> complete) { return M::Kill(id, complete.value_or(false)); })
      .StaticMethod("KillAll", [](std::optional<bool> complete) { return M::KillAll(complete.value_or(false)); })
      .StaticMethod("Play", [](std::string id) { return M::Play(id); })
      .StaticMethod("Pause", [](std::string id) { return M::Pause(id); })
      .StaticMethod("Complete", [](std::string id) { return M::Complete(id); })
      .StaticMethod("Rewind", [](std::string id, std::optional<bool> d) { return M::Rewind(id, d.value_or(true)); })
      .StaticMethod("Restart", [](std::string id, std::optional<bool> d) { return M::Restart(id, d.value_or(true)); })
      .StaticMethod("TogglePause", [](std::string id) { return M::TogglePause(id); })
      .StaticMethod("PlayAll", [] { return M::PlayAll(); })
      .StaticMethod("PauseAll", [] { return M::PauseAll(); })
      .StaticMethod("IsTweening", [](std::string id) { return M::IsTweening(id); })
      .StaticMethod("TotalPlayingTweens", [] { return M::TotalPlayingTweens(); })
      .StaticMethod("TotalActiveTweens", [] { return M::TotalActiveTweens(); });
}

// Classes bound before this copied their bases' members then: each gets the shortcuts.
template <class G>
void GraphicShortcuts(lua::Registrar& r, const char* name) {
  r.Class<G>(name)
      .Method("DOFade", [](G& g, float end, float duration) { return tween::DOFade(g, end, duration); })
      .Method("DOColor",
              [](G& g, const engine::Color& end, float duration) { return tween::DOColor(g, end, duration); });
}

template <class X>
void TransformShortcuts(lua::Registrar& r, const char* name) {
  using V = engine::Vector3;
  r.Class<X>(name)
      .Method("DOMove", [](X& t, const V& end, float duration) { return tween::DOMove(t, end, duration); })
      .Method("DOLocalMove", [](X& t, const V& end, float duration) { return tween::DOLocalMove(t, end, duration); })
      .Method("DOScale", [](X& t, const V& end, float duration) { return tween::DOScale(t, end, duration); })
      .Method("DOScale", [](X& t, float end, float duration) { return tween::DOScale(t, V(end, end, end), duration); })
      .Method("DOPath",
              [](X& t, std::vector<V> points, float duration, std::optional<PathType> type) {
                return tween::DOPath(t, points, duration, type.value_or(PathType::Linear));
              })
      .Method("DOLocalPath", [](X& t, std::vector<V> points, float duration, std::optional<PathType> type) {
        return tween::DOLocalPath(t, points, duration, type.value_or(PathType::Linear));
      });
}

}  // namespace

void BindTweenLibrary(lua::Registrar& r) {
  BindEnums(r);
  BindParams(r);
  BindTweens(r);
  BindManager(r);
  GraphicShortcuts<engine::Graphic>(r, "Graphic");
  GraphicShortcuts<engine::MaskableGraphic>(r, "MaskableGraphic");
  GraphicShortcuts<engine::Text>(r, "Text");
  TransformShortcuts<engine::Transform>(r, "Transform");
  TransformShortcuts<engine::RectTransform>(r, "RectTransform");
}

}  // namespace ui
