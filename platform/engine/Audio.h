#pragma once
// Audio as a data model: clips with real sample data, sources that play them on the
// frame clock, the listener, and a microphone that records a sample source. Nothing is
// heard.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace engine {

// Registers AudioSource and AudioListener (also done when the library starts).
void RegisterAudioComponents();

class AudioClip : public Object {
 public:
  const char* TypeName() const override { return "AudioClip"; }

  // A silent clip of lengthSamples frames of `channels` samples each, owned by the
  // asset store. Null (error log) when a count is below 1.
  static AudioClip* Create(const std::string& name, int lengthSamples, int channels, int frequency,
                           bool stream = false);

  int samples() const { return samples_; }  // frames
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  float length() const { return static_cast<float>(samples_) / static_cast<float>(frequency_); }
  bool stream() const { return stream_; }

  // Interleaved samples from frame `offsetSamples` on; the data wraps around to the
  // clip's start. False (error log) for a negative offset or more data than the clip.
  bool SetData(const std::vector<float>& data, int offsetSamples);
  bool GetData(std::vector<float>& data, int offsetSamples) const;
  const std::vector<float>& data() const { return data_; }

  AudioClip(std::string name, int samples, int channels, int frequency, bool stream);

 private:
  int samples_;
  int channels_;
  int frequency_;
  bool stream_;
  std::vector<float> data_;
};

// Plays a clip on the frame clock: time advances by the frame's delta while playing;
// at the clip's end it wraps when looping, else it stops. With playOnAwake, a source
// that has a clip starts in its first frame after being enabled.
class AudioSource : public MonoBehaviour {
  Z5_COMPONENT(AudioSource, MonoBehaviour)
 public:
  Ref<AudioClip> clip;
  bool playOnAwake = true;
  bool loop = false;
  bool mute = false;
  float pitch = 1.0f;

  float volume() const { return volume_; }
  void set_volume(float v);  // clamped to [0, 1]

  void Play();
  void Stop();
  void Pause();
  void UnPause();
  bool isPlaying() const { return playing_ && !paused_; }
  float time() const { return time_; }
  void set_time(float t) { time_ = t < 0.0f ? 0.0f : t; }
  int playCount() const { return playCount_; }

  void OnEnable() override { autoPlayPending_ = true; }
  void OnDisable() override;
  void Update() override;

 private:
  float volume_ = 1.0f;
  bool playing_ = false;
  bool paused_ = false;
  bool autoPlayPending_ = false;
  int playFrame_ = -1;
  float time_ = 0.0f;
  int playCount_ = 0;
};

class AudioListener : public Behaviour {
  Z5_COMPONENT(AudioListener, Behaviour)
 public:
  // Global volume and pause of all audio.
  static float volume;
  static bool pause;
};

// The microphone. A recording writes its source's values into a mono clip as the clock
// goes on: at the start of each frame and whenever the recording is asked about. The
// position is the frames since the start at the recording's frequency, wrapping at the
// clip's end when looping; a recording that does not loop ends when its clip is full.
// The devices, the clock and the source are stand-in settings (tests, the player);
// Engine::Reset restores them: one device "Built-in Microphone", the engine's real
// time, a 440 Hz sine at half amplitude.
class Microphone {
 public:
  // The value of frame `frame` (counted from the recording's start) at `frequency` Hz.
  using Source = std::function<float(std::int64_t frame, int frequency)>;

  static const std::vector<std::string>& devices();
  // An empty name is the default (first) device. A device that is recording starts
  // again. Null (error log) for an unknown device, or a length or frequency below 1.
  static AudioClip* Start(const std::string& deviceName, bool loop, int lengthSec, int frequency);
  // Ends the device's recording; its clip keeps the samples written so far.
  static void End(const std::string& deviceName);
  static bool IsRecording(const std::string& deviceName);
  static int GetPosition(const std::string& deviceName);  // 0 when not recording

  static void SetDevices(std::vector<std::string> names);
  static void SetClock(std::function<double()> seconds);  // null: Time::realtimeAsDouble
  static void SetSource(Source source);                    // null: silence
  static Source Sine(double hz, float amplitude);
  // A sound file's samples (read with libsndfile), channels averaged, taken at the
  // file's own rate (the frame due at that time), silence after its end. Empty, with
  // `error` set, when the file cannot be read.
  static Source FromFile(const std::string& path, std::string& error);
  // Devices and source from a text: "sine" (the default), "sine:HZ", "silence", "none"
  // (no device), or a sound file's path. The error text, or "" when set.
  static std::string Configure(const std::string& choice);

  static void Update();  // writes every recording up to the clock (each frame)
  static void Reset();
};

}  // namespace engine
