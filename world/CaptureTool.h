#pragma once
// Takes pictures: reads the screen (or one camera's image) into a texture, writes it
// as JPEG under the persistent data folder, keeps a size-limited copy "temp.png" there
// (JPEG data too), and hands the texture and the file's full path to a callback.
//
// One capture at a time: a new capture stops the one still running (which never calls
// back). A capture that ends early (stopped, its component destroyed, a write that
// fails) gives the camera its output back and destroys the textures it made.
//
//   wait 0.1 s, then the end of the frame
//   read the rectangle (origin bottom left) of the screen, or of a screen-sized render
//     target the camera drew into (a frame later), into the texture; apply it
//   JPEG at `compress`; while it is 5 MiB or more, again at max(compress - 5k, 20) for
//     k = 1, 2, ... until compress - 5k reaches 20; write it to <persistent>/<name>
//   the copy: wider than maxWidth, scaled (to maxWidth wide, or by `scale` when that
//     is narrower) and encoded at quality 100; otherwise the same bytes; written to
//     <persistent>/temp.png
//   callback(texture, full path of the picture)

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Texture.h"

namespace engine {
class Camera;
}

namespace world {

class CaptureTool : public engine::MonoBehaviour {
  Z5_COMPONENT(CaptureTool, engine::MonoBehaviour)
 public:
  static constexpr std::size_t kMaxPictureBytes = 5u * 1024u * 1024u;
  static constexpr int kMinQuality = 20;
  static constexpr int kQualityStep = 5;
  static constexpr const char* kCopyName = "temp.png";

  using Callback = std::function<void(engine::Texture2D* texture, const std::string& path)>;
  // The JPEG encoder (texture, quality); tests put a stand-in in its place.
  using Encoder = std::function<std::vector<std::uint8_t>(const engine::Texture2D&, int quality)>;

  // The last CaptureTool created (null once destroyed).
  static CaptureTool* Instance();

  // Scale the copy by drawing on the graphics card (a render target and a read-back)
  // instead of sampling on the processor.
  bool UseGPUScaleTexture = false;

  void Awake() override;

  // `ownsTexture`: the texture was made for this capture and is destroyed when the
  // capture ends without calling back.
  void StartCapture(engine::Camera* camera, engine::Texture2D* screenShot, engine::Rect rect, float scale,
                    int maxWidth, const std::string& imgPath, int compress, Callback callback,
                    bool ownsTexture = false);

  // The encoding of step 3: the bytes, and the qualities tried when asked.
  static std::vector<std::uint8_t> EncodeWithLimit(const engine::Texture2D& texture, int compress,
                                                   std::vector<int>* qualities = nullptr);
  // The copy's size for a picture wider than maxWidth; false when a side would be
  // below one pixel (the copy is then the picture's own bytes).
  static bool CopySize(int width, int height, float scale, int maxWidth, int& copyWidth, int& copyHeight);
  // Bilinear on the processor / drawn on the graphics card: new RGB24 textures.
  static engine::Texture2D* ScaleTexture(const engine::Texture2D& source, int width, int height);
  static engine::Texture2D* ScaleTextureInGPU(engine::Texture2D& source, int width, int height);

  static void SetEncoder(Encoder encoder);  // null: the engine's JPEG encoder
  static std::vector<std::uint8_t> Encode(const engine::Texture2D& texture, int quality);

  static void ResetStatics();

 private:
  engine::Routine CaptureRoutine(engine::Ref<engine::Camera> camera, bool fromCamera,
                                 engine::Ref<engine::Texture2D> screenShot, engine::Rect rect, float scale,
                                 int maxWidth, std::string imgPath, int compress, Callback callback, bool ownsTexture);
};

}  // namespace world
