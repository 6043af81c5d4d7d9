#pragma once
// The sound events of one scene object: a pool of the middleware's event emitters on
// the module's own object. Play takes the first idle emitter of the pool (adding one
// when every emitter is busy), and the stops and parameters reach the emitters by event
// path, by stop mode or by event instance. The pool only grows; emitters destroyed on
// their own stay in it and are skipped. Main thread only.

#include <string>
#include <vector>

#include "platform/audio/StudioEventEmitter.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Component.h"

namespace media {

class SoundParamList;

class SoundEventModule : public engine::MonoBehaviour {
  Z5_COMPONENT(SoundEventModule, engine::MonoBehaviour)
 public:
  struct SoundParameter {
    std::string paramName;
    float value = 0.0f;
  };

  std::string SoundEventpath;  // for scripts
  engine::Ref<SoundParamList> paramcontainer;
  std::vector<audio::ParamRef> param;       // for scripts
  std::vector<audio::ParamRef> paramvalue;  // for scripts
  std::vector<engine::Ref<audio::StudioEventEmitter>> eventEmitter;  // the pool, in the order added

  // Plays the path on the first emitter that is not playing, or on a new one; an empty
  // path replays the emitter's last one. useFootmap and useTurnSpeed have no effect.
  // The emitter, or null when none can be added (the object is being destroyed).
  audio::StudioEventEmitter* Play(const std::string& path, bool useFootmap, bool useTurnSpeed);
  void PlayOneShot(const std::string& path, bool useFootmap, bool useTurnSpeed);
  // PlayOneShot of the event's string parameter (animation events call it).
  void PlayOneShotAnim(const engine::AnimationEvent& e);
  // Stops every emitter whose path is exactly `path` (every emitter for ""): with the
  // emitter's own stop, or with the mode.
  void StopByEvent(const std::string& path);
  void StopByEventAndMode(const std::string& path, audio::StopMode mode);
  // On every emitter (instance null), or on those whose current instance it is.
  void SetParameter(const std::string& name, float value, audio::EventInstance* instance);
  // Stops (own stop) every emitter whose current instance it is.
  void StopByInstance(audio::EventInstance* instance);

  // Retags a character's object "Player" and finds the parameter list.
  void Start() override;
  // Stops the whole pool.
  void OnDestroy() override;

 private:
  std::vector<audio::StudioEventEmitter*> LiveEmitters() const;
};

}  // namespace media
