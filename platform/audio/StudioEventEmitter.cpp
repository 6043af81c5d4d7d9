#include "platform/audio/StudioEventEmitter.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"

namespace audio {

void StudioEventEmitter::Play() {
  if (!lookedUp_) {
    if (Event.empty()) return;
    const EventDescription* d = Studio::GetEvent(Event);
    if (!d) {
      engine::Debug::LogWarning("audio: event not found: '" + Event + "'");
      return;
    }
    lookedUp_ = *d;
  }
  EventInstance* instance = instance_.get();
  if (!instance || instance->released() || instance->path() != lookedUp_->path) {
    if (instance) instance->release();
    instance = Studio::CreateInstance(*lookedUp_);
    instance_ = instance;
  }
  if (transform()) {
    glm::vec3 p = transform()->position();
    instance->position3D = {p.x, p.y, p.z};
  }
  instance->start();
}

void StudioEventEmitter::Stop() { Stop(AllowFadeout ? StopMode::AllowFadeout : StopMode::Immediate); }

void StudioEventEmitter::Stop(StopMode mode) {
  if (mode != StopMode::AllowFadeout && mode != StopMode::Immediate) {
    engine::Debug::LogWarning("audio: invalid stop mode " + std::to_string(static_cast<int>(mode)));
    return;
  }
  engine::Ref<EventInstance> held = std::move(instance_);
  instance_.reset();
  if (EventInstance* i = held.get()) {
    i->stop(mode);
    i->release();
  }
}

void StudioEventEmitter::Cleanup() {
  engine::Ref<EventInstance> held = std::move(instance_);
  instance_.reset();
  if (EventInstance* i = held.get()) i->release();
  lookedUp_.reset();
}

bool StudioEventEmitter::IsPlaying() const {
  EventInstance* i = instance_.get();
  return i && i->isPlaying();
}

void StudioEventEmitter::SetParameter(const std::string& name, float value) {
  if (EventInstance* i = instance_.get()) i->setParameter(name, value);
}

void StudioEventEmitter::OnDestroy() { Stop(); }

void BankLoader::Start() {
  for (const std::string& name : banks) {
    Studio::NameBank(name);
    named_.push_back(name);
  }
}

void BankLoader::OnDestroy() {
  auto named = std::move(named_);
  named_.clear();
  for (const std::string& name : named) Studio::ForgetBank(name);
}

void RegisterComponents() {
  using R = engine::ComponentRegistry;
  R::Register<StudioEventEmitter>("StudioEventEmitter")
      .Field("Event", &StudioEventEmitter::Event)
      .Field("AllowFadeout", &StudioEventEmitter::AllowFadeout);
  R::Register<BankLoader>("BankLoader").Field("banks", &BankLoader::banks);
}

namespace {
[[maybe_unused]] const bool g_registered = (RegisterComponents(), true);
}

}  // namespace audio
