#include "platform/cutscene/Cutscene.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"

namespace cutscene {

namespace {

engine::Ref<engine::Camera>& currentShotCamera() {
  static engine::Ref<engine::Camera> camera;
  return camera;
}

float Finite(float v) { return std::isfinite(v) ? v : 0.0f; }

}  // namespace

// ---- scene references ----

engine::GameObject* FindAnyObject(std::string_view path) {
  using engine::GameObject;
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  if (path.empty()) return nullptr;
  const size_t slash = path.find('/');
  if (slash == std::string_view::npos) {
    GameObject* found = nullptr;
    std::function<bool(GameObject*)> walk = [&](GameObject* go) {
      if (go->destroying() || go->IsDestroyed()) return false;
      if (go->name() == path) {
        found = go;
        return true;
      }
      for (GameObject* c : go->children())
        if (walk(c)) return true;
      return false;
    };
    for (GameObject* root : GameObject::RootObjects())
      if (walk(root)) break;
    return found;
  }
  const std::string_view rootName = path.substr(0, slash);
  const std::string_view rest = path.substr(slash + 1);
  for (GameObject* root : GameObject::RootObjects()) {
    if (root->destroying() || root->name() != rootName) continue;
    if (rest.empty()) return root;
    if (engine::Transform* t = root->transform()->Find(rest)) return t->gameObject();
  }
  return nullptr;
}

engine::GameObject* SceneRef::get() const {
  if (!found_ && !path_.empty()) {
    if (engine::GameObject* go = FindAnyObject(path_)) {
      object_ = go;
      found_ = true;
    }
  }
  return object_.get();
}

engine::Transform* SceneRef::transform() const {
  engine::GameObject* go = get();
  return go ? go->transform() : nullptr;
}

void SceneRef::set(engine::GameObject* go) {
  object_ = go;
  found_ = true;
}

SceneRef SceneRefValue(const nlohmann::json& v, const std::string& field) {
  if (v.is_null()) return SceneRef();
  if (!v.is_string()) throw engine::FieldError("field '" + field + "' expects an object name or path, got " + v.dump());
  return SceneRef(v.get<std::string>());
}

engine::Camera* CurrentShotCamera() { return currentShotCamera().get(); }
void SetCurrentShotCamera(engine::Camera* camera) { currentShotCamera() = camera; }

// ---- items and groups ----

Cutscene* TimelineItem::cutscene() const { return gameObject() ? gameObject()->GetComponentInParent<Cutscene>() : nullptr; }

TrackGroup* TimelineItem::trackGroup() const {
  engine::GameObject* go = gameObject();
  return go && go->parent() ? go->parent()->GetComponentInParent<TrackGroup>() : nullptr;
}

std::string TimelineItem::cutsceneName() const {
  engine::Transform* t = transform();
  return t ? t->root()->gameObject()->name() : std::string();
}

engine::Camera* Shot::ShotCamera() const {
  engine::GameObject* go = camera.get();
  return go ? go->GetComponent<engine::Camera>() : nullptr;
}

void Shot::Begin() {
  engine::Camera* cam = ShotCamera();
  if (cam) cam->set_enabled(true);
  SetCurrentShotCamera(cam);
}

void Shot::Finish() {
  engine::Camera* cam = ShotCamera();
  if (cam && CurrentShotCamera() == cam) {
    cam->set_enabled(false);
    SetCurrentShotCamera(nullptr);
  }
}

void Shot::SetTime(float time) {
  if (time >= 0.0f && time < Length())
    Begin();
  else
    Finish();
}

std::vector<engine::Transform*> MultiActorTrackGroup::Actors() const {
  std::vector<engine::Transform*> out;
  out.reserve(actors_.size());
  for (const SceneRef& a : actors_) out.push_back(a.transform());
  return out;
}

engine::Transform* MultiActorTrackGroup::GetActor(int index) const {
  if (index < 0 || index >= ActorCount()) return nullptr;
  return actors_[static_cast<size_t>(index)].transform();
}

void MultiActorTrackGroup::SetActor(int index, engine::Transform* actor) {
  if (index < 0 || index >= ActorCount()) return;
  actors_[static_cast<size_t>(index)].set(actor ? actor->gameObject() : nullptr);
}

void MultiActorTrackGroup::SetActorPaths(std::vector<std::string> paths) {
  actors_.clear();
  for (auto& p : paths) actors_.emplace_back(std::move(p));
}

// ---- Cutscene ----

float Cutscene::Length() const {
  if (Duration > 0.0f && std::isfinite(Duration)) return Duration;
  float end = 0.0f;
  for (const auto& r : items_)
    if (TimelineItem* i = r.get()) end = std::max(end, Finite(i->firetime) + i->Length());
  return end;
}

void Cutscene::Collect() {
  items_.clear();
  if (!gameObject()) return;
  std::vector<TimelineItem*> found = gameObject()->GetComponentsInChildren<TimelineItem>(false);
  std::stable_sort(found.begin(), found.end(),
                   [](const TimelineItem* a, const TimelineItem* b) { return Finite(a->firetime) < Finite(b->firetime); });
  for (TimelineItem* i : found)
    if (i->enabled()) items_.emplace_back(i);
}

void Cutscene::Rewind() {
  for (auto& r : items_)
    if (TimelineItem* i = r.get()) i->phase_ = 0;
  time_ = 0.0f;
}

void Cutscene::Play() {
  if (state_ == CutsceneState::Paused) {
    Resume();
    return;
  }
  if (state_ == CutsceneState::Playing) return;
  ++course_;
  Collect();
  Rewind();
  state_ = CutsceneState::Playing;
  startFrame_ = engine::Time::frameCount();
}

void Cutscene::Pause() {
  if (state_ == CutsceneState::Playing) state_ = CutsceneState::Paused;
}

void Cutscene::Resume() {
  if (state_ != CutsceneState::Paused) return;
  state_ = CutsceneState::Playing;
  startFrame_ = engine::Time::frameCount();
}

void Cutscene::Skip() {
  if (state_ == CutsceneState::Inactive) return;
  SetRunningTime(Length());
  ++course_;
  state_ = CutsceneState::Inactive;
  Rewind();
}

void Cutscene::Stop() {
  if (state_ == CutsceneState::Inactive) return;
  ++course_;
  state_ = CutsceneState::Inactive;
  auto items = items_;
  for (auto& r : items) {
    auto* a = dynamic_cast<GlobalAction*>(r.get());
    if (a && a->phase_ == 1) {
      a->phase_ = 2;
      engine::detail::CallSafely("a cutscene item", [a] { a->Stop(); });
    }
  }
  Rewind();
}

void Cutscene::SetRunningTime(float time) {
  if (state_ == CutsceneState::Inactive) return;
  const float length = Length();
  if (!std::isfinite(time)) return;
  if (time < 0.0f) time = 0.0f;
  if (time > length) time = length;
  const int course = ++course_;
  const bool back = time < time_;
  time_ = time;
  auto items = items_;
  auto call = [](const std::function<void()>& fn) { engine::detail::CallSafely("a cutscene item", fn); };
  // Going back, the later items first.
  if (back) std::reverse(items.begin(), items.end());
  for (auto& r : items) {
    TimelineItem* i = r.get();
    if (!i) continue;
    const float start = Finite(i->firetime);
    const float end = start + i->Length();
    if (auto* a = dynamic_cast<GlobalAction*>(i)) {
      const int phase = time < start ? 0 : time < end ? 1 : 2;
      if (phase == a->phase_) {
        if (phase == 1) call([a, time, start] { a->SetTime(time - start); });
        continue;
      }
      const int old = a->phase_;
      a->phase_ = phase;
      if (back) {
        if (old == 2) call([a] { a->ReverseEnd(); });
        if (phase == 0) call([a] { a->ReverseTrigger(); });
      }
      call([a, time, start] { a->SetTime(time - start); });
    } else {
      const bool reached = start <= time;
      if (reached == (i->phase_ == 2)) continue;
      i->phase_ = reached ? 2 : 0;
      if (auto* g = dynamic_cast<GlobalEvent*>(i)) {
        call([g, reached, time] { reached ? g->SetTime(time) : g->Reverse(); });
      } else if (auto* e = dynamic_cast<ActorEvent*>(i)) {
        TrackGroup* group = e->trackGroup();
        for (engine::Transform* actor : group ? group->Actors() : std::vector<engine::Transform*>{}) {
          engine::GameObject* go = actor ? actor->gameObject() : nullptr;
          call([e, go, reached, time] { reached ? e->SetTime(go, time) : e->Reverse(go); });
        }
      }
    }
    if (course_ != course) return;
  }
}

bool Cutscene::Advance(float from, float to) {
  const int course = course_;
  const float dt = to - from;
  auto items = items_;
  auto call = [](const std::function<void()>& fn) { engine::detail::CallSafely("a cutscene item", fn); };
  for (auto& r : items) {
    TimelineItem* i = r.get();
    if (!i) continue;
    const float start = Finite(i->firetime);
    if (auto* a = dynamic_cast<GlobalAction*>(i)) {
      const float end = start + a->Length();
      if (a->phase_ == 0 && start <= to) {
        a->phase_ = 1;
        call([a] { a->Trigger(); });
      } else if (a->phase_ == 1 && to < end) {
        call([a, to, start, dt] { a->UpdateTime(to - start, dt); });
      } else if (a->phase_ != 1) {
        continue;
      }
      if (course_ != course) return false;
      if (a->phase_ == 1 && to >= end && state_ == CutsceneState::Playing) {
        a->phase_ = 2;
        call([a] { a->End(); });
      }
    } else if (i->phase_ == 0 && start <= to) {
      i->phase_ = 2;
      if (auto* g = dynamic_cast<GlobalEvent*>(i)) {
        call([g] { g->Trigger(); });
      } else if (auto* e = dynamic_cast<ActorEvent*>(i)) {
        TrackGroup* group = e->trackGroup();
        for (engine::Transform* actor : group ? group->Actors() : std::vector<engine::Transform*>{}) {
          engine::GameObject* go = actor ? actor->gameObject() : nullptr;
          call([e, go] { e->Trigger(go); });
          if (course_ != course) return false;
        }
      }
    } else {
      continue;
    }
    if (course_ != course) return false;
    if (state_ != CutsceneState::Playing) {
      // Paused by a handler: the time stays at the item that paused it.
      time_ = std::max(time_, std::min(start, to));
      return false;
    }
  }
  return true;
}

void Cutscene::Finish() {
  ++course_;
  state_ = CutsceneState::Inactive;
  auto items = items_;
  for (auto& r : items) {
    auto* a = dynamic_cast<GlobalAction*>(r.get());
    if (a && a->phase_ == 1) {
      a->phase_ = 2;
      engine::detail::CallSafely("a cutscene item", [a] { a->End(); });
    }
  }
  Rewind();
}

void Cutscene::Update() {
  if (state_ != CutsceneState::Playing || startFrame_ == engine::Time::frameCount()) return;
  const float length = Length();
  float dt = engine::Time::deltaTime();
  if (!(dt >= 0.0f) || !std::isfinite(dt)) dt = 0.0f;
  const float from = time_;
  float to = from + dt;
  if (to > length) to = length;
  if (!Advance(from, to)) return;
  time_ = to;
  if (time_ >= length) Finish();
}

void Cutscene::OnDestroy() { Stop(); }

// ---- registration ----

void RegisterComponents() {
  using R = engine::ComponentRegistry;
  R::Register<Cutscene>("Cutscene").Field("Duration", &Cutscene::Duration);
  R::Register<DirectorGroup>("DirectorGroup");
  R::Register<ActorTrackGroup>("ActorTrackGroup").Field("Actor", [](ActorTrackGroup& g, const nlohmann::json& v) {
    g.Actor = SceneRefValue(v, "Actor");
  });
  R::Register<MultiActorTrackGroup>("MultiActorTrackGroup")
      .Field("Actors", [](MultiActorTrackGroup& g, const nlohmann::json& v) {
        g.SetActorPaths(R::Convert<std::vector<std::string>>(v, "Actors"));
      });
  R::Register<TimelineTrack>("TimelineTrack");
  auto shot = R::Register<Shot>("Shot");
  ItemFields(shot);
  shot.Field("camera", [](Shot& s, const nlohmann::json& v) { s.camera = SceneRefValue(v, "camera"); });
}

namespace {
[[maybe_unused]] const bool g_registered = (RegisterComponents(), true);
}

}  // namespace cutscene
