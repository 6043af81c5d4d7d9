#pragma once
// The audio middleware: sound events described by banks, event instances that play on
// the frame clock, volume controls (VCAs) looked up by path, and one-shots at a world
// position. Nothing is heard; what plays is written to a journal that tests read.
//
// Bank file: "{0}/{1}.bank", {0} the persistent data folder followed by "/patch/data"
// and {1} the bank's name, a JSON description (at most kMaxBankBytes):
//   {"events": [{"path": "event:/Music/Theme", "length": 30, "loop": true,
//                "fadeOut": 0.5, "parameters": {"Velocity": 0}}, ...],
//    "vcas": ["vca:/Music", "vca:/SFX"]}
// Every key but an event's "path" may be left out (length 0 s, no loop, no fade-out,
// no parameters). The first loaded bank that describes a path or a VCA owns it.
//
// Set-up: the banks named are "Master" and those of every BankLoader in the scene. A
// named bank is read at the middleware's next use (a lookup, a play, a one-shot); one
// that is missing, unreadable or malformed is logged as a warning, and its events and
// VCAs stay unknown until it is named again.
//
// Instances: start() plays from the beginning. From the frame after it started, a
// playing instance advances by the unscaled frame time in every frame (after
// LateUpdate); one that does not loop stops at its length. stop(AllowFadeout) fades out
// for the event's fade-out time (Stopping meanwhile), stop(Immediate) stops at once. A
// released instance is destroyed once it has stopped. Main thread only.

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace audio {

enum class StopMode { AllowFadeout = 0, Immediate = 1 };
enum class PlaybackState { Playing = 0, Sustaining = 1, Stopped = 2, Starting = 3, Stopping = 4 };

inline constexpr std::size_t kMaxBankBytes = std::size_t{1} << 20;

struct EventDescription {
  std::string path;
  float length = 0.0f;   // seconds
  bool loop = false;
  float fadeOut = 0.0f;  // seconds
  std::map<std::string, float> parameters;  // their values in a new instance
  std::string bank;
};

// A named parameter value, as scene data and scripts keep them.
struct ParamRef {
  std::string Name;
  float Value = 0.0f;
};

class EventInstance : public engine::Object {
 public:
  const char* TypeName() const override { return "EventInstance"; }

  explicit EventInstance(EventDescription description);

  const EventDescription& description() const { return description_; }
  const std::string& path() const { return description_.path; }
  PlaybackState playbackState() const { return state_; }
  // Anything but stopped.
  bool isPlaying() const { return state_ != PlaybackState::Stopped; }
  float timelinePosition() const { return position_; }  // seconds

  // Plays from the beginning (again when it plays); parameters keep their values.
  void start();
  void stop(StopMode mode);
  // Destroyed once stopped (at once when it is stopped already).
  void release();
  bool released() const { return released_; }

  void setParameter(const std::string& name, float value);
  std::optional<float> getParameter(const std::string& name) const;
  const std::map<std::string, float>& parameters() const { return parameters_; }

  engine::Vector3 position3D;

  // The frame step (Studio::Update).
  void Advance(float dt);

 private:
  void Finish(const char* how);

  EventDescription description_;
  std::map<std::string, float> parameters_;
  PlaybackState state_ = PlaybackState::Stopped;
  float position_ = 0.0f;
  float fadeLeft_ = 0.0f;
  int startFrame_ = -1;
  bool released_ = false;
};

// A volume control: 0 silent, 1 full (values are kept as set).
class VCA : public engine::Object {
 public:
  const char* TypeName() const override { return "VCA"; }
  explicit VCA(std::string path) : engine::Object(path), path_(std::move(path)) {}

  const std::string& path() const { return path_; }
  float getVolume() const { return volume_; }
  void setVolume(float volume);

 private:
  std::string path_;
  float volume_ = 1.0f;
};

namespace Studio {

// The file of a bank.
std::string BankPath(const std::string& name);

// Names a bank for loading at the next use (counted); Forget takes one naming back and
// unloads the bank when none is left. "Master" is named once from the start.
void NameBank(const std::string& name);
void ForgetBank(const std::string& name);
// Reads the bank now (again when loaded). False, with a warning, when it cannot.
bool LoadBank(const std::string& name);
void UnloadBank(const std::string& name);
bool HasBankLoaded(const std::string& name);

// The description of a path in the loaded banks, or null (nothing logged).
const EventDescription* GetEvent(const std::string& path);
// A new instance of the path, not started; null (warning) for a path no bank describes.
EventInstance* CreateInstance(const std::string& path);
EventInstance* CreateInstance(const EventDescription& description);
// The volume control of the path, or null (warning).
VCA* GetVCA(const std::string& path);
// Plays the whole event once at the position, without an emitter.
void PlayOneShot(const std::string& path, engine::Vector3 position);

// Live instances, in creation order.
std::vector<EventInstance*> Instances();

// What happened, one line each: "bank Master loaded", "bank Music missing",
// "start event:/X #7", "stop event:/X #7 fadeout" (or "immediate"), "end event:/X #7"
// (its length reached), "faded event:/X #7" (its fade-out over),
// "parameter event:/X #7 Velocity=0.5", "volume vca:/Music 0.5",
// "oneshot event:/X #8 at (0, 0, 0)" (#n: the instance's id).
const std::vector<std::string>& Journal();
void ClearJournal();
void Note(std::string line);

// Advances every instance (the frame step; installed as a render hook at first use).
void Update(float dt);
// Back to the start-up state: no banks loaded, only "Master" named, no instances
// followed, an empty journal. Engine::Reset does it too.
void Reset();

}  // namespace Studio

}  // namespace audio
