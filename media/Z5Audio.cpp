#include "media/Z5Audio.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>

#include "platform/core/Files.h"
#include "platform/engine/GameObject.h"
#include "platform/lua/Error.h"

namespace media {

namespace fs = std::filesystem;
using engine::AudioClip;
using engine::AudioSource;
using engine::Microphone;

namespace {

struct State {
  engine::Ref<AudioSource> audioSource;
  engine::Ref<AudioClip> s_clip;
  std::optional<std::string> audioData;
  engine::Ref<AudioClip> clip_play;
  // The seconds of a recording that was ended but whose save failed.
  std::optional<int> pendingSeconds;
};

State& state() {
  static State s;
  return s;
}

[[noreturn]] void Raise(const char* op, const std::string& what) {
  throw lua::Error(std::string("Z5Audio.") + op + ": " + what);
}

void RequireNamesFile(const char* op, const std::string& path) {
  if (!core::files::NamesFile(path)) Raise(op, "Illegal characters in path.");
  if (path.empty()) Raise(op, "The path is empty.");
}

void MakeParent(const char* op, const std::string& path) {
  fs::path folder = fs::path(path).parent_path();
  if (folder.empty()) return;
  std::error_code ec;
  if (fs::is_directory(folder, ec)) return;
  fs::create_directories(folder, ec);
  if (!ec && !fs::is_directory(folder, ec)) ec = std::make_error_code(std::errc::not_a_directory);
  if (ec) Raise(op, core::files::Describe(ec, folder.string()));
}

void Replace(const char* op, const std::string& path, std::span<const std::uint8_t> bytes) {
  MakeParent(op, path);
  if (std::error_code ec = core::files::ReplaceFile(path, bytes)) Raise(op, core::files::Describe(ec, path));
}

void Put16(char* p, std::uint16_t v) {
  p[0] = static_cast<char>(v & 0xFF);
  p[1] = static_cast<char>(v >> 8);
}
void Put32(char* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
std::uint16_t Get16(const std::string& b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}
std::uint32_t Get32(const std::string& b, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
  return v;
}

// v * 32767 truncated toward zero, for v clamped to [-1, 1]; NaN gives 0. The clamp
// works on the magnitude's bits (ordered as the values are), without float compares, so
// the loop over a clip vectorizes.
inline std::int16_t ToPcm(float v) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(v);
  std::uint32_t magnitude = bits & 0x7FFFFFFFu;
  magnitude = magnitude > 0x7F800000u ? 0u : magnitude;           // NaN
  magnitude = magnitude > 0x3F800000u ? 0x3F800000u : magnitude;  // beyond 1, infinity too
  return static_cast<std::int16_t>(std::bit_cast<float>((bits & 0x80000000u) | magnitude) * 32767.0f);
}

void PutSamples(char* out, std::span<const float> samples) {
  if constexpr (std::endian::native == std::endian::little) {
    for (std::size_t i = 0; i < samples.size(); ++i) {
      const std::int16_t v = ToPcm(samples[i]);
      std::memcpy(out + 2 * i, &v, 2);
    }
  } else {
    for (std::size_t i = 0; i < samples.size(); ++i)
      Put16(out + 2 * i, static_cast<std::uint16_t>(ToPcm(samples[i])));
  }
}

// The bytes of the save before last, kept for their memory: the next save fills them
// and swaps them with the audio data, so saving again allocates nothing.
std::string& spareBytes() {
  static std::string spare;
  return spare;
}

void EncodeInto(std::string& out, std::span<const float> samples, int channels, int rate, std::int64_t frames) {
  const std::size_t values = static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels);
  const std::size_t dataBytes = values * 2;
  out.resize(Z5Audio::HEADER_SIZE + dataBytes);
  char* h = out.data();
  std::memcpy(h, "RIFF", 4);
  Put32(h + 4, static_cast<std::uint32_t>(out.size() - 8));
  std::memcpy(h + 8, "WAVEfmt ", 8);
  Put32(h + 16, 16);
  Put16(h + 20, 1);
  Put16(h + 22, static_cast<std::uint16_t>(channels));
  Put32(h + 24, static_cast<std::uint32_t>(rate));
  Put32(h + 28, static_cast<std::uint32_t>(rate) * static_cast<std::uint32_t>(channels) * 2);
  Put16(h + 32, static_cast<std::uint16_t>(channels * 2));
  Put16(h + 34, 16);
  std::memcpy(h + 36, "data", 4);
  Put32(h + 40, static_cast<std::uint32_t>(dataBytes));
  PutSamples(h + Z5Audio::HEADER_SIZE, samples.first(values));
}

}  // namespace

