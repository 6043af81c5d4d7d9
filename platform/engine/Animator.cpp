#include "platform/engine/Animator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

#include "platform/engine/Assets.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"

namespace engine {

namespace {

std::uint32_t Crc32(std::string_view s) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  std::uint32_t c = 0xFFFFFFFFu;
  for (unsigned char ch : s) c = table[(c ^ ch) & 0xFFu] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

std::unordered_map<const ClassInfo*, std::unordered_map<std::string, AnimationEvents::Method>>& eventMethods() {
  static std::unordered_map<const ClassInfo*, std::unordered_map<std::string, AnimationEvents::Method>> m;
  return m;
}

}  // namespace

// ---- records ----

bool AnimatorStateInfo::IsName(std::string_view name) const {
  int h = Animator::StringToHash(name);
  return h == fullPathHash || h == shortNameHash;
}

bool AnimatorStateInfo::IsTag(std::string_view tag) const { return Animator::StringToHash(tag) == tagHash; }

AnimationClip::AnimationClip(std::string name, float len, bool loop) : Object(std::move(name)), length(len), isLooping(loop) {}

AnimationClip* AnimationClip::Create(const std::string& name, float length, bool loop) {
  return Assets::Make<AnimationClip>(name, length, loop);
}

void AnimationClip::AddEvent(AnimationEvent e) {
  auto it = std::upper_bound(events_.begin(), events_.end(), e.time,
                             [](float t, const AnimationEvent& x) { return t < x.time; });
  events_.insert(it, std::move(e));
}

// ---- clip event methods ----

void AnimationEvents::RegisterFor(const ClassInfo& info, const std::string& name, Method method) {
  eventMethods()[&info][name] = std::move(method);
}

const AnimationEvents::Method* AnimationEvents::Find(const ClassInfo& info, std::string_view name) {
  auto& all = eventMethods();
  std::string key(name);
  for (const ClassInfo* c = &info; c; c = c->base) {
    auto it = all.find(c);
    if (it == all.end()) continue;
    auto m = it->second.find(key);
    if (m != it->second.end()) return &m->second;
  }
  return nullptr;
}

// ---- Animator ----

struct Animator::State {
  std::string name;
  Ref<AnimationClip> clip;
  float length = 1.0f;
  bool loop = false;
  float speed = 1.0f;
  std::vector<std::unique_ptr<StateMachineBehaviour>> behaviours;
  std::vector<std::pair<std::string, State*>> transitions;  // trigger -> target
};

struct Animator::Layer {
  std::string name;
  float weight = 1.0f;
  std::vector<std::unique_ptr<State>> states;
  State* current = nullptr;
  float time = 0.0f;  // seconds in the current state
};

Animator::Animator() { AddLayer("Base Layer"); }
Animator::~Animator() = default;

int Animator::StringToHash(std::string_view name) { return static_cast<int>(Crc32(name)); }

int Animator::AddLayer(const std::string& name) {
  auto l = std::make_unique<Layer>();
  l->name = name;
  l->weight = layers_.empty() ? 1.0f : 0.0f;
  layers_.push_back(std::move(l));
  return static_cast<int>(layers_.size()) - 1;
}

std::string Animator::GetLayerName(int layer) const {
  if (layer < 0 || layer >= layerCount()) return {};
  return layers_[static_cast<size_t>(layer)]->name;
}

int Animator::GetLayerIndex(std::string_view name) const {
  for (int i = 0; i < layerCount(); ++i)
    if (layers_[static_cast<size_t>(i)]->name == name) return i;
  return -1;
}

float Animator::GetLayerWeight(int layer) const {
  if (layer < 0 || layer >= layerCount()) return 0.0f;
  return layers_[static_cast<size_t>(layer)]->weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
  if (layer < 0 || layer >= layerCount()) return;
  layers_[static_cast<size_t>(layer)]->weight = weight;
}

void Animator::AddState(const std::string& name, int layer, AnimationClip* clip, float length, bool loop) {
  if (layer < 0 || layer >= layerCount()) {
    Debug::LogError("Animator.AddState: no layer " + std::to_string(layer));
    return;
  }
  if (FindState(layer, name)) {
    Debug::LogError("Animator.AddState: the layer already has a state " + name);
    return;
  }
  auto s = std::make_unique<State>();
  s->name = name;
  s->clip = clip;
  s->length = clip ? clip->length : length;
  s->loop = clip ? clip->isLooping : loop;
  layers_[static_cast<size_t>(layer)]->states.push_back(std::move(s));
}

bool Animator::HasState(int layer, int stateHash) const {
  if (layer < 0 || layer >= layerCount()) return false;
  const Layer& l = *layers_[static_cast<size_t>(layer)];
  for (auto& s : l.states)
    if (StringToHash(s->name) == stateHash || StringToHash(l.name + "." + s->name) == stateHash) return true;
  return false;
}

void Animator::AddTransition(const std::string& from, const std::string& to, const std::string& trigger, int layer) {
  State* a = FindState(layer, from);
  State* b = FindState(layer, to);
  if (!a || !b) {
    Debug::LogError("Animator.AddTransition: unknown state " + (a ? to : from));
    return;
  }
  a->transitions.emplace_back(trigger, b);
}

bool Animator::AttachBehaviour(const std::string& stateName, int layer, std::unique_ptr<StateMachineBehaviour> b) {
  State* s = FindState(layer, stateName);
  if (!s) {
    Debug::LogError("Animator.AddStateBehaviour: unknown state " + stateName);
    return false;
  }
  s->behaviours.push_back(std::move(b));
  return true;
}

std::vector<StateMachineBehaviour*> Animator::AllBehaviours() const {
  std::vector<StateMachineBehaviour*> out;
  for (auto& l : layers_)
    for (auto& s : l->states)
      for (auto& b : s->behaviours) out.push_back(b.get());
  return out;
}

Animator::State* Animator::FindState(int layer, std::string_view name) const {
  if (layer < 0 || layer >= layerCount()) return nullptr;
  const Layer& l = *layers_[static_cast<size_t>(layer)];
  for (auto& s : l.states)
    if (s->name == name || l.name + "." + s->name == name) return s.get();
  return nullptr;
}

AnimatorStateInfo Animator::InfoOf(int layer, const State* s, float time) const {
  AnimatorStateInfo info;
  if (!s) return info;
  info.shortNameHash = StringToHash(s->name);
  info.fullPathHash = StringToHash(layers_[static_cast<size_t>(layer)]->name + "." + s->name);
  info.length = s->length;
  info.normalizedTime = s->length > 0.0f ? time / s->length : 0.0f;
  info.speed = s->speed;
  info.loop = s->loop;
  info.tagHash = StringToHash("");
  return info;
}

void Animator::Enter(int layer, State* state, float normalizedTime) {
  Layer& l = *layers_[static_cast<size_t>(layer)];
  State* old = l.current;
  AnimatorStateInfo oldInfo = InfoOf(layer, old, l.time);
  l.current = state;
  l.time = normalizedTime * state->length;
  AnimatorStateInfo newInfo = InfoOf(layer, state, l.time);
  Ref<Animator> self(this);
  auto call = [&](State* s, bool enter, const AnimatorStateInfo& info) {
    std::vector<StateMachineBehaviour*> list;
    for (auto& b : s->behaviours) list.push_back(b.get());
    for (StateMachineBehaviour* b : list) {
      if (!self) return;
      detail::CallSafely(enter ? "OnStateEnter" : "OnStateExit", [&] {
        if (enter)
          b->OnStateEnter(this, info, layer);
        else
          b->OnStateExit(this, info, layer);
      });
    }
  };
  if (old) call(old, false, oldInfo);
  if (self) call(state, true, newInfo);
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  int found = -1;
  State* s = nullptr;
  if (layer >= 0) {
    s = FindState(layer, stateName);
    found = layer;
  } else {
    for (int i = 0; i < layerCount() && !s; ++i)
      if ((s = FindState(i, stateName))) found = i;
  }
  if (!s) {
    Debug::LogWarning("Animator.Play: State could not be found: " + std::string(stateName));
    return;
  }
  Enter(found, s, normalizedTime);
}

void Animator::SetTrigger(std::string_view name) { triggers_[std::string(name)] = true; }
void Animator::ResetTrigger(std::string_view name) { triggers_[std::string(name)] = false; }
bool Animator::GetTrigger(std::string_view name) const {
  auto it = triggers_.find(name);
  return it != triggers_.end() && it->second;
}
bool Animator::GetBool(std::string_view name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}
float Animator::GetFloat(std::string_view name) const {
  auto it = floats_.find(name);
  return it != floats_.end() ? it->second : 0.0f;
}
int Animator::GetInteger(std::string_view name) const {
  auto it = ints_.find(name);
  return it != ints_.end() ? it->second : 0;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  if (layer < 0 || layer >= layerCount()) {
    Debug::LogError("Invalid Layer Index '" + std::to_string(layer) + "'");
    return {};
  }
  const Layer& l = *layers_[static_cast<size_t>(layer)];
  return InfoOf(layer, l.current, l.time);
}

std::vector<AnimatorClipInfo> Animator::GetCurrentAnimatorClipInfo(int layer) const {
  if (layer < 0 || layer >= layerCount()) return {};
  const Layer& l = *layers_[static_cast<size_t>(layer)];
  if (!l.current || !l.current->clip) return {};
  return {AnimatorClipInfo{l.current->clip, 1.0f}};
}

std::string Animator::GetCurrentStateName(int layer) const {
  if (layer < 0 || layer >= layerCount()) return {};
  const Layer& l = *layers_[static_cast<size_t>(layer)];
  return l.current ? l.current->name : std::string();
}

bool Animator::FireEvent(const AnimationEvent& e) {
  GameObject* go = gameObject();
  if (!go || IsDestroyed()) return false;
  std::vector<Ref<MonoBehaviour>> receivers;
  for (auto& c : go->components())
    if (auto* mb = dynamic_cast<MonoBehaviour*>(c.get())) receivers.emplace_back(mb);
  bool received = false;
  for (auto& r : receivers) {
    MonoBehaviour* mb = r.get();
    if (!mb || !mb->isActiveAndEnabled()) continue;
    const ClassInfo& info = mb->classInfo();
    if (const AnimationEvents::Method* m = AnimationEvents::Find(info, e.functionName)) {
      received = true;
      detail::CallSafely("an animation event", [&] { (*m)(mb, e); });
    } else if (const ClassInfo::Message* msg = info.FindMessage(e.functionName)) {
      received = true;
      detail::CallSafely("an animation event", [&] { (*msg)(mb, e.stringParameter); });
    } else if (const ClassInfo::Method* plain = info.FindMethod(e.functionName)) {
      received = true;
      detail::CallSafely("an animation event", [&] { (*plain)(mb); });
    }
  }
  if (!received) {
    Debug::LogError("'" + go->name() + "' AnimationEvent '" + e.functionName + "' has no receiver! Are you missing a component?");
  }
  return received;
}

void Animator::FireClipEvents(int layer, State* s, float from, float to) {
  AnimationClip* clip = s->clip.get();
  if (!clip || clip->events().empty() || !(to > from)) return;
  float len = clip->length;
  Ref<Animator> self(this);
  std::vector<AnimationEvent> due;
  auto collect = [&](float a, float b, bool includeEnd) {
    for (auto& e : clip->events())
      if (e.time >= a && (e.time < b || (includeEnd && e.time == b))) due.push_back(e);
  };
  if (len <= 0.0f) {
    if (from == 0.0f) collect(0.0f, 0.0f, true);
  } else if (s->loop) {
    // One pass per cycle crossed, at most a bounded number in one frame.
    double k0 = std::floor(static_cast<double>(from) / len);
    double k1 = std::floor(static_cast<double>(to) / len);
    for (double k = k0; k <= k1 && k - k0 < 64; k += 1.0) {
      float base = static_cast<float>(k * len);
      float a = std::max(from, base) - base;
      float b = std::min(to, base + len) - base;
      collect(a, b, false);
    }
  } else if (from < len) {
    collect(from, std::min(to, len), to >= len);
  }
  for (auto& e : due) {
    if (!self || layers_[static_cast<size_t>(layer)]->current != s) return;
    AnimationEvent fired = e;
    fired.animatorClipInfo = AnimatorClipInfo{clip, 1.0f};
    fired.animatorStateInfo = InfoOf(layer, s, to);
    fired.isFiredByAnimator = true;
    FireEvent(fired);
  }
}

void Animator::Update() {
  Ref<Animator> self(this);
  float dt = Time::deltaTime() * speed;
  for (int i = 0; i < layerCount() && self; ++i) {
    Layer& l = *layers_[static_cast<size_t>(i)];
    if (!l.current) {
      if (!l.states.empty()) Enter(i, l.states.front().get(), 0.0f);
      continue;
    }
    State* s = l.current;
    // A set trigger with a transition from here is consumed and moves the layer.
    for (auto& [trigger, target] : s->transitions) {
      auto it = triggers_.find(trigger);
      if (it != triggers_.end() && it->second) {
        it->second = false;
        Enter(i, target, 0.0f);
        break;
      }
    }
    if (!self || l.current != s) continue;
    float from = l.time;
    l.time += dt * s->speed;
    FireClipEvents(i, s, from, l.time);
    if (!self || l.current != s) continue;
    AnimatorStateInfo info = InfoOf(i, s, l.time);
    std::vector<StateMachineBehaviour*> list;
    for (auto& b : s->behaviours) list.push_back(b.get());
    for (StateMachineBehaviour* b : list) {
      if (!self || l.current != s) break;
      detail::CallSafely("OnStateUpdate", [&] { b->OnStateUpdate(this, info, i); });
    }
  }
}

void RegisterAnimatorComponents() {
  ComponentRegistry::Register<Animator>("Animator").Field("speed", &Animator::speed);
}

namespace {
[[maybe_unused]] const bool g_registered = (RegisterAnimatorComponents(), true);
}

}  // namespace engine
