#include "media/SoundEventChannel.h"

#include <algorithm>

#include "media/SoundEventModule.h"

namespace media {

void SoundEventChannel::Init(SoundEventModule* module, const std::string& path, engine::EventTrigger* trigger) {
  m_eventPath = path;
  CallbackAction = nullptr;
  m_soundEventModule = module;
  m_trigger = trigger;
}

void SoundEventChannel::Play() {
  SoundEventModule* module = m_soundEventModule.get();
  if (!module) return;
  EventEmitter = module->Play(m_eventPath, false, false);
}

bool SoundEventChannel::IsPlaying() const {
  audio::StudioEventEmitter* e = EventEmitter.get();
  return e && e->IsPlaying();
}

void SoundEventChannel::Cleanup() {
  engine::EventTrigger* trigger = m_trigger.get();
  if (m_entry && trigger) trigger->RemoveEntry(*m_entry);
}

void SoundEventChannel::AddEndListener() {
  std::weak_ptr<SoundEventChannel> self = weak_from_this();
  if (!m_entry || self.expired()) return;
  endListener_ = m_entry->callback.AddListener([self](engine::BaseEventData* data) {
    if (auto channel = self.lock()) channel->BaseEventCallback(data);
  });
  endListenerEntry_ = m_entry;
}

void SoundEventChannel::BaseEventCallback(engine::BaseEventData* data) {
  std::shared_ptr<Entry> entry = m_entry;
  engine::EventTrigger* trigger = m_trigger.get();
  if (!entry || !trigger) return;
  bool stillThere = false;
  {
    std::lock_guard lock(m_lockObj);
    if (endListener_ != 0 && endListenerEntry_.lock() == entry) {
      entry->callback.RemoveListener(endListener_);
      endListener_ = 0;
    }
    const auto& list = trigger->triggers();
    stillThere = std::find(list.begin(), list.end(), entry) != list.end();
  }
  if (stillThere && CallbackAction) {
    auto action = CallbackAction;  // the action may replace itself
    action();
  }
}

}  // namespace media
