#pragma once
// The video player as a data model, played by the frame loop.
//
// Prepare() completes in the player's first frame after the call: the url (a file path,
// "file://" allowed; a relative path is read under the streaming-assets folder) is read
// as the movie stand-in format, a JSON text {"length": 3.5} (optional "width", "height",
// "frameRate"); any other content gives a 1 s clip. A missing file raises errorReceived
// and logs an error. While playing, time advances by each frame's delta (not in the
// frame playback starts) and each frame counts one frame written to the target texture.
// At the length loopPointReached fires: with isLooping the time wraps and playback goes
// on; else the player stops at the end (still prepared). Play() on a player that is not
// prepared prepares it first and plays when prepared. With playOnAwake the player plays
// in its first frame after being enabled.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/Audio.h"
#include "platform/engine/Component.h"
#include "platform/engine/Texture.h"

namespace engine {

// Registers VideoPlayer (also done when the library starts).
void RegisterVideoComponents();

// A native multicast event: handlers are called in the order added, over a snapshot
// (a handler removed during the pass is not called).
template <class... Args>
class NativeEvent {
 public:
  using Handler = std::function<void(Args...)>;
  int Add(Handler h) {
    if (!h) return 0;
    int id = nextId_++;
    handlers_.emplace(id, std::move(h));
    return id;
  }
  bool Remove(int id) { return handlers_.erase(id) > 0; }
  void Clear() { handlers_.clear(); }
  int count() const { return static_cast<int>(handlers_.size()); }
  void Invoke(Args... args) {
    std::vector<int> ids;
    for (auto& [id, h] : handlers_) ids.push_back(id);
    for (int id : ids) {
      auto it = handlers_.find(id);
      if (it == handlers_.end()) continue;
      Handler h = it->second;
      h(args...);
    }
  }

 private:
  std::map<int, Handler> handlers_;
  int nextId_ = 1;
};

enum class VideoSource { VideoClip = 0, Url = 1 };
enum class VideoRenderMode { CameraFarPlane = 0, CameraNearPlane = 1, RenderTexture = 2, MaterialOverride = 3, APIOnly = 4 };
enum class VideoAspectRatio { NoScaling = 0, FitVertically = 1, FitHorizontally = 2, FitInside = 3, FitOutside = 4, Stretch = 5 };
enum class VideoAudioOutputMode { None = 0, AudioSource = 1, Direct = 2, APIOnly = 3 };

class VideoPlayer : public MonoBehaviour {
  Z5_COMPONENT(VideoPlayer, MonoBehaviour)
 public:
  using Event = NativeEvent<VideoPlayer*>;
  using ErrorEvent = NativeEvent<VideoPlayer*, const std::string&>;

  std::string url;
  VideoSource source = VideoSource::VideoClip;
  VideoRenderMode renderMode = VideoRenderMode::CameraFarPlane;
  Ref<RenderTexture> targetTexture;
  bool playOnAwake = true;
  bool waitForFirstFrame = true;
  bool isLooping = false;
  bool skipOnDrop = true;
  float targetCameraAlpha = 1.0f;
  float playbackSpeed = 1.0f;
  VideoAspectRatio aspectRatio = VideoAspectRatio::FitHorizontally;
  VideoAudioOutputMode audioOutputMode = VideoAudioOutputMode::Direct;

  int controlledAudioTrackCount() const { return static_cast<int>(tracks_.size()); }
  void set_controlledAudioTrackCount(int n);
  void EnableAudioTrack(int track, bool enabled);
  bool IsAudioTrackEnabled(int track) const;
  void SetTargetAudioSource(int track, AudioSource* source);
  AudioSource* GetTargetAudioSource(int track) const;

  void Prepare();
  void Play();
  void Pause();
  void Stop();

  bool isPrepared() const { return prepared_; }
  bool isPlaying() const { return playing_; }
  bool isPaused() const { return paused_; }
  double time() const { return time_; }
  void set_time(double t) { time_ = t < 0.0 ? 0.0 : t; }
  double length() const { return prepared_ ? length_ : 0.0; }
  long long frame() const;
  float frameRate() const { return frameRate_; }
  int width() const { return width_; }
  int height() const { return height_; }

  Event prepareCompleted;
  Event loopPointReached;
  Event started;
  ErrorEvent errorReceived;

  void OnEnable() override { autoPlayPending_ = true; }
  void OnDisable() override;
  void Update() override;

 private:
  struct Track {
    bool enabled = true;
    Ref<AudioSource> source;
  };
  void CompletePrepare();
  void StartPlayback();

  std::vector<Track> tracks_ = std::vector<Track>(1);
  bool preparing_ = false;
  int prepareFrame_ = -1;
  bool prepared_ = false;
  bool playWhenPrepared_ = false;
  bool playing_ = false;
  bool paused_ = false;
  bool autoPlayPending_ = false;
  int playFrame_ = -1;
  double time_ = 0.0;
  double length_ = 0.0;
  float frameRate_ = 30.0f;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace engine
