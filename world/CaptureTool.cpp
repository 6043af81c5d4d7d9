#include "world/CaptureTool.h"

#include <algorithm>
#include <span>

#include "platform/core/Files.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ImageEncode.h"
#include "platform/engine/Log.h"
#include "platform/engine/Routine.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/FrameBuffer.h"
#include "world/PhotoFiles.h"

namespace world {

using engine::Ref;
using engine::RenderTexture;
using engine::Texture2D;

namespace {

struct ToolStatics {
  Ref<CaptureTool> instance;
  CaptureTool::Encoder encoder;
};
ToolStatics& statics() {
  static ToolStatics s;
  return s;
}

// Writes the bytes over <persistent>/<name>; false (logged) when the name is refused or
// the write fails. The full path is set either way when the name is accepted.
bool WritePicture(const std::string& name, const std::vector<std::uint8_t>& bytes, std::string& path) {
  std::optional<std::string> file = photo::PersistentFile(name);
  if (!file) {
    engine::Debug::LogError("CaptureTool: the file name \"" + name +
                            "\" is refused: it must be a relative name under the persistent data folder");
    return false;
  }
  path = *file;
  if (bytes.empty()) {
    engine::Debug::LogError("CaptureTool: the picture could not be encoded for " + path);
    return false;
  }
  if (std::error_code ec = core::files::ReplaceFile(path, std::span<const std::uint8_t>(bytes))) {
    engine::Debug::LogError("CaptureTool: " + core::files::Describe(ec, path));
    return false;
  }
  return true;
}

// What an unfinished capture must undo when its routine ends early (its frame is
// destroyed when the routine is stopped or its component goes).
struct CaptureLeftovers {
  Ref<engine::Camera> camera;
  bool cameraTaken = false;
  Ref<RenderTexture> previousTarget;
  Ref<RenderTexture> target;
  Ref<Texture2D> scaled;
  Ref<Texture2D> screenShot;
  bool ownsScreenShot = false;
  bool done = false;

