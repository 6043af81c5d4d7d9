#include "ui/SliderSoundController.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "ui/TwirlModule.h"

namespace ui {

namespace {
SliderSoundController::SoundProvider& provider() {
  static SliderSoundController::SoundProvider p;
  return p;
}

// Takes the first occurrence out of the list.
void RemoveFirst(std::vector<std::shared_ptr<SliderSoundChannel>>& list, const std::shared_ptr<SliderSoundChannel>& c) {
  if (auto it = std::find(list.begin(), list.end(), c); it != list.end()) list.erase(it);
}
}  // namespace

void SliderSoundController::SetSoundProvider(SoundProvider p) { provider() = std::move(p); }

const SliderSoundController::SoundProvider& SliderSoundController::soundProvider() { return provider(); }

bool SliderSoundController::IsSoundModule(const engine::Component* c) {
  return c && provider().isModule && provider().isModule(c);
}

void SliderSoundController::ResetStatics() { provider() = SoundProvider{}; }

void SliderSoundController::beginDrag(engine::BaseEventData*) { PlayNew(); }

void SliderSoundController::beginClickPlay(const std::string&) { PlayNew(); }

void SliderSoundController::PlayNew() {
  if (!SoundEventPath || SoundEventPath->empty()) return;
  if (!provider().newChannel) return;
  std::shared_ptr<SliderSoundChannel> channel = provider().newChannel();
  if (!channel) return;
  channel->Init(SoundEventModule.get(), *SoundEventPath, m_trigger.get());
  channel->Play();
  m_listChannel.push_back(std::move(channel));
}

void SliderSoundController::Start() {
  if (overrideLuaControl) {
    engine::EventTrigger* trigger = GetComponent<engine::EventTrigger>();
    if (!trigger) trigger = gameObject()->AddComponent<engine::EventTrigger>();
    if (trigger) {
      engine::Ref<SliderSoundController> self(this);
      trigger->AddEntry(engine::EventTriggerType::PointerDown).callback.AddListener([self](engine::BaseEventData*) {
        if (SliderSoundController* s = self.get()) s->beginClickPlay(std::string());
      });
    }
  }
  if (provider().moduleOf) SoundEventModule = provider().moduleOf(gameObject());
  twirlModule = GetComponent<TwirlModule>();
}

void SliderSoundController::FixedUpdate() {
  TwirlModule* twirl = twirlModule.get();
  if (!twirl) return;
  float v = (std::log10(twirl->speed) + offset) / factor;
  if (twirl->isDragging && v < speed)
    v = engine::Mathf::Lerp(speed, 0.0f, engine::Mathf::Clamp01(engine::Time::deltaTime() * damp));
  speed = v;
  if (twirl->isDragging) isDragged = true;
  if (std::isinf(speed)) speed = 0.0f;

  std::vector<std::shared_ptr<SliderSoundChannel>> channels = m_listChannel;
  for (const std::shared_ptr<SliderSoundChannel>& channel : channels) {
    if (!channel) continue;
    if (isDragged && speed == 0.0f && !twirl->isDragging) {
      if (audio::StudioEventEmitter* e = channel->EventEmitter()) e->Stop();
      isDragged = false;
    }
    if (channel->IsPlaying()) {
      if (audio::StudioEventEmitter* e = channel->EventEmitter()) e->SetParameter("Velocity", speed);
    } else {
      channel->Cleanup();
      RemoveFirst(m_listChannel, channel);
    }
  }
}

void SliderSoundController::OnDisable() {
  std::vector<std::shared_ptr<SliderSoundChannel>> channels = m_listChannel;
  for (const std::shared_ptr<SliderSoundChannel>& channel : channels) {
    if (!channel) continue;
    if (audio::StudioEventEmitter* e = channel->EventEmitter()) e->Stop();
    channel->Cleanup();
    RemoveFirst(m_listChannel, channel);
  }
}

}  // namespace ui
