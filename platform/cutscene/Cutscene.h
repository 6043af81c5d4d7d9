#pragma once
// The cutscene sequencer: a Cutscene component on a cutscene's root object, track
// groups below it (a director group for global items, actor track groups with one or
// several actors), tracks below those, and timeline items on the tracks' children:
//
//   Cutscene root [Cutscene]
//     Director [DirectorGroup] / Shots [TimelineTrack] / Shot 1 [Shot]
//                              / Global [TimelineTrack] / Talk [a global action or event]
//     Hero [ActorTrackGroup]   / Events [TimelineTrack] / Wave [an actor event]
//
// Items, by kind:
// - actor event: fires when the timeline reaches its time, once for each actor of its
//   track group (the nearest group above it), with that actor (null when gone);
// - global event: fires once when the timeline reaches its time;
// - global action: fires (Trigger) when the timeline enters its span [firetime,
//   firetime + duration], is told each step inside it (UpdateTime) and when it leaves
//   it (End), or when the cutscene stops inside it (Stop).
// Reversing and scrubbing (SetRunningTime) fire none of these: events are told
// Reverse when the time goes back past them, actions ReverseTrigger and ReverseEnd,
// and both SetTime when the time jumps over or into them. Shots are actions that make
// their camera the current shot camera (enabled) while the time lies in their span.
//
// Play starts from the beginning (or goes on after a pause); the timeline advances by
// the scaled frame time in each frame after the one in which it was started, items
// reached in one step fire in the order of their times (ties in tree order). The
// cutscene ends when its time reaches its Duration (or, when that is 0, the end of its
// last item): what still runs gets End, and the cutscene is back at the start,
// inactive. Pause holds the time (a handler that pauses stops the step at its item);
// Skip jumps to the end without firing anything and ends the cutscene; Stop ends it at
// once (running actions get Stop) and goes back to the start.
//
// Scene references (cameras, actors, objects in item fields) are a name, or a path from
// a root object ("Root/a/b"), found among all objects, active or not, at their first
// use; a found object is kept while it lives.

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/render/Camera.h"

namespace cutscene {

// Registers the sequencer's components (also done when the library starts).
void RegisterComponents();

// The first object with that name in tree order, or at that path from a root object,
// active or not; null when none.
engine::GameObject* FindAnyObject(std::string_view nameOrPath);

class SceneRef {
 public:
  SceneRef() = default;
  explicit SceneRef(std::string path) : path_(std::move(path)) {}

  const std::string& path() const { return path_; }
  // The object, looked up at the first use that finds it; null when none or destroyed.
  engine::GameObject* get() const;
  engine::Transform* transform() const;
  void set(engine::GameObject* go);

 private:
  std::string path_;
  mutable engine::Ref<engine::GameObject> object_;
  mutable bool found_ = false;
};

// The camera of the shot that runs now; null when none runs or its camera is gone.
engine::Camera* CurrentShotCamera();
void SetCurrentShotCamera(engine::Camera* camera);

class Cutscene;
class TrackGroup;

class TimelineItem : public engine::MonoBehaviour {
  Z5_COMPONENT(TimelineItem, engine::MonoBehaviour)
 public:
  float firetime = 0.0f;  // seconds from the cutscene's start

  // The seconds the item lasts (0 for events).
  virtual float Length() const { return 0.0f; }
  // The cutscene above the item, its nearest track group, and the name of its root.
  Cutscene* cutscene() const;
  TrackGroup* trackGroup() const;
  std::string cutsceneName() const;

 private:
  friend class Cutscene;
  int phase_ = 0;  // the sequencer's: 0 before, 1 inside (actions), 2 after
};

class GlobalEvent : public TimelineItem {
  Z5_COMPONENT(GlobalEvent, TimelineItem)
 public:
  virtual void Trigger() {}
  virtual void Reverse() {}
  virtual void SetTime(float time) {}
};

class ActorEvent : public TimelineItem {
  Z5_COMPONENT(ActorEvent, TimelineItem)
 public:
  virtual void Trigger(engine::GameObject* actor) {}
  virtual void Reverse(engine::GameObject* actor) {}
  virtual void SetTime(engine::GameObject* actor, float time) {}
};

class GlobalAction : public TimelineItem {
  Z5_COMPONENT(GlobalAction, TimelineItem)
 public:
  float duration = 0.0f;  // seconds

