#include "platform/engine/Audio.h"

#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <numbers>

#include "platform/core/Numbers.h"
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

// ---- Microphone ----

namespace {

struct Recording {
  Ref<AudioClip> clip;
  bool loop = false;
  bool recording = false;
  int frequency = 1;
  std::int64_t length = 1;   // frames in the clip
  double start = 0.0;        // clock at the start
  std::int64_t written = 0;  // frames written since the start
};

struct MicrophoneState {
  std::vector<std::string> devices{"Built-in Microphone"};
  std::function<double()> clock;
  Microphone::Source source = Microphone::Sine(440.0, 0.5f);
  std::map<std::string, Recording> recordings;  // by device name
};

MicrophoneState& mic() {
  static MicrophoneState m;
  return m;
}

double MicrophoneNow() {
  MicrophoneState& m = mic();
  return m.clock ? m.clock() : Time::realtimeAsDouble();
}

// The device a name means: the first device for "", else the name when listed.
const std::string* FindDevice(const std::string& name) {
  const std::vector<std::string>& list = mic().devices;
  if (name.empty()) return list.empty() ? nullptr : &list.front();
  for (const std::string& d : list)
    if (d == name) return &d;
  return nullptr;
}

Recording* FindRecording(const std::string& name) {
  const std::string* device = FindDevice(name);
  if (!device) return nullptr;
  auto it = mic().recordings.find(*device);
  return it == mic().recordings.end() ? nullptr : &it->second;
}

// Frames due since the start; without looping, at most the clip's length.
std::int64_t DueFrames(const Recording& r) {
  const double elapsed = (MicrophoneNow() - r.start) * static_cast<double>(r.frequency);
  if (!(elapsed > 0.0)) return r.written;
  const double cap = r.loop ? 4e15 : static_cast<double>(r.length);
  const std::int64_t due = static_cast<std::int64_t>(elapsed >= cap ? cap : elapsed);
  return std::max(r.written, due);
}

void Pump(Recording& r) {
  if (!r.recording) return;
  AudioClip* clip = r.clip.get();
  if (!clip) {
    r.recording = false;
    return;
  }
  const std::int64_t due = DueFrames(r);
  if (due > r.written) {
    // Of a gap longer than the clip, only the last clip length stays in it.
    const std::int64_t from = std::max(r.written, due - r.length);
    std::vector<float> chunk(static_cast<size_t>(due - from));
    const Microphone::Source& source = mic().source;
    for (size_t i = 0; i < chunk.size(); ++i)
      chunk[i] = source ? source(from + static_cast<std::int64_t>(i), r.frequency) : 0.0f;
    clip->SetData(chunk, static_cast<int>(from % r.length));
    r.written = due;
  }
  if (!r.loop && r.written >= r.length) r.recording = false;
}

}  // namespace

const std::vector<std::string>& Microphone::devices() { return mic().devices; }

AudioClip* Microphone::Start(const std::string& deviceName, bool loop, int lengthSec, int frequency) {
  const std::string* device = FindDevice(deviceName);
  if (!device) {
    Debug::LogError(mic().devices.empty() ? std::string("Microphone.Start: there is no microphone device")
                                          : "Microphone.Start: no microphone device named '" + deviceName + "'");
    return nullptr;
  }
  const std::int64_t frames = static_cast<std::int64_t>(lengthSec) * frequency;
  if (lengthSec < 1 || frequency < 1 || frames > (1 << 30)) {
    Debug::LogError("Microphone.Start: the length and the frequency must be at least 1 and the clip at most 2^30 frames");
    return nullptr;
  }
  AudioClip* clip = AudioClip::Create("Microphone", static_cast<int>(frames), 1, frequency);
  if (!clip) return nullptr;
  Recording& r = mic().recordings[*device];
  Pump(r);  // the clip of a recording started again keeps what was due
  r = Recording{};
  r.clip = clip;
  r.loop = loop;
  r.recording = true;
  r.frequency = frequency;
  r.length = frames;
  r.start = MicrophoneNow();
  return clip;
}

void Microphone::End(const std::string& deviceName) {
  if (Recording* r = FindRecording(deviceName)) {
    Pump(*r);
    r->recording = false;
  }
}