Z5Audio::Z5Audio() { audioSource(); }

AudioSource* Z5Audio::audioSource() {
  State& s = state();
  if (AudioSource* source = s.audioSource.get()) return source;
  engine::GameObject* go = engine::GameObject::Create("Z5Audio");
  engine::Object::DontDestroyOnLoad(go);
  s.audioSource = go->AddComponent<AudioSource>();
  return s.audioSource.get();
}

AudioClip* Z5Audio::s_clip() {
  audioSource();
  return state().s_clip.get();
}

AudioClip* Z5Audio::clip_play() {
  audioSource();
  return state().clip_play.get();
}

int Z5Audio::GetDevices() {
  audioSource();
  return static_cast<int>(Microphone::devices().size());
}

bool Z5Audio::CheckRecordDevice() { return GetDevices() > 0; }

void Z5Audio::StartRecordAudio() {
  if (!CheckRecordDevice()) return;
  State& s = state();
  Microphone::End("");
  s.s_clip = Microphone::Start("", false, audioTimeMax, samplingRate);
  s.pendingSeconds.reset();
}

int Z5Audio::StopRecordAudio(const std::string& path) {
  audioSource();
  State& s = state();
  AudioClip* clip = s.s_clip.get();
  if (!clip) return -1;
  if (!s.pendingSeconds) {
    const int position = Microphone::GetPosition("");
    const bool recording = Microphone::IsRecording("");
    Microphone::End("");
    s.pendingSeconds = recording ? position / samplingRate : audioTimeMax;
  }
  const int kept = *s.pendingSeconds;
  Save(path, clip, kept, audioTimeMax);
  s.s_clip = nullptr;
  s.pendingSeconds.reset();
  return kept;
}

void Z5Audio::CancelRecordAudio() {
  audioSource();
  State& s = state();
  Microphone::End("");
  s.s_clip = nullptr;
  s.audioData.reset();
  s.pendingSeconds.reset();
}

const std::optional<std::string>& Z5Audio::GetAudioData() {
  audioSource();
  return state().audioData;
}