  float Length() const override { return duration > 0.0f ? duration : 0.0f; }
  virtual void Trigger() {}
  virtual void UpdateTime(float time, float deltaTime) {}  // time from the item's start
  virtual void End() {}
  virtual void Stop() {}
  virtual void ReverseTrigger() {}
  virtual void ReverseEnd() {}
  virtual void SetTime(float time) {}
};

class Shot : public GlobalAction {
  Z5_COMPONENT(Shot, GlobalAction)
 public:
  SceneRef camera;  // an object with a camera

  void Trigger() override { Begin(); }
  void End() override { Finish(); }
  void Stop() override { Finish(); }
  void ReverseTrigger() override { Finish(); }
  void ReverseEnd() override { Begin(); }
  void SetTime(float time) override;

 private:
  void Begin();
  void Finish();
  engine::Camera* ShotCamera() const;
};

class TrackGroup : public engine::MonoBehaviour {
  Z5_COMPONENT(TrackGroup, engine::MonoBehaviour)
 public:
  // The actors, in order (null where one is gone).
  virtual std::vector<engine::Transform*> Actors() const { return {}; }
};

// The group of global items.
class DirectorGroup : public TrackGroup {
  Z5_COMPONENT(DirectorGroup, TrackGroup)
};

class ActorTrackGroup : public TrackGroup {
  Z5_COMPONENT(ActorTrackGroup, TrackGroup)
 public:
  SceneRef Actor;
  std::vector<engine::Transform*> Actors() const override { return {Actor.transform()}; }
};

class MultiActorTrackGroup : public TrackGroup {
  Z5_COMPONENT(MultiActorTrackGroup, TrackGroup)
 public:
  std::vector<engine::Transform*> Actors() const override;
  int ActorCount() const { return static_cast<int>(actors_.size()); }
  engine::Transform* GetActor(int index) const;
  // Nothing for an index outside the list.
  void SetActor(int index, engine::Transform* actor);
  void SetActorPaths(std::vector<std::string> paths);

 private:
  std::vector<SceneRef> actors_;
};

// A group of items (no behaviour of its own).
class TimelineTrack : public engine::MonoBehaviour {
  Z5_COMPONENT(TimelineTrack, engine::MonoBehaviour)
};

enum class CutsceneState { Inactive = 0, Playing = 1, Paused = 2 };

class Cutscene : public engine::MonoBehaviour {
  Z5_COMPONENT(Cutscene, engine::MonoBehaviour)
 public:
  float Duration = 0.0f;  // seconds; 0: until the last item ends

  void Play();
  void Pause();
  void Resume();
  void Skip();
  void Stop();
  // Moves the time (clamped to the cutscene's length) without firing anything.
  void SetRunningTime(float time);

  CutsceneState state() const { return state_; }
  float RunningTime() const { return time_; }
  // Duration, or the end of the last item when it is 0.
  float Length() const;

  void Update() override;
  void OnDestroy() override;

 private:
  void Collect();
  // Fires what the step from `from` to `to` reaches. False when a handler changed the
  // cutscene's course (paused, stopped, restarted or moved it) part way.
  bool Advance(float from, float to);
  void Finish();
  void Rewind();

  std::vector<engine::Ref<TimelineItem>> items_;  // sorted by firetime, then tree order
  CutsceneState state_ = CutsceneState::Inactive;
  float time_ = 0.0f;
  int startFrame_ = -1;
  int course_ = 0;  // bumped by every change of course
};

// The scene-data fields of items: "firetime", and "duration" for actions.
template <class T>
void ItemFields(engine::ComponentRegistry::Builder<T>& b) {
  b.Field("firetime", [](T& t, const nlohmann::json& v) {
    t.firetime = engine::ComponentRegistry::Convert<float>(v, "firetime");
  });
  if constexpr (std::is_base_of_v<GlobalAction, T>) {
    b.Field("duration", [](T& t, const nlohmann::json& v) {
      t.duration = engine::ComponentRegistry::Convert<float>(v, "duration");
    });
  }
}

// A scene reference from a field: a text (a name or path), or null for none.
SceneRef SceneRefValue(const nlohmann::json& v, const std::string& field);

}  // namespace cutscene
