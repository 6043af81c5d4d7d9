#include "platform/audio/Studio.h"

#include <cmath>
#include <memory>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/core/Files.h"
#include "platform/core/Format.h"
#include "platform/core/Numbers.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Paths.h"

namespace audio {

namespace {

struct Bank {
  std::vector<EventDescription> events;
  std::vector<std::string> vcas;
};

struct State {
  std::map<std::string, int> named{{"Master", 1}};  // bank name -> namings
  std::map<std::string, bool> tried;                // named banks read since named
  std::map<std::string, Bank> banks;                 // loaded, by name
  std::vector<std::string> loadOrder;                // loaded bank names, first loaded first
  std::map<std::string, EventDescription> events;    // by path
  std::map<std::string, engine::Ref<VCA>> vcas;      // by path
  std::vector<engine::Ref<EventInstance>> instances;
  std::vector<std::string> journal;
  bool hookLive = false;
};

State& state() {
  static State s;
  return s;
}

// Lives as long as the render hook: Engine::Reset drops the hook, and with it the state.
struct HookGuard {
  ~HookGuard() {
    state().hookLive = false;
    Studio::Reset();
  }
};

void EnsureHook() {
  State& s = state();
  if (s.hookLive) return;
  s.hookLive = true;
  auto guard = std::make_shared<HookGuard>();
  engine::Engine::AddRenderHook([guard] { Studio::Update(engine::Time::unscaledDeltaTime()); });
}

std::string Id(const engine::Object& o) { return "#" + std::to_string(o.GetInstanceID()); }

bool FiniteNonNegative(const nlohmann::json& v) {
  return v.is_number() && std::isfinite(v.get<double>()) && v.get<double>() >= 0.0;
}

// The bank's description, or the reason it is refused.
std::optional<Bank> ParseBank(const std::string& name, const std::string& text, std::string& why) {
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    why = "not a JSON object";
    return std::nullopt;
  }
  Bank bank;
  if (auto it = doc.find("events"); it != doc.end()) {
    if (!it->is_array()) {
      why = "\"events\" is not a list";
      return std::nullopt;
    }
    for (const auto& e : *it) {
      if (!e.is_object() || !e.contains("path") || !e["path"].is_string() || e["path"].get<std::string>().empty()) {
        why = "an event without a path";
        return std::nullopt;
      }
      EventDescription d;
      d.path = e["path"].get<std::string>();
      d.bank = name;
      if (auto f = e.find("length"); f != e.end()) {
        if (!FiniteNonNegative(*f)) {
          why = "event " + d.path + ": bad length";
          return std::nullopt;
        }
        d.length = f->get<float>();
      }
      if (auto f = e.find("loop"); f != e.end()) {
        if (!f->is_boolean()) {
          why = "event " + d.path + ": bad loop flag";
          return std::nullopt;
        }
        d.loop = f->get<bool>();
      }
      if (auto f = e.find("fadeOut"); f != e.end()) {
        if (!FiniteNonNegative(*f)) {
          why = "event " + d.path + ": bad fade-out";
          return std::nullopt;
        }
        d.fadeOut = f->get<float>();
      }
      if (auto f = e.find("parameters"); f != e.end()) {
        if (!f->is_object()) {
          why = "event " + d.path + ": bad parameters";
          return std::nullopt;
        }
        for (const auto& [k, v] : f->items()) {
          if (!v.is_number() || !std::isfinite(v.get<double>())) {
            why = "event " + d.path + ": bad parameter " + k;
            return std::nullopt;
          }
          d.parameters[k] = v.get<float>();
        }
      }
      bank.events.push_back(std::move(d));
    }
  }
  if (auto it = doc.find("vcas"); it != doc.end()) {
    if (!it->is_array()) {
      why = "\"vcas\" is not a list";
      return std::nullopt;
    }
    for (const auto& v : *it) {
      if (!v.is_string() || v.get<std::string>().empty()) {
        why = "a VCA without a path";
        return std::nullopt;
      }
      bank.vcas.push_back(v.get<std::string>());
    }
  }
  return bank;
}

// The lookups from the loaded banks, first loaded first; VCAs keep their volume while a
// bank still holds them.
void Reindex() {
  State& s = state();
  s.events.clear();
  std::map<std::string, engine::Ref<VCA>> vcas;
  for (const std::string& name : s.loadOrder) {
    const Bank& bank = s.banks[name];
    for (const EventDescription& d : bank.events) s.events.emplace(d.path, d);
    for (const std::string& path : bank.vcas) {
      if (vcas.count(path)) continue;
      auto old = s.vcas.find(path);
      if (old != s.vcas.end() && old->second)
        vcas.emplace(path, old->second);
      else
        vcas.emplace(path, engine::Ref<VCA>(engine::Assets::Make<VCA>(path)));
    }
  }
  for (auto& [path, ref] : s.vcas)
    if (!vcas.count(path) && ref) engine::Object::DestroyImmediate(ref.get());
  s.vcas = std::move(vcas);
}

// Reads every named bank not read since it was named.
void LoadNamedBanks() {
  EnsureHook();
  State& s = state();
  std::vector<std::string> due;
  for (const auto& [name, count] : s.named)
    if (count > 0 && !s.tried[name]) due.push_back(name);
  for (const std::string& name : due) {
    s.tried[name] = true;
    Studio::LoadBank(name);
  }
}

}  // namespace

