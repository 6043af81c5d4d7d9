#include "media/SoundEventModule.h"

#include "media/SoundParamList.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/physics/CharacterController.h"

namespace media {

std::vector<audio::StudioEventEmitter*> SoundEventModule::LiveEmitters() const {
  std::vector<audio::StudioEventEmitter*> out;
  out.reserve(eventEmitter.size());
  for (const auto& e : eventEmitter)
    if (audio::StudioEventEmitter* live = e.get()) out.push_back(live);
  return out;
}

audio::StudioEventEmitter* SoundEventModule::Play(const std::string& path, bool useFootmap, bool useTurnSpeed) {
  audio::StudioEventEmitter* chosen = nullptr;
  for (audio::StudioEventEmitter* e : LiveEmitters()) {
    if (!e->IsPlaying()) {
      chosen = e;
      break;
    }
  }
  if (!chosen) {
    engine::GameObject* go = gameObject();
    if (!go || go->destroying() || go->IsDestroyed()) return nullptr;
    chosen = go->AddComponent<audio::StudioEventEmitter>();
    if (!chosen) return nullptr;
    eventEmitter.emplace_back(chosen);
  }
  engine::Ref<audio::StudioEventEmitter> ref(chosen);
  chosen->Cleanup();
  if (!path.empty()) chosen->Event = path;
  chosen->Play();
  return ref.get();
}

void SoundEventModule::PlayOneShot(const std::string& path, bool useFootmap, bool useTurnSpeed) {
  Play(path, useFootmap, useTurnSpeed);
}

void SoundEventModule::PlayOneShotAnim(const engine::AnimationEvent& e) { PlayOneShot(e.stringParameter, false, false); }

void SoundEventModule::StopByEvent(const std::string& path) {
  for (audio::StudioEventEmitter* e : LiveEmitters())
    if (path.empty() || (!e->Event.empty() && e->Event == path)) e->Stop();
}

void SoundEventModule::StopByEventAndMode(const std::string& path, audio::StopMode mode) {
  for (audio::StudioEventEmitter* e : LiveEmitters())
    if (path.empty() || (!e->Event.empty() && e->Event == path)) e->Stop(mode);
}

void SoundEventModule::SetParameter(const std::string& name, float value, audio::EventInstance* instance) {
  for (audio::StudioEventEmitter* e : LiveEmitters()) {
    if (!instance) {
      e->SetParameter(name, value);
    } else if (e->instance() == instance) {
      e->SetParameter(name, value);
    }
  }
}

void SoundEventModule::StopByInstance(audio::EventInstance* instance) {
  if (!instance) return;
  for (audio::StudioEventEmitter* e : LiveEmitters())
    if (e->instance() == instance) e->Stop();
}

void SoundEventModule::Start() {
  engine::GameObject* go = gameObject();
  if (!go) return;
  if (!go->CompareTag("Player") && go->GetComponent<engine::CharacterController>()) go->set_tag("Player");
  paramcontainer = go->GetComponent<SoundParamList>();
}

void SoundEventModule::OnDestroy() {
  for (audio::StudioEventEmitter* e : LiveEmitters()) e->Stop();
}

}  // namespace media
