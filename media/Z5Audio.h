#pragma once
// Voice messages: records the default microphone into a WAV file (16-bit PCM, 44-byte
// header), keeps the file's bytes for sending, stores received bytes as a file, plays
// such a file on the audio source of the object "Z5Audio", and trims silence from
// samples. Everything is static; constructing the class only makes sure the audio
// source exists. File failures raise lua::Error "Z5Audio.<Operation>: <what happened>"
// to the calling script. Main thread only.
//
// Voice file (little-endian): "RIFF", file length - 8, "WAVE", "fmt ", 16, 1 (PCM),
// channels C, rate R, R*C*2, C*2, 16, "data", data length, then the samples as signed
// 16-bit values, C per frame.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Audio.h"

namespace media {

class Z5Audio {
 public:
  static constexpr int samplingRate = 8000;
  static constexpr int audioTimeMax = 60;  // seconds
  static constexpr int HEADER_SIZE = 44;   // bytes
  // The longest voice file PlayAudio reads (a minute of stereo at 48 kHz is 11 MiB).
  static constexpr std::size_t kMaxVoiceFileBytes = std::size_t{32} << 20;

  Z5Audio();

  static int GetDevices();
  static bool CheckRecordDevice();
  // With a device: ends its recording and records the default device into a new
  // clip, 60 s at 8000 Hz without looping. Without one: nothing.
  static void StartRecordAudio();
  // Ends the recording and saves it with the whole seconds recorded (60 when it
  // filled its clip); -1 when none was started. When the save fails the error is
  // raised and the recording kept, ended, with its seconds: a second call saves it.
  static int StopRecordAudio(const std::string& path);
  static void CancelRecordAudio();
  static const std::optional<std::string>& GetAudioData();
  // Writes the first keptSeconds of clipSeconds of the clip (whole frames; counts
  // that would reach past the clip are clamped, clipSeconds <= 0 keeps nothing) as
  // a voice file through a temporary beside it, making its folder; the bytes become
  // the audio data. Samples outside [-1, 1] saturate, NaN gives 0. True.
  static bool Save(const std::string& path, engine::AudioClip* clip, int keptSeconds, int clipSeconds);
  // Makes the file's folder and replaces the file with the bytes. True.
  static bool SaveAudioData(const std::string& path, std::span<const std::uint8_t> bytes);
  static bool SaveAudioData(const std::string& path, std::string_view bytes);
  // Reads a voice file (at most kMaxVoiceFileBytes) into the clip "PlayClip" and
  // plays it once on the audio source. A file shorter than its header, not 16-bit
  // PCM, without channels or rate, or whose data length passes its end is refused
  // with an error. A file without a whole frame of data stops the source and plays
  // nothing (no clip).
  static void PlayAudio(const std::string& path);
  static void StopAudio();
  // The samples from the first to the last loud one (absolute value above the
  // threshold), widened to whole frames, as the clip "TempClip"; null when none is
  // loud. The clip form takes all of the clip's samples, its channels and rate.
  static engine::AudioClip* TrimSilence(engine::AudioClip* clip, float threshold);
  static engine::AudioClip* TrimSilence(std::span<const float> samples, float threshold, int channels, int rate,
                                        bool stream = false);

  // The static state.
  static engine::AudioSource* audioSource();  // made on first use, and again if destroyed
  static engine::AudioClip* s_clip();
  static engine::AudioClip* clip_play();
  static const std::optional<std::string>& audioData() { return GetAudioData(); }

  static void ResetStatics();
};

}  // namespace media