bool Microphone::IsRecording(const std::string& deviceName) {
  Recording* r = FindRecording(deviceName);
  if (!r) return false;
  Pump(*r);
  return r->recording;
}

int Microphone::GetPosition(const std::string& deviceName) {
  Recording* r = FindRecording(deviceName);
  if (!r) return 0;
  Pump(*r);
  if (!r->recording) return 0;
  return static_cast<int>(r->written % r->length);
}

void Microphone::SetDevices(std::vector<std::string> names) {
  MicrophoneState& m = mic();
  for (auto it = m.recordings.begin(); it != m.recordings.end();) {
    bool kept = false;
    for (const std::string& n : names) kept = kept || n == it->first;
    it = kept ? std::next(it) : m.recordings.erase(it);
  }
  m.devices = std::move(names);
}

void Microphone::SetClock(std::function<double()> seconds) {
  for (auto& [name, r] : mic().recordings) Pump(r);
  mic().clock = std::move(seconds);
  // A recording goes on from the new clock's present.
  const double now = MicrophoneNow();
  for (auto& [name, r] : mic().recordings)
    r.start = now - static_cast<double>(r.written) / static_cast<double>(r.frequency);
}

void Microphone::SetSource(Source source) { mic().source = std::move(source); }

Microphone::Source Microphone::Sine(double hz, float amplitude) {
  return [hz, amplitude](std::int64_t frame, int frequency) {
    const double phase = std::fmod(static_cast<double>(frame) * hz / static_cast<double>(frequency), 1.0);
    return amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * phase));
  };
}

Microphone::Source Microphone::FromFile(const std::string& path, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    error = "not a readable file: " + path;
    return {};
  }
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file) {
    error = std::string(sf_strerror(nullptr)) + ": " + path;
    return {};
  }
  constexpr sf_count_t kMaxValues = sf_count_t{1} << 28;
  if (info.channels < 1 || info.samplerate < 1 || info.frames < 0 || info.frames > kMaxValues / info.channels) {
    sf_close(file);
    error = "unsupported sound file (channels, rate or length): " + path;
    return {};
  }
  std::vector<float> values(static_cast<size_t>(info.frames * info.channels));
  const sf_count_t got = sf_readf_float(file, values.data(), info.frames);
  sf_close(file);
  auto mono = std::make_shared<std::vector<float>>(static_cast<size_t>(got > 0 ? got : 0));
  for (size_t f = 0; f < mono->size(); ++f) {
    float sum = 0.0f;
    for (int c = 0; c < info.channels; ++c) sum += values[f * static_cast<size_t>(info.channels) + static_cast<size_t>(c)];
    (*mono)[f] = sum / static_cast<float>(info.channels);
  }
  const std::int64_t rate = info.samplerate;
  return [mono, rate](std::int64_t frame, int frequency) {
    const std::int64_t at = frame * rate / frequency;
    return at >= 0 && at < static_cast<std::int64_t>(mono->size()) ? (*mono)[static_cast<size_t>(at)] : 0.0f;
  };
}

std::string Microphone::Configure(const std::string& choice) {
  MicrophoneState& m = mic();
  std::vector<std::string> devices = MicrophoneState{}.devices;
  Source source;
  if (choice.empty() || choice == "sine") {
    source = Sine(440.0, 0.5f);
  } else if (choice.rfind("sine:", 0) == 0) {
    std::optional<double> hz = core::ParseDouble(choice.substr(5));
    if (!hz || !(*hz > 0.0) || *hz > 1e6) return "sine:HZ needs a frequency above 0 (at most 1000000)";
    source = Sine(*hz, 0.5f);
  } else if (choice == "silence") {
    source = [](std::int64_t, int) { return 0.0f; };
  } else if (choice == "none") {
    devices.clear();
  } else {
    std::string error;
    source = FromFile(choice, error);
    if (!source) return error;
  }
  SetDevices(std::move(devices));
  m.source = std::move(source);
  return "";
}

void Microphone::Update() {
  for (auto& [name, r] : mic().recordings) Pump(r);
}

void Microphone::Reset() { mic() = MicrophoneState{}; }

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