// ---- EventInstance ----

EventInstance::EventInstance(EventDescription description)
    : engine::Object(description.path), description_(std::move(description)), parameters_(description_.parameters) {}

void EventInstance::start() {
  state_ = PlaybackState::Playing;
  position_ = 0.0f;
  fadeLeft_ = 0.0f;
  startFrame_ = engine::Time::frameCount();
  Studio::Note("start " + path() + " " + Id(*this));
}

void EventInstance::stop(StopMode mode) {
  if (state_ == PlaybackState::Stopped) return;
  if (mode == StopMode::AllowFadeout && description_.fadeOut > 0.0f) {
    if (state_ == PlaybackState::Stopping) return;
    state_ = PlaybackState::Stopping;
    fadeLeft_ = description_.fadeOut;
    Studio::Note("stop " + path() + " " + Id(*this) + " fadeout");
    return;
  }
  Studio::Note("stop " + path() + " " + Id(*this) + (mode == StopMode::Immediate ? " immediate" : " fadeout"));
  state_ = PlaybackState::Stopped;
  if (released_) engine::Object::DestroyImmediate(this);
}

void EventInstance::release() {
  released_ = true;
  if (state_ == PlaybackState::Stopped) engine::Object::DestroyImmediate(this);
}

void EventInstance::setParameter(const std::string& name, float value) {
  parameters_[name] = value;
  Studio::Note("parameter " + path() + " " + Id(*this) + " " + name + "=" + core::FormatFloat(value));
}

std::optional<float> EventInstance::getParameter(const std::string& name) const {
  auto it = parameters_.find(name);
  if (it == parameters_.end()) return std::nullopt;
  return it->second;
}

void EventInstance::Finish(const char* how) {
  state_ = PlaybackState::Stopped;
  Studio::Note(std::string(how) + " " + path() + " " + Id(*this));
  if (released_) engine::Object::DestroyImmediate(this);
}

void EventInstance::Advance(float dt) {
  if (state_ == PlaybackState::Stopped || startFrame_ == engine::Time::frameCount()) return;
  if (!(dt > 0.0f) || !std::isfinite(dt)) return;
  position_ += dt;
  if (state_ == PlaybackState::Stopping) {
    fadeLeft_ -= dt;
    if (fadeLeft_ <= 0.0f) Finish("faded");
    return;
  }
  if (description_.loop) {
    if (description_.length > 0.0f) position_ = std::fmod(position_, description_.length);
    return;
  }
  if (position_ >= description_.length) {
    position_ = description_.length;
    Finish("end");
  }
}

// ---- VCA ----

void VCA::setVolume(float volume) {
  volume_ = volume;
  Studio::Note("volume " + path_ + " " + core::FormatFloat(volume));
}

// ---- Studio ----

