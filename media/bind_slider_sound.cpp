// The sound module and channels of the ui subsystem's slider sound: the channels it
// makes are sound-event channels, and scripts see its followed channels as such.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "media/SoundEventChannel.h"
#include "media/SoundEventModule.h"
#include "media/bind_media.h"
#include "platform/engine/GameObject.h"
#include "platform/lua/Lua.h"
#include "ui/SliderSoundController.h"

namespace media {

namespace {

// A sound-event channel as the slider sound drives it.
class SliderChannel final : public ui::SliderSoundChannel {
 public:
  explicit SliderChannel(std::shared_ptr<SoundEventChannel> c) : channel(std::move(c)) {}

  void Init(engine::MonoBehaviour* module, const std::string& path, engine::EventTrigger* trigger) override {
    channel->Init(dynamic_cast<SoundEventModule*>(module), path, trigger);
  }
  void Play() override { channel->Play(); }
  bool IsPlaying() const override { return channel->IsPlaying(); }
  void Cleanup() override { channel->Cleanup(); }
  audio::StudioEventEmitter* EventEmitter() const override { return channel->EventEmitter.get(); }

  const std::shared_ptr<SoundEventChannel> channel;
};

}  // namespace

void RegisterSliderSound() {
  ui::SliderSoundController::SoundProvider p;
  p.moduleOf = [](engine::GameObject* go) -> engine::MonoBehaviour* {
    if (!go) return nullptr;
    if (SoundEventModule* m = go->GetComponent<SoundEventModule>()) return m;
    return go->AddComponent<SoundEventModule>();
  };
  p.isModule = [](const engine::Component* c) { return dynamic_cast<const SoundEventModule*>(c) != nullptr; };
  p.newChannel = [] { return std::make_shared<SliderChannel>(std::make_shared<SoundEventChannel>()); };
  ui::SliderSoundController::SetSoundProvider(std::move(p));
}

void BindSliderSound(lua::Registrar& r) {
  using S = ui::SliderSoundController;
  using List = std::vector<std::shared_ptr<SoundEventChannel>>;
  r.Class<S>("SliderSoundController")
      .Property("m_listChannel",
                [](const S& s) {
                  List out;
                  for (const auto& c : s.m_listChannel)
                    if (auto* sc = dynamic_cast<const SliderChannel*>(c.get())) out.push_back(sc->channel);
                  return out;
                },
                [](S& s, std::optional<List> list) {
                  s.m_listChannel.clear();
                  if (!list) return;
                  for (auto& c : *list)
                    if (c) s.m_listChannel.push_back(std::make_shared<SliderChannel>(std::move(c)));
                });
}

}  // namespace media
