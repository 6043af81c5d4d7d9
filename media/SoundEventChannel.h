#pragma once
// One event path played through a sound module, keeping the emitter that plays it.
// The slider sound drives its sounds through channels: it makes one per sound, plays
// it, follows IsPlaying, sets the event parameter "Velocity" on EventEmitter, stops
// that emitter itself, and calls Cleanup when it lets the channel go.
//
// The end callback: when scripts have set m_entry (an entry of m_trigger),
// BaseEventCallback takes the channel's own listener off the entry's event (so that it
// fires once), and calls CallbackAction only while the entry is still in the trigger's
// list. Nothing here adds that listener or sets the entry; native code that wants the
// callback adds it with AddEndListener. Main thread only.

#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/audio/StudioEventEmitter.h"
#include "platform/engine/ui/UIEventSystem.h"

namespace media {

class SoundEventModule;

class SoundEventChannel : public std::enable_shared_from_this<SoundEventChannel> {
 public:
  using Entry = engine::EventTrigger::Entry;

  engine::Ref<engine::EventTrigger> m_trigger;
  std::shared_ptr<Entry> m_entry;
  std::mutex m_lockObj;  // guards the end callback's listener removal and entry test
  engine::Ref<SoundEventModule> m_soundEventModule;
  std::string m_eventPath;
  std::function<void()> CallbackAction;
  engine::Ref<audio::StudioEventEmitter> EventEmitter;

  // Stores the path, module and trigger and clears CallbackAction; m_entry and
  // EventEmitter stay as they are.
  void Init(SoundEventModule* module, const std::string& path, engine::EventTrigger* trigger);
  // EventEmitter := the module's Play of the path; nothing without a live module.
  void Play();
  // The emitter exists and plays.
  bool IsPlaying() const;
  // Takes m_entry out of the trigger's entries; the emitter is not stopped.
  void Cleanup();
  void BaseEventCallback(engine::BaseEventData* data);

  // Adds BaseEventCallback as a listener of m_entry's event (nothing without an entry,
  // or for a channel not held by a shared_ptr); the listener does nothing once the
  // channel is gone.
  void AddEndListener();

 private:
  engine::ListenerId endListener_ = 0;
  std::weak_ptr<Entry> endListenerEntry_;
};

}  // namespace media