namespace Studio {

std::string BankPath(const std::string& name) {
  return core::Format("{0}/{1}.bank", engine::Paths::PersistentData() + "/patch/data", name);
}

void NameBank(const std::string& name) {
  State& s = state();
  if (s.named[name]++ == 0) s.tried[name] = false;
}

void ForgetBank(const std::string& name) {
  State& s = state();
  auto it = s.named.find(name);
  if (it == s.named.end() || it->second <= 0) return;
  if (--it->second == 0) {
    s.tried[name] = false;
    UnloadBank(name);
  }
}

bool LoadBank(const std::string& name) {
  EnsureHook();
  State& s = state();
  const std::string path = BankPath(name);
  auto refuse = [&](const std::string& why) {
    engine::Debug::LogWarning("audio: bank '" + name + "' " + why);
    Note("bank " + name + " missing");
    return false;
  };
  if (!core::files::IsRelativeName(name + ".bank")) return refuse("is not a file name");
  std::string text;
  if (std::error_code ec = core::files::ReadFile(path, kMaxBankBytes, text)) {
    if (ec == std::errc::no_such_file_or_directory) return refuse("not found: " + path);
    return refuse("cannot be read: " + core::files::Describe(ec, path));
  }
  std::string why;
  std::optional<Bank> bank = ParseBank(name, text, why);
  if (!bank) return refuse("is malformed (" + path + "): " + why);
  if (!s.banks.count(name)) s.loadOrder.push_back(name);
  s.banks[name] = std::move(*bank);
  Reindex();
  Note("bank " + name + " loaded");
  return true;
}

void UnloadBank(const std::string& name) {
  State& s = state();
  if (!s.banks.erase(name)) return;
  std::erase(s.loadOrder, name);
  Reindex();
  Note("bank " + name + " unloaded");
}

bool HasBankLoaded(const std::string& name) {
  LoadNamedBanks();
  return state().banks.count(name) != 0;
}

const EventDescription* GetEvent(const std::string& path) {
  LoadNamedBanks();
  auto it = state().events.find(path);
  return it == state().events.end() ? nullptr : &it->second;
}

EventInstance* CreateInstance(const std::string& path) {
  const EventDescription* d = GetEvent(path);
  if (!d) {
    engine::Debug::LogWarning("audio: event not found: '" + path + "'");
    return nullptr;
  }
  return CreateInstance(*d);
}

EventInstance* CreateInstance(const EventDescription& description) {
  EnsureHook();
  auto* instance = engine::Assets::Make<EventInstance>(description);
  state().instances.emplace_back(instance);
  return instance;
}

VCA* GetVCA(const std::string& path) {
  LoadNamedBanks();
  auto it = state().vcas.find(path);
  if (it == state().vcas.end() || !it->second) {
    engine::Debug::LogWarning("audio: VCA not found: '" + path + "'");
    return nullptr;
  }
  return it->second.get();
}

void PlayOneShot(const std::string& path, engine::Vector3 position) {
  EventInstance* instance = CreateInstance(path);
  if (!instance) return;
  instance->position3D = position;
  Note("oneshot " + path + " " + Id(*instance) + " at (" + core::FormatFloat(position.x) + ", " +
       core::FormatFloat(position.y) + ", " + core::FormatFloat(position.z) + ")");
  instance->start();
  instance->release();
}

std::vector<EventInstance*> Instances() {
  std::vector<EventInstance*> out;
  for (auto& r : state().instances)
    if (r) out.push_back(r.get());
  return out;
}

const std::vector<std::string>& Journal() { return state().journal; }
void ClearJournal() { state().journal.clear(); }
void Note(std::string line) { state().journal.push_back(std::move(line)); }

void Update(float dt) {
  State& s = state();
  std::erase_if(s.instances, [](const engine::Ref<EventInstance>& r) { return !r; });
  auto live = s.instances;  // an instance may be destroyed as it advances
  for (auto& r : live)
    if (EventInstance* i = r.get()) i->Advance(dt);
}

void Reset() {
  State& s = state();
  for (auto& r : s.instances)
    if (r) engine::Object::DestroyImmediate(r.get());
  for (auto& [path, r] : s.vcas)
    if (r) engine::Object::DestroyImmediate(r.get());
  const bool hook = s.hookLive;
  s = State{};
  s.hookLive = hook;
}

}  // namespace Studio

}  // namespace audio
