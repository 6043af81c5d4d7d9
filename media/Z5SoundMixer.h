#pragma once
// The two volume buses, looked up by path at every call (no volume is stored, so a
// resume always restores full volume), and one-shot events at the world origin.

#include <string>

namespace media {

class Z5SoundMixer {
 public:
  static constexpr const char* musicVca = "vca:/Music";
  static constexpr const char* sfxVca = "vca:/SFX";

  static void PauseBackgroundMusic();
  static void ResumeBackgroundMusic();
  static void SetBackgroundMusicVolume(float volume);
  static void PauseEffectSound();
  static void ResumeEffectSound();
  static void SetEffectSoundVolume(float volume);
  static void PlayOneShot(const std::string& path);
};

}  // namespace media
