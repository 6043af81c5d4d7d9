// The media subsystem's script surface and start-up registration. One wrapper per class;
// each converts arguments and forwards.

#include "media/bind_media.h"

#include <optional>
#include <string>
#include <vector>

#include "media/Z5Audio.h"
#include "platform/engine/Audio.h"
#include "platform/lua/Lua.h"

namespace media {

namespace {

// The engine's audio clips and sources, as the voice messages hand them to scripts.
// GetData gives every sample of the clip (frames times channels, interleaved).
void BindAudioEngine(lua::Registrar& r) {
  using engine::AudioClip;
  using engine::AudioSource;
  r.Class<AudioClip>("AudioClip")
      .Base<engine::Object>()
      .StaticMethod("Create", [](std::string name, int lengthSamples, int channels, int frequency, bool stream) {
        return AudioClip::Create(name, lengthSamples, channels, frequency, stream);
      })
      .Property("samples", &AudioClip::samples)
      .Property("channels", &AudioClip::channels)
      .Property("frequency", &AudioClip::frequency)
      .Property("length", &AudioClip::length)
      .Method("GetData", [](const AudioClip& c) { return c.data(); })
      .Method("SetData", [](AudioClip& c, std::vector<float> data, int offsetSamples) {
        return c.SetData(data, offsetSamples);
      });
  r.Class<AudioSource>("AudioSource")
      .Base<engine::MonoBehaviour>()
      .Property("clip", [](const AudioSource& s) { return s.clip.get(); },
                [](AudioSource& s, AudioClip* c) { s.clip = c; })
      .Property("isPlaying", &AudioSource::isPlaying)
      .Property("time", &AudioSource::time, &AudioSource::set_time)
      .Property("volume", &AudioSource::volume, &AudioSource::set_volume)
      .Field("loop", &AudioSource::loop)
      .Field("mute", &AudioSource::mute)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Method("Play", &AudioSource::Play)
      .Method("Stop", &AudioSource::Stop)
      .Method("Pause", &AudioSource::Pause)
      .Method("UnPause", &AudioSource::UnPause);
}

void BindVoice(lua::Registrar& r) {
  using A = Z5Audio;
  r.Class<A>("Z5Audio")
      .Constructor<>()
      .Constant("samplingRate", A::samplingRate)
      .Constant("audioTimeMax", A::audioTimeMax)
      .Constant("HEADER_SIZE", A::HEADER_SIZE)
      .StaticProperty("audioSource", [] { return A::audioSource(); })
      .StaticProperty("s_clip", [] { return A::s_clip(); })
      .StaticProperty("audioData", [] { return A::audioData(); })
      .StaticProperty("clip_play", [] { return A::clip_play(); })
      .StaticMethod("GetDevices", [] { return A::GetDevices(); })
      .StaticMethod("CheckRecordDevice", [] { return A::CheckRecordDevice(); })
      .StaticMethod("StartRecordAudio", [] { A::StartRecordAudio(); })
      .StaticMethod("StopRecordAudio", [](lua::Path path) { return A::StopRecordAudio(path); })
      .StaticMethod("CancelRecordAudio", [] { A::CancelRecordAudio(); })
      .StaticMethod("GetAudioData", [] { return A::GetAudioData(); })
      .StaticMethod("Save", [](lua::Path path, engine::AudioClip* clip, int keptSeconds, int clipSeconds) {
        return A::Save(path, clip, keptSeconds, clipSeconds);
      })
      .StaticMethod("SaveAudioData", [](lua::Path path, std::string bytes) { return A::SaveAudioData(path, bytes); })
      .StaticMethod("PlayAudio", [](lua::Path path) { A::PlayAudio(path); })
      .StaticMethod("StopAudio", [] { A::StopAudio(); })
      .StaticMethod("TrimSilence",
                    [](engine::AudioClip* clip, float threshold) { return A::TrimSilence(clip, threshold); })
      .StaticMethod("TrimSilence", [](std::vector<float> samples, float threshold, int channels, int rate) {
        return A::TrimSilence(samples, threshold, channels, rate);
      })
      .StaticMethod("TrimSilence",
                    [](std::vector<float> samples, float threshold, int channels, int rate, bool stream) {
                      return A::TrimSilence(samples, threshold, channels, rate, stream);
                    });
}

}  // namespace

void Bind(lua::Registrar& r) {
  BindAudioEngine(r);
  BindVoice(r);
}

void Register() {
  lua::Bindings::Add("media", [](lua::Registrar& r) { Bind(r); });
}

void ResetStatics() { Z5Audio::ResetStatics(); }

}  // namespace media
