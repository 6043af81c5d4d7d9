#pragma once
// Plays sound events while a turntable on the same object is dragged, and feeds the
// turning speed to them as the event parameter "Velocity".
//
// Each beginDrag or beginClickPlay starts SoundEventPath on a new channel of the
// object's sound module and follows it in m_listChannel until it ends (then cleans it
// up) or the component is disabled (then stops it). Every physics step the value
// (log10(turntable speed) + offset) / factor rises at once while dragging, falls
// smoothly by damp, and is 0 at rest; the first time the turntable rests after a drag,
// the first followed channel's emitter is stopped.
//
// The sound module and its channels belong to the sound subsystem, which plugs them in
// through SetSoundProvider; without a provider no module is found and nothing plays.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/StudioEventEmitter.h"
#include "platform/engine/Component.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UIEventSystem.h"

namespace ui {

class TwirlModule;

// One sound that the slider sound starts and follows: an event path played through a
// sound module, keeping the emitter that plays it.
class SliderSoundChannel {
 public:
  virtual ~SliderSoundChannel() = default;
  virtual void Init(engine::MonoBehaviour* module, const std::string& path, engine::EventTrigger* trigger) = 0;
  virtual void Play() = 0;
  virtual bool IsPlaying() const = 0;
  // Lets go of the channel's trigger entry; the emitter is not stopped.
  virtual void Cleanup() = 0;
  // The emitter of the last Play, or null.
  virtual audio::StudioEventEmitter* EventEmitter() const = 0;
};

class SliderSoundController : public engine::MonoBehaviour {
  Z5_COMPONENT(SliderSoundController, engine::MonoBehaviour)
 public:
  // What the sound subsystem provides: the object's sound module (added when missing;
  // null when none can be), whether a component is a sound module, and a new channel.
  struct SoundProvider {
    std::function<engine::MonoBehaviour*(engine::GameObject*)> moduleOf;
    std::function<bool(const engine::Component*)> isModule;
    std::function<std::shared_ptr<SliderSoundChannel>()> newChannel;
  };
  static void SetSoundProvider(SoundProvider provider);
  static const SoundProvider& soundProvider();
  // Whether the component is a sound module (false without a provider).
  static bool IsSoundModule(const engine::Component* c);

  engine::Ref<engine::MonoBehaviour> SoundEventModule;
  std::optional<std::string> SoundEventPath;
  engine::Ref<engine::EventTrigger> m_trigger;
  std::vector<std::shared_ptr<SliderSoundChannel>> m_listChannel;
  float factor = 6.0f;
  float offset = 4.0f;
  float damp = 1.0f;
  float speed = 0.0f;  // the current "Velocity"
  bool isDragged = false;
  engine::Ref<TwirlModule> twirlModule;
  bool overrideLuaControl = false;
  engine::Ref<engine::Text> text;  // for scripts; nothing reads it

  void beginDrag(engine::BaseEventData* data);
  // Plays SoundEventPath, whatever the argument.
  void beginClickPlay(const std::string& eventPath);

  void Start() override;
  void FixedUpdate() override;
  void OnDisable() override;

  static void ResetStatics();

 private:
  void PlayNew();
};

}  // namespace ui