  void GiveCameraBack() {
    if (cameraTaken)
      if (engine::Camera* c = camera.get()) c->targetTexture = previousTarget;
    cameraTaken = false;
    if (RenderTexture* rt = target.get()) {
      if (RenderTexture::active() == rt) RenderTexture::set_active(nullptr);
      engine::Object::DestroyImmediate(rt);
    }
    target.reset();
  }
  ~CaptureLeftovers() {
    GiveCameraBack();
    if (Texture2D* s = scaled.get()) engine::Object::DestroyImmediate(s);
    if (!done && ownsScreenShot)
      if (Texture2D* t = screenShot.get()) engine::Object::DestroyImmediate(t);
  }
};

}  // namespace

CaptureTool* CaptureTool::Instance() { return statics().instance.get(); }

void CaptureTool::Awake() { statics().instance = this; }

void CaptureTool::SetEncoder(Encoder encoder) { statics().encoder = std::move(encoder); }

std::vector<std::uint8_t> CaptureTool::Encode(const Texture2D& texture, int quality) {
  if (statics().encoder) return statics().encoder(texture, quality);
  return engine::ImageConversion::EncodeToJPG(texture, quality);
}

std::vector<std::uint8_t> CaptureTool::EncodeWithLimit(const Texture2D& texture, int compress,
                                                       std::vector<int>* qualities) {
  auto encode = [&](int q) {
    if (qualities) qualities->push_back(q);
    return Encode(texture, q);
  };
  std::vector<std::uint8_t> bytes = encode(compress);
  // Qualities above 100 encode as 100: the steps start at the first of 100 or less.
  long long k = compress > 100 ? (static_cast<long long>(compress) - 100 + kQualityStep - 1) / kQualityStep : 1;
  while (bytes.size() >= kMaxPictureBytes) {
    const long long q = static_cast<long long>(compress) - static_cast<long long>(kQualityStep) * k;
    bytes = encode(static_cast<int>(std::max<long long>(q, kMinQuality)));
    if (q <= kMinQuality) break;
    ++k;
  }
  return bytes;
}

bool CaptureTool::CopySize(int width, int height, float scale, int maxWidth, int& copyWidth, int& copyHeight) {
  const int scaledWidth = engine::Mathf::ToIntChecked(static_cast<double>(static_cast<float>(width) * scale));
  if (maxWidth < scaledWidth) {
    copyWidth = maxWidth;
    copyHeight = width != 0 ? static_cast<int>(static_cast<long long>(height) * maxWidth / width) : 0;
  } else {
    copyWidth = scaledWidth;
    copyHeight = engine::Mathf::ToIntChecked(static_cast<double>(static_cast<float>(height) * scale));
  }
  return copyWidth >= 1 && copyHeight >= 1;
}

Texture2D* CaptureTool::ScaleTexture(const Texture2D& source, int width, int height) {
  return engine::ScaledCopy(source, width, height);
}

Texture2D* CaptureTool::ScaleTextureInGPU(Texture2D& source, int width, int height) {
  if (width < 1 || height < 1) return nullptr;
  RenderTexture* rt = RenderTexture::GetTemporary(width, height, 0, engine::RenderTextureFormat::ARGB32);
  engine::Graphics::Blit(&source, rt);
  RenderTexture* previous = RenderTexture::active();
  RenderTexture::set_active(rt);
  Texture2D* out = Texture2D::Create(width, height, engine::TextureFormat::RGB24);
  engine::ReadPixels(*out, engine::Rect(0, 0, static_cast<float>(width), static_cast<float>(height)), 0, 0);
  out->Apply();
  RenderTexture::set_active(previous);
  RenderTexture::ReleaseTemporary(rt);
  return out;
}

void CaptureTool::StartCapture(engine::Camera* camera, Texture2D* screenShot, engine::Rect rect, float scale,
                               int maxWidth, const std::string& imgPath, int compress, Callback callback,
                               bool ownsTexture) {
  StopAllCoroutines();
  auto handle = StartCoroutine(CaptureRoutine(Ref<engine::Camera>(camera), camera != nullptr, Ref<Texture2D>(screenShot),
                                              rect, scale, maxWidth, imgPath, compress, std::move(callback),
                                              ownsTexture));
  if (!handle && ownsTexture && screenShot) engine::Object::DestroyImmediate(screenShot);
}

engine::Routine CaptureTool::CaptureRoutine(Ref<engine::Camera> camera, bool fromCamera, Ref<Texture2D> screenShot,
                                            engine::Rect rect, float scale, int maxWidth, std::string imgPath,
                                            int compress, Callback callback, bool ownsTexture) {
  CaptureLeftovers left;
  left.camera = camera;
  left.screenShot = screenShot;
  left.ownsScreenShot = ownsTexture;

  co_await engine::WaitForSeconds{0.1f};
  co_await engine::EndOfFrame{};

  if (!screenShot) co_return;
  if (!fromCamera) {
    RenderTexture::set_active(nullptr);
    engine::ReadPixels(*screenShot, rect, 0, 0);
  } else {
    engine::Camera* cam = camera.get();
    if (!cam) co_return;
    left.target = RenderTexture::Create(engine::Screen::width, engine::Screen::height, 24);
    left.previousTarget = cam->targetTexture;
    left.cameraTaken = true;
    cam->targetTexture = left.target;
    cam->Render();
    co_await engine::EndOfFrame{};
    RenderTexture::set_active(left.target.get());
    if (screenShot) engine::ReadPixels(*screenShot, rect, 0, 0);
    left.GiveCameraBack();
    RenderTexture::set_active(nullptr);
    if (!screenShot) co_return;
  }
  screenShot->Apply();
  co_await engine::EndOfFrame{};

  if (!screenShot) co_return;
  const std::vector<std::uint8_t> picture = EncodeWithLimit(*screenShot, compress);
  std::string path;
  if (!WritePicture(imgPath, picture, path)) co_return;
  co_await engine::EndOfFrame{};

  if (!screenShot) co_return;
  std::vector<std::uint8_t> copy;
  int copyWidth = 0, copyHeight = 0;
  if (screenShot->width() > maxWidth && CopySize(screenShot->width(), screenShot->height(), scale, maxWidth,
                                                 copyWidth, copyHeight)) {
    left.scaled = UseGPUScaleTexture ? ScaleTextureInGPU(*screenShot, copyWidth, copyHeight)
                                     : ScaleTexture(*screenShot, copyWidth, copyHeight);
    if (left.scaled) copy = Encode(*left.scaled, 100);
  } else {
    copy = picture;
  }
  std::string copyPath;
  if (!WritePicture(kCopyName, copy, copyPath)) co_return;
  co_await engine::EndOfFrame{};

  if (Texture2D* s = left.scaled.get()) engine::Object::DestroyImmediate(s);
  left.scaled.reset();
  left.done = true;
  if (callback) callback(screenShot.get(), path);
}

void CaptureTool::ResetStatics() { statics() = ToolStatics{}; }

}  // namespace world
