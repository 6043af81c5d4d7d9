#pragma once
// The middleware's components: StudioEventEmitter, which plays one event at a time on
// its object, and BankLoader, which names banks of the scene for loading (see Studio.h).

#include <optional>
#include <string>
#include <vector>

#include "platform/audio/Studio.h"
#include "platform/engine/Component.h"

namespace audio {

// Registers StudioEventEmitter and BankLoader (also done when the library starts).
void RegisterComponents();

class StudioEventEmitter : public engine::MonoBehaviour {
  Z5_COMPONENT(StudioEventEmitter, engine::MonoBehaviour)
 public:
  std::string Event;          // the event path
  bool AllowFadeout = true;  // what Stop() does

  // Starts the event: the description looked up at the last play is used again until
  // Cleanup (an empty path plays nothing, an unknown one logs a warning). A held
  // instance of that event starts again from its beginning; otherwise a new one plays.
  void Play();
  // Stops the held instance (fading out when AllowFadeout), releases it and holds
  // none: the emitter is idle at once, while the instance may still fade out.
  void Stop();
  void Stop(StopMode mode);
  // Releases the held instance (which plays to its end) and forgets the looked-up
  // event, so that a changed path takes effect at the next play.
  void Cleanup();
  // Holds an instance that has not stopped.
  bool IsPlaying() const;
  // On the held instance; nothing without one.
  void SetParameter(const std::string& name, float value);
  EventInstance* instance() const { return instance_.get(); }

  void OnDestroy() override;

 private:
  engine::Ref<EventInstance> instance_;
  std::optional<EventDescription> lookedUp_;
};

// Names its banks while it lives (from its start to its destruction).
class BankLoader : public engine::MonoBehaviour {
  Z5_COMPONENT(BankLoader, engine::MonoBehaviour)
 public:
  std::vector<std::string> banks;

  void Start() override;
  void OnDestroy() override;

 private:
  std::vector<std::string> named_;
};

}  // namespace audio
