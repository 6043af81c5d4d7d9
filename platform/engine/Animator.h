#pragma once
// Animation as a small state machine stand-in: an Animator with named states on layers,
// each state optionally playing a clip; triggers that move along transitions; state
// behaviours told when their state is entered and left; clip events delivered to the
// animator's object by function name.
//
// Play() switches at once: the old state's behaviours get OnStateExit, the new state's
// OnStateEnter, each with the layer index. A layer with states enters its default state
// (the first added) in the animator's first frame. Each frame the state's time advances
// by the frame's delta times speed; a set trigger takes the first transition from the
// current state that names it (and is consumed); clip events whose time is passed fire.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace engine {

class Animator;

// Registers Animator (also done when the library starts).
void RegisterAnimatorComponents();

class AnimationClip;

struct AnimatorClipInfo {
  Ref<AnimationClip> clip;
  float weight = 1.0f;
};

struct AnimatorStateInfo {
  int fullPathHash = 0;   // hash of "LayerName.StateName"
  int shortNameHash = 0;  // hash of "StateName"
  float normalizedTime = 0.0f;  // whole part: loops done
  float length = 0.0f;          // seconds
  float speed = 1.0f;
  bool loop = false;
  int tagHash = 0;
  // The state's short name or full path ("Base Layer.Idle").
  bool IsName(std::string_view name) const;
  bool IsTag(std::string_view tag) const;
};

struct AnimationEvent {
  std::string functionName;
  std::string stringParameter;
  float floatParameter = 0.0f;
  int intParameter = 0;
  Ref<Object> objectReferenceParameter;
  float time = 0.0f;  // seconds into the clip
  AnimatorClipInfo animatorClipInfo;
  AnimatorStateInfo animatorStateInfo;
  bool isFiredByAnimator = false;
};

class AnimationClip : public Object {
 public:
  const char* TypeName() const override { return "AnimationClip"; }
  // A clip owned by the asset store.
  static AnimationClip* Create(const std::string& name, float length, bool loop = false);

  float length = 0.0f;
  bool isLooping = false;
  float frameRate = 60.0f;
  // Kept in time order.
  void AddEvent(AnimationEvent e);
  const std::vector<AnimationEvent>& events() const { return events_; }

  AnimationClip(std::string name, float length, bool loop);

 private:
  std::vector<AnimationEvent> events_;
};

// A state's callback object. Owned by its state.
class StateMachineBehaviour : public Object {
 public:
  const char* TypeName() const override { return "StateMachineBehaviour"; }
  virtual void OnStateEnter(Animator* animator, const AnimatorStateInfo& stateInfo, int layerIndex) {}
  virtual void OnStateExit(Animator* animator, const AnimatorStateInfo& stateInfo, int layerIndex) {}
  virtual void OnStateUpdate(Animator* animator, const AnimatorStateInfo& stateInfo, int layerIndex) {}
};

// Methods taking an AnimationEvent, callable by clip events (per component class).
namespace AnimationEvents {
using Method = std::function<void(Component*, const AnimationEvent&)>;
template <class T>
void Register(const std::string& name, void (T::*method)(const AnimationEvent&));
void RegisterFor(const ClassInfo& info, const std::string& name, Method method);
const Method* Find(const ClassInfo& info, std::string_view name);
}  // namespace AnimationEvents

class Animator : public MonoBehaviour {
  Z5_COMPONENT(Animator, MonoBehaviour)
 public:
  Animator();
  ~Animator() override;

  // Animator.StringToHash: CRC-32 of the text, as a signed integer.
  static int StringToHash(std::string_view name);

  // Layers: layer 0 "Base Layer" always exists.
  int AddLayer(const std::string& name);
  int layerCount() const { return static_cast<int>(layers_.size()); }
  std::string GetLayerName(int layer) const;
  int GetLayerIndex(std::string_view name) const;  // -1 when absent
  float GetLayerWeight(int layer) const;
  void SetLayerWeight(int layer, float weight);

  // Adds a state (the first of a layer is its default). A clip gives the state its
  // length and loop flag; without one the state lasts `length` seconds.
  void AddState(const std::string& name, int layer = 0, AnimationClip* clip = nullptr, float length = 1.0f,
                bool loop = false);
  bool HasState(int layer, int stateHash) const;
  // A transition taken when `trigger` is set while `from` is the current state.
  void AddTransition(const std::string& from, const std::string& to, const std::string& trigger, int layer = 0);

  // A behaviour attached to the state (null, with an error log, when the state is absent).
  template <class T, class... A>
  T* AddStateBehaviour(const std::string& stateName, int layer = 0, A&&... args) {
    auto b = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = b.get();
    if (!AttachBehaviour(stateName, layer, std::move(b))) return nullptr;
    return raw;
  }
  template <class T>
  T* GetBehaviour() const {
    for (StateMachineBehaviour* b : AllBehaviours())
      if (auto* t = dynamic_cast<T*>(b)) return t;
    return nullptr;
  }

  // Switches the layer to the state at once (layer -1: the first layer that has it).
  // An unknown state logs a warning and changes nothing.
  void Play(std::string_view stateName, int layer = -1, float normalizedTime = 0.0f);
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool GetTrigger(std::string_view name) const;
  void SetBool(std::string_view name, bool v) { bools_[std::string(name)] = v; }
  bool GetBool(std::string_view name) const;
  void SetFloat(std::string_view name, float v) { floats_[std::string(name)] = v; }
  float GetFloat(std::string_view name) const;
  void SetInteger(std::string_view name, int v) { ints_[std::string(name)] = v; }
  int GetInteger(std::string_view name) const;

  float speed = 1.0f;

  // An invalid layer logs an error and gives an empty record.
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  std::vector<AnimatorClipInfo> GetCurrentAnimatorClipInfo(int layer) const;
  // The current state's short name ("" when none).
  std::string GetCurrentStateName(int layer) const;

  // Delivers a clip event to the animator's object: to each active and enabled
  // behaviour whose class has a method of that name, taking the event (AnimationEvents),
  // else taking a text (the string parameter), else taking nothing. Logs an error when
  // nothing receives it. True when some method was called.
  bool FireEvent(const AnimationEvent& e);

  void Update() override;

 private:
  struct State;
  struct Layer;
  bool AttachBehaviour(const std::string& stateName, int layer, std::unique_ptr<StateMachineBehaviour> b);
  std::vector<StateMachineBehaviour*> AllBehaviours() const;
  State* FindState(int layer, std::string_view name) const;
  void Enter(int layer, State* state, float normalizedTime);
  AnimatorStateInfo InfoOf(int layer, const State* state, float time) const;
  void FireClipEvents(int layer, State* state, float from, float to);

  std::vector<std::unique_ptr<Layer>> layers_;
  std::map<std::string, bool, std::less<>> triggers_;
  std::map<std::string, bool, std::less<>> bools_;
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, int, std::less<>> ints_;
};

template <class T>
void AnimationEvents::Register(const std::string& name, void (T::*method)(const AnimationEvent&)) {
  RegisterFor(T::StaticClassInfo(), name,
              [method](Component* c, const AnimationEvent& e) { (static_cast<T*>(c)->*method)(e); });
}

}  // namespace engine
