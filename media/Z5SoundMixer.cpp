#include "media/Z5SoundMixer.h"

#include "platform/audio/Studio.h"

namespace media {

namespace {
void SetVolume(const char* bus, float volume) {
  if (audio::VCA* vca = audio::Studio::GetVCA(bus)) vca->setVolume(volume);
}
}  // namespace

void Z5SoundMixer::PauseBackgroundMusic() { SetVolume(musicVca, 0.0f); }
void Z5SoundMixer::ResumeBackgroundMusic() { SetVolume(musicVca, 1.0f); }
void Z5SoundMixer::SetBackgroundMusicVolume(float volume) { SetVolume(musicVca, volume); }
void Z5SoundMixer::PauseEffectSound() { SetVolume(sfxVca, 0.0f); }
void Z5SoundMixer::ResumeEffectSound() { SetVolume(sfxVca, 1.0f); }
void Z5SoundMixer::SetEffectSoundVolume(float volume) { SetVolume(sfxVca, volume); }
void Z5SoundMixer::PlayOneShot(const std::string& path) { audio::Studio::PlayOneShot(path, {0, 0, 0}); }

}  // namespace media
