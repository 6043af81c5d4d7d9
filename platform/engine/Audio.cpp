#include "platform/engine/Audio.h"

#include <cmath>

#include "platform/engine/Assets.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Math.h"
#include "platform/engine/Scene.h"

namespace engine {

// ---- AudioClip ----

AudioClip::AudioClip(std::string name, int samples, int channels, int frequency, bool stream)
    : Object(std::move(name)),
      samples_(samples),
      channels_(channels),
      frequency_(frequency),
      stream_(stream),
      data_(static_cast<size_t>(samples) * static_cast<size_t>(channels), 0.0f) {}

AudioClip* AudioClip::Create(const std::string& name, int lengthSamples, int channels, int frequency, bool stream) {
  if (lengthSamples < 1 || channels < 1 || frequency < 1) {
    Debug::LogError("AudioClip.Create: length, channels and frequency must be at least 1 (" + name + ")");
    return nullptr;
  }
  return Assets::Make<AudioClip>(name, lengthSamples, channels, frequency, stream);
}

bool AudioClip::SetData(const std::vector<float>& data, int offsetSamples) {
  if (offsetSamples < 0 || data.size() > data_.size()) {
    Debug::LogError("AudioClip.SetData: the data does not fit the clip " + name());
    return false;
  }
  size_t start = (static_cast<size_t>(offsetSamples) % static_cast<size_t>(samples_)) * static_cast<size_t>(channels_);
  for (size_t i = 0; i < data.size(); ++i) data_[(start + i) % data_.size()] = data[i];
  return true;
}

bool AudioClip::GetData(std::vector<float>& data, int offsetSamples) const {
  if (offsetSamples < 0 || data.size() > data_.size()) {
    Debug::LogError("AudioClip.GetData: the buffer does not fit the clip " + name());
    return false;
  }
  size_t start = (static_cast<size_t>(offsetSamples) % static_cast<size_t>(samples_)) * static_cast<size_t>(channels_);
  for (size_t i = 0; i < data.size(); ++i) data[i] = data_[(start + i) % data_.size()];
  return true;
}

// ---- AudioSource ----

void AudioSource::set_volume(float v) { volume_ = Mathf::Clamp(v, 0.0f, 1.0f); }

void AudioSource::Play() {
  autoPlayPending_ = false;
  playing_ = true;
  paused_ = false;
  time_ = 0.0f;
  playFrame_ = Time::frameCount();
  ++playCount_;
}

void AudioSource::Stop() {
  playing_ = false;
  paused_ = false;
  time_ = 0.0f;
}

void AudioSource::Pause() {
  if (playing_) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

void AudioSource::OnDisable() {
  autoPlayPending_ = false;
  Stop();
}

void AudioSource::Update() {
  if (autoPlayPending_) {
    autoPlayPending_ = false;
    if (playOnAwake && clip) Play();
  }
  if (!playing_ || paused_ || playFrame_ == Time::frameCount()) return;
  time_ += Time::deltaTime() * (pitch > 0.0f ? pitch : 0.0f);
  float length = clip ? clip->length() : 0.0f;
  if (length <= 0.0f) return;  // no clip: the source plays silence until stopped
  if (time_ >= length) {
    if (loop)
      time_ = std::fmod(time_, length);
    else
      Stop();
  }
}

// ---- AudioListener ----

float AudioListener::volume = 1.0f;
bool AudioListener::pause = false;

// ---- registry ----

void RegisterAudioComponents() {
  ComponentRegistry::Register<AudioSource>("AudioSource")
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Field("loop", &AudioSource::loop)
      .Field("mute", &AudioSource::mute)
      .Field("pitch", &AudioSource::pitch)
      .Field("volume", [](AudioSource& s, const nlohmann::json& v) {
        s.set_volume(ComponentRegistry::Convert<float>(v, "volume"));
      });
  ComponentRegistry::Register<AudioListener>("AudioListener");
}

namespace {
[[maybe_unused]] const bool g_registered = (RegisterAudioComponents(), true);
}

}  // namespace engine