bool Z5Audio::Save(const std::string& path, AudioClip* clip, int keptSeconds, int clipSeconds) {
  audioSource();
  RequireNamesFile("Save", path);
  if (!clip) Raise("Save", "The clip is null.");
  const int channels = clip->channels();
  const std::int64_t rate = clip->frequency();
  if (channels > 0x7FFF || rate * channels * 2 > std::numeric_limits<std::uint32_t>::max())
    Raise("Save", "The clip's channels and rate do not fit a WAV header.");
  const std::int64_t total = clip->samples();
  std::int64_t frames = clipSeconds > 0 ? static_cast<std::int64_t>(keptSeconds) * total / clipSeconds : 0;
  frames = frames < 0 ? 0 : (frames > total ? total : frames);
  if (static_cast<std::uint64_t>(frames) * static_cast<std::uint64_t>(channels) * 2 + HEADER_SIZE - 8 >
      std::numeric_limits<std::uint32_t>::max())
    Raise("Save", "The clip is too long for a WAV file.");
  std::string& bytes = spareBytes();
  EncodeInto(bytes, clip->data(), channels, static_cast<int>(rate), frames);
  Replace("Save", path, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
  std::optional<std::string>& data = state().audioData;
  if (!data) data.emplace();
  data->swap(bytes);
  return true;
}

bool Z5Audio::SaveAudioData(const std::string& path, std::span<const std::uint8_t> bytes) {
  audioSource();
  RequireNamesFile("SaveAudioData", path);
  Replace("SaveAudioData", path, bytes);
  return true;
}

bool Z5Audio::SaveAudioData(const std::string& path, std::string_view bytes) {
  return SaveAudioData(path, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

void Z5Audio::PlayAudio(const std::string& path) {
  AudioSource* source = audioSource();
  RequireNamesFile("PlayAudio", path);
  std::string bytes;
  if (std::error_code ec = core::files::ReadFile(path, kMaxVoiceFileBytes, bytes)) {
    if (ec == std::errc::no_such_file_or_directory) Raise("PlayAudio", "Could not find file '" + path + "'.");
    if (ec == std::errc::file_too_large)
      Raise("PlayAudio", "The voice file '" + path + "' is larger than " + std::to_string(kMaxVoiceFileBytes) +
                             " bytes.");
    Raise("PlayAudio", core::files::Describe(ec, path));
  }
  const std::string name = "The voice file '" + path + "'";
  if (bytes.size() < static_cast<std::size_t>(HEADER_SIZE))
    Raise("PlayAudio", name + " is shorter than its 44-byte header.");
  if (Get16(bytes, 20) != 1 || Get16(bytes, 34) != 16) Raise("PlayAudio", name + " is not 16-bit PCM.");
  const std::uint32_t channels = Get16(bytes, 22);
  const std::uint32_t rate = Get32(bytes, 24);
  if (channels == 0 || rate == 0 || rate > static_cast<std::uint32_t>(std::numeric_limits<int>::max()))
    Raise("PlayAudio", name + " states no channels or no valid sample rate.");
  const std::uint32_t length = Get32(bytes, 40);
  const std::size_t held = bytes.size() - HEADER_SIZE;
  if (length > held)
    Raise("PlayAudio", name + " states " + std::to_string(length) + " data bytes but holds " + std::to_string(held) +
                           ".");
  const std::size_t frames = length / 2 / channels;
  State& s = state();
  source->Stop();
  if (frames == 0) {
    s.clip_play = nullptr;
    return;
  }
  AudioClip* clip = AudioClip::Create("PlayClip", static_cast<int>(frames), static_cast<int>(channels),
                                      static_cast<int>(rate), false);
  if (!clip) Raise("PlayAudio", name + " makes no clip.");
  std::vector<float> samples(frames * channels);
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<float>(static_cast<std::int16_t>(Get16(bytes, HEADER_SIZE + 2 * i))) / 32767.0f;
  clip->SetData(samples, 0);
  s.clip_play = clip;
  source->clip = clip;
  source->loop = false;
  source->Play();
}

void Z5Audio::StopAudio() { audioSource()->Stop(); }

AudioClip* Z5Audio::TrimSilence(AudioClip* clip, float threshold) {
  audioSource();
  if (!clip) Raise("TrimSilence", "The clip is null.");
  return TrimSilence(clip->data(), threshold, clip->channels(), clip->frequency(), false);
}

AudioClip* Z5Audio::TrimSilence(std::span<const float> samples, float threshold, int channels, int rate,
                                bool stream) {
  audioSource();
  if (channels < 1 || rate < 1) Raise("TrimSilence", "The channels and the rate must be at least 1.");
  auto loud = [threshold](float v) { return std::fabs(v) > threshold; };
  std::size_t first = 0;
  while (first < samples.size() && !loud(samples[first])) ++first;
  if (first == samples.size()) return nullptr;
  std::size_t last = samples.size() - 1;
  while (!loud(samples[last])) --last;
  const std::size_t c = static_cast<std::size_t>(channels);
  const std::size_t begin = first - first % c;
  const std::size_t end = std::min(samples.size(), last - last % c + c);
  const std::size_t frames = (end - begin + c - 1) / c;
  if (frames > static_cast<std::size_t>(std::numeric_limits<int>::max()) / c)
    Raise("TrimSilence", "Too many samples for one clip.");
  AudioClip* clip = AudioClip::Create("TempClip", static_cast<int>(frames), channels, rate, stream);
  if (!clip) Raise("TrimSilence", "No clip could be made.");
  clip->SetData(std::vector<float>(samples.begin() + static_cast<std::ptrdiff_t>(begin),
                                   samples.begin() + static_cast<std::ptrdiff_t>(end)),
                0);
  return clip;
}

void Z5Audio::ResetStatics() {
  state() = State{};
  std::string().swap(spareBytes());
}

}  // namespace media
