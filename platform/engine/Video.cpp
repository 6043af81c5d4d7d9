#include "platform/engine/Video.h"

#include <cmath>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "platform/core/Files.h"
#include "platform/core/Json.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Paths.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ui/UIFields.h"

namespace engine {

namespace {

// A movie file's description (JSON) is short; a longer file is a movie of the defaults.
constexpr std::size_t kMaxDescriptionBytes = 1u << 20;

std::string ResolveUrl(const std::string& url) {
  std::string path = url;
  if (path.rfind("file://", 0) == 0) path = path.substr(7);
  std::filesystem::path p(path);
  if (p.is_relative() && !Paths::StreamingAssets().empty()) {
    std::filesystem::path under = std::filesystem::path(Paths::StreamingAssets()) / p;
    std::error_code ec;
    if (std::filesystem::exists(under, ec)) return under.string();
  }
  return path;
}

}  // namespace

void VideoPlayer::set_controlledAudioTrackCount(int n) {
  if (n < 0) n = 0;
  tracks_.resize(static_cast<size_t>(n));
}

void VideoPlayer::EnableAudioTrack(int track, bool enabled) {
  if (track < 0 || track >= controlledAudioTrackCount()) {
    Debug::LogWarning("VideoPlayer.EnableAudioTrack: no track " + std::to_string(track));
    return;
  }
  tracks_[static_cast<size_t>(track)].enabled = enabled;
}

bool VideoPlayer::IsAudioTrackEnabled(int track) const {
  return track >= 0 && track < controlledAudioTrackCount() && tracks_[static_cast<size_t>(track)].enabled;
}

void VideoPlayer::SetTargetAudioSource(int track, AudioSource* src) {
  if (track < 0 || track >= controlledAudioTrackCount()) {
    Debug::LogWarning("VideoPlayer.SetTargetAudioSource: no track " + std::to_string(track));
    return;
  }
  tracks_[static_cast<size_t>(track)].source = src;
}

AudioSource* VideoPlayer::GetTargetAudioSource(int track) const {
  if (track < 0 || track >= controlledAudioTrackCount()) return nullptr;
  return tracks_[static_cast<size_t>(track)].source.get();
}

void VideoPlayer::Prepare() {
  if (prepared_ || preparing_) return;
  preparing_ = true;
  prepareFrame_ = Time::frameCount();
}

void VideoPlayer::Play() {
  autoPlayPending_ = false;
  if (!prepared_) {
    playWhenPrepared_ = true;
    Prepare();
    return;
  }
  StartPlayback();
}

void VideoPlayer::StartPlayback() {
  playWhenPrepared_ = false;
  if (playing_) {
    paused_ = false;
    return;
  }
  if (!paused_ && time_ >= length_) time_ = 0.0;  // played to the end before: from the start
  bool resumed = paused_;
  playing_ = true;
  paused_ = false;
  playFrame_ = Time::frameCount();
  if (!resumed) {
    Ref<VideoPlayer> self(this);
    started.Invoke(this);
    if (!self) return;
  }
}

void VideoPlayer::Pause() {
  if (!playing_) {
    if (!prepared_ && !preparing_) Prepare();
    return;
  }
  playing_ = false;
  paused_ = true;
}

void VideoPlayer::Stop() {
  preparing_ = false;
  prepared_ = false;
  playWhenPrepared_ = false;
  playing_ = false;
  paused_ = false;
  autoPlayPending_ = false;
  time_ = 0.0;
}

long long VideoPlayer::frame() const {
  if (!prepared_) return -1;
  return static_cast<long long>(std::floor(time_ * static_cast<double>(frameRate_)));
}

void VideoPlayer::OnDisable() { Stop(); }

void VideoPlayer::CompletePrepare() {
  preparing_ = false;
  std::string path = ResolveUrl(url);
  // The movie's description: a regular file, opened without waiting on a FIFO; a file
  // too long to be a description is a movie of the defaults.
  std::string text;
  std::error_code rec = url.empty() ? std::error_code() : core::files::ReadFile(path, kMaxDescriptionBytes, text);
  if (rec == std::errc::file_too_large) {
    rec.clear();
    text.clear();
  }
  if (url.empty() || rec) {
    playWhenPrepared_ = false;
    const std::string shown = core::files::NamesFile(url) ? url : "(a url holding a NUL byte)";
    std::string message = url.empty() ? "VideoPlayer cannot play: no url set"
                                      : "VideoPlayer cannot play url " + shown + ": the file cannot be read";
    Debug::LogError(message);
    errorReceived.Invoke(this, message);
    return;
  }
  length_ = 1.0;
  frameRate_ = 30.0f;
  width_ = 0;
  height_ = 0;
  nlohmann::json j;
  core::ParseJson(text, j);
  if (j.is_object() && j.contains("length") && j["length"].is_number() && j["length"].get<double>() >= 0.0) {
    length_ = j["length"].get<double>();
    if (j.contains("frameRate") && j["frameRate"].is_number() && j["frameRate"].get<double>() > 0.0)
      frameRate_ = j["frameRate"].get<float>();
    if (j.contains("width") && j["width"].is_number_integer()) width_ = j["width"].get<int>();
    if (j.contains("height") && j["height"].is_number_integer()) height_ = j["height"].get<int>();
  }
  prepared_ = true;
  time_ = 0.0;
  Ref<VideoPlayer> self(this);
  prepareCompleted.Invoke(this);
  if (self && prepared_ && playWhenPrepared_) StartPlayback();
}

void VideoPlayer::Update() {
  Ref<VideoPlayer> self(this);
  if (autoPlayPending_) {
    autoPlayPending_ = false;
    if (playOnAwake) Play();
  }
  if (preparing_ && Time::frameCount() > prepareFrame_) {
    CompletePrepare();
    if (!self) return;
  }
  if (!playing_ || playFrame_ == Time::frameCount()) return;
  time_ += static_cast<double>(Time::deltaTime()) * static_cast<double>(playbackSpeed);
  if (renderMode == VideoRenderMode::RenderTexture && targetTexture) ++targetTexture->framesWritten;
  if (time_ < length_) return;
  if (isLooping) {
    time_ = length_ > 0.0 ? std::fmod(time_, length_) : 0.0;
  } else {
    time_ = length_;
    playing_ = false;
  }
  loopPointReached.Invoke(this);
}

void RegisterVideoComponents() {
  using R = ComponentRegistry;
  R::Register<VideoPlayer>("VideoPlayer")
      .Field("url", &VideoPlayer::url)
      .Field("source", [](VideoPlayer& p, const nlohmann::json& v) { p.source = fields::EnumValue<VideoSource>(v, "source"); })
      .Field("renderMode",
             [](VideoPlayer& p, const nlohmann::json& v) { p.renderMode = fields::EnumValue<VideoRenderMode>(v, "renderMode"); })
      .Field("aspectRatio",
             [](VideoPlayer& p, const nlohmann::json& v) { p.aspectRatio = fields::EnumValue<VideoAspectRatio>(v, "aspectRatio"); })
      .Field("audioOutputMode",
             [](VideoPlayer& p, const nlohmann::json& v) {
               p.audioOutputMode = fields::EnumValue<VideoAudioOutputMode>(v, "audioOutputMode");
             })
      .Field("playOnAwake", &VideoPlayer::playOnAwake)
      .Field("waitForFirstFrame", &VideoPlayer::waitForFirstFrame)
      .Field("isLooping", &VideoPlayer::isLooping)
      .Field("targetCameraAlpha", &VideoPlayer::targetCameraAlpha)
      .Field("playbackSpeed", &VideoPlayer::playbackSpeed);
}

namespace {
[[maybe_unused]] const bool g_registered = (RegisterVideoComponents(), true);
}

}  // namespace engine
