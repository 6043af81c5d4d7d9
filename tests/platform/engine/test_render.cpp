// Cameras (projection, viewport and screen points, rays, main and current camera, the
// frame's drawing in depth order), the frame buffer and render targets, read-back, blits,
// and JPEG and PNG encoding checked with libjpeg-turbo's and libpng's own decoders.

#include <gtest/gtest.h>

#include <csetjmp>
#include <cstring>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>

#include "platform/engine/Assets.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ImageEncode.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/FrameBuffer.h"

using namespace engine;

namespace {

constexpr float kTol = 1e-3f;

void ExpectNear(Vector3 got, Vector3 want, float tol = kTol) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_NEAR(got.z, want.z, tol);
}

Camera* MakeCamera(const std::string& name, Vector3 position = {}, Vector3 euler = {}) {
  GameObject* go = GameObject::Create(name);
  go->transform()->set_position({position.x, position.y, position.z});
  go->transform()->set_eulerAngles({euler.x, euler.y, euler.z});
  return go->AddComponent<Camera>();
}

// An independent JPEG decoder: RGB rows from the top.
struct Decoded {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  bool ok = false;
  const unsigned char* At(int x, int yFromTop) const { return rgb.data() + (static_cast<size_t>(yFromTop) * width + x) * 3; }
};

struct JpegErr {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};

Decoded DecodeJpeg(const std::vector<std::uint8_t>& bytes) {
  Decoded d;
  jpeg_decompress_struct cinfo;
  JpegErr err;
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = [](j_common_ptr c) { std::longjmp(reinterpret_cast<JpegErr*>(c->err)->jump, 1); };
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return d;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&cinfo, TRUE);
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  d.width = static_cast<int>(cinfo.output_width);
  d.height = static_cast<int>(cinfo.output_height);
  d.rgb.resize(static_cast<size_t>(d.width) * d.height * 3);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = d.rgb.data() + static_cast<size_t>(cinfo.output_scanline) * d.width * 3;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  d.ok = true;
  return d;
}

bool Near(const unsigned char* px, int r, int g, int b, int tol = 12) {
  return std::abs(px[0] - r) <= tol && std::abs(px[1] - g) <= tol && std::abs(px[2] - b) <= tol;
}

class RenderTest : public ::testing::Test {
 protected:
  EngineScope scope_;
};

TEST_F(RenderTest, PerspectiveProjectionRoundTripsWorldViewportAndScreenPoints) {
  Screen::SetResolution(1600, 900);
  Camera* cam = MakeCamera("Cam", {1, 2, 3}, {0, 90, 0});  // looks along +x
  EXPECT_NEAR(cam->aspect(), 16.0f / 9.0f, 1e-5f);
  // A point straight ahead lands in the middle, its z the distance.
  ExpectNear(cam->WorldToViewportPoint({11, 2, 3}), {0.5f, 0.5f, 10});
  ExpectNear(cam->WorldToScreenPoint({11, 2, 3}), {800, 450, 10});
  // At the top edge of a 60 degree view: tan(30) * distance above the axis.
  const float up = std::tan(30.0f * Mathf::Deg2Rad) * 10.0f;
  ExpectNear(cam->WorldToViewportPoint({11, 2 + up, 3}), {0.5f, 1.0f, 10});
  // Right of the camera (its right axis is world -z) is viewport x > 0.5.
  EXPECT_GT(cam->WorldToViewportPoint({11, 2, 2}).x, 0.5f);
  for (Vector3 p : {Vector3(0.25f, 0.75f, 5), Vector3(0, 0, 0.3f), Vector3(1, 1, 999)})
    ExpectNear(cam->WorldToViewportPoint(cam->ViewportToWorldPoint(p)), p, 2e-3f);
  ExpectNear(cam->ScreenToWorldPoint({800, 450, 4}), {5, 2, 3});

  Ray ray = cam->ScreenPointToRay({800, 450, 0});
  ExpectNear(ray.origin, {1.3f, 2, 3});
  ExpectNear(ray.direction, {1, 0, 0});
  Ray corner = cam->ViewportPointToRay({1, 1, 0});
  EXPECT_NEAR(corner.direction.magnitude(), 1.0f, 1e-5f);
  ExpectNear(cam->WorldToViewportPoint(corner.GetPoint(50)), {1, 1, cam->WorldToViewportPoint(corner.GetPoint(50)).z});
}

TEST_F(RenderTest, OrthographicViewportAndSetAspect) {
  Camera* cam = MakeCamera("Ortho");
  cam->orthographic = true;
  cam->orthographicSize = 2;
  cam->set_aspect(2.0f);
  ExpectNear(cam->WorldToViewportPoint({4, 2, 7}), {1, 1, 7});
  ExpectNear(cam->ViewportToWorldPoint({0, 0, 3}), {-4, -2, 3});
  Ray ray = cam->ViewportPointToRay({0.5f, 0.5f, 0});
  ExpectNear(ray.direction, {0, 0, 1});
  cam->ResetAspect();
  EXPECT_NEAR(cam->aspect(), 1920.0f / 1080.0f, 1e-5f);
  // A viewport of the right half of a render target.
  RenderTexture* rt = RenderTexture::Create(200, 100, 24);
  cam->targetTexture = rt;
  cam->rect = Rect(0.5f, 0, 0.5f, 1);
  EXPECT_EQ(cam->pixelRect(), Rect(100, 0, 100, 100));
  EXPECT_NEAR(cam->aspect(), 1.0f, 1e-6f);
  ExpectNear(cam->ViewportToScreenPoint({0.5f, 0.5f, 1}), {150, 50, 1});
}

TEST_F(RenderTest, MainCurrentAndAllCameras) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* a = MakeCamera("A");
  Camera* b = MakeCamera("B");
  b->gameObject()->set_tag("MainCamera");
  EXPECT_EQ(Camera::main(), b);
  EXPECT_EQ(Camera::allCamerasCount(), 2);
  b->set_enabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
  EXPECT_EQ(Camera::allCamerasCount(), 1);
  Camera* seen = nullptr;
  a->AddPainter([&](Camera& c, Surface&, const Camera::Viewport&) { seen = Camera::current(); });
  a->Render();
  EXPECT_EQ(seen, a);
  EXPECT_EQ(Camera::current(), nullptr);
}

TEST_F(RenderTest, CamerasClearTheirViewportsInDepthOrderAndPaintersDraw) {
  Screen::SetResolution(40, 20);
  Camera* back = MakeCamera("Back");
  back->clearFlags = CameraClearFlags::SolidColor;
  back->backgroundColor = Color(1, 0, 0, 1);
  back->depth = -1;
  Camera* front = MakeCamera("Front");
  front->clearFlags = CameraClearFlags::SolidColor;
  front->backgroundColor = Color(0, 0, 1, 1);
  front->rect = Rect(0, 0, 0.5f, 1);  // the left half
  front->AddPainter([](Camera&, Surface& s, const Camera::Viewport& vp) {
    s.Fill(vp.x, vp.y + vp.height - 2, vp.width, 2, Color32(0, 255, 0, 255));  // its top two rows
  });
  Camera* overlay = MakeCamera("Overlay");
  overlay->clearFlags = CameraClearFlags::Depth;  // draws over what is there
  overlay->depth = 5;
  Engine::Step(0.016f);
  Surface& screen = FrameBuffer::Screen();
  EXPECT_EQ(screen.GetPixel(30, 5), Color32(255, 0, 0, 255));
  EXPECT_EQ(screen.GetPixel(5, 5), Color32(0, 0, 255, 255));
  EXPECT_EQ(screen.GetPixel(5, 19), Color32(0, 255, 0, 255));
  EXPECT_EQ(screen.GetPixel(30, 19), Color32(255, 0, 0, 255));
  EXPECT_EQ(back->renderCount(), 1);
  EXPECT_EQ(overlay->renderCount(), 1);

  // A camera with a target texture draws there, not on the screen.
  RenderTexture* rt = RenderTexture::Create(8, 8, 0);
  front->targetTexture = rt;
  front->backgroundColor = Color(1, 1, 1, 1);
  Engine::Step(0.016f);
  EXPECT_EQ(screen.GetPixel(5, 5), Color32(255, 0, 0, 255));
  EXPECT_EQ(FrameBuffer::Of(rt).GetPixel(1, 1), Color32(255, 255, 255, 255));
  EXPECT_EQ(FrameBuffer::Of(rt).GetPixel(6, 1), Color32(0, 0, 0, 0)) << "only the camera's half is cleared";
}

TEST_F(RenderTest, ReadPixelsCopiesTheActiveTargetBottomUpAndClipsOutOfBounds) {
  Screen::SetResolution(10, 10);
  Surface& screen = FrameBuffer::Screen();
  screen.Clear(Color32(10, 20, 30, 40));
  screen.Fill(0, 5, 10, 5, Color32(255, 0, 0, 128));  // the upper half
  Texture2D* tex = Texture2D::Create(4, 4, TextureFormat::RGB24);
  ReadPixels(*tex, Rect(3, 3, 4, 4), 0, 0);
  EXPECT_EQ(tex->GetPixel32(0, 0), Color32(10, 20, 30, 255)) << "RGB24 reads alpha as opaque";
  EXPECT_EQ(tex->GetPixel32(0, 3), Color32(255, 0, 0, 255));

  RenderTexture* rt = RenderTexture::Create(4, 4, 0);
  FrameBuffer::Of(rt).Clear(Color32(1, 2, 3, 4));
  RenderTexture::set_active(rt);
  Texture2D* rgba = Texture2D::Create(4, 4, TextureFormat::RGBA32);
  ReadPixels(*rgba, Rect(0, 0, 4, 4), 0, 0);
  EXPECT_EQ(rgba->GetPixel32(3, 3), Color32(1, 2, 3, 4));
  RenderTexture::set_active(nullptr);

  LogCapture log;
  Texture2D* edge = Texture2D::Create(4, 4, TextureFormat::RGB24);
  ReadPixels(*edge, Rect(8, 8, 4, 4), 1, 1);
  EXPECT_TRUE(log.Contains(LogType::Error, "Trying to read pixels out of bounds"));
  EXPECT_EQ(edge->GetPixel32(1, 1), Color32(255, 0, 0, 255));
  EXPECT_EQ(edge->GetPixel32(3, 3), Color32(0, 0, 0, 0)) << "outside the screen: untouched";
  EXPECT_EQ(edge->GetPixel32(0, 0), Color32(0, 0, 0, 0));
}

TEST_F(RenderTest, ScreenBufferFollowsTheScreenSizeAndRenderTargetsGoWithTheirTextures) {
  Screen::SetResolution(16, 8);
  EXPECT_EQ(FrameBuffer::Screen().width(), 16);
  Screen::SetResolution(4, 2);
  EXPECT_EQ(FrameBuffer::Screen().pixels().size(), 8u);
  RenderTexture* rt = RenderTexture::GetTemporary(3, 3);
  FrameBuffer::Of(rt).Clear(Color32(9, 9, 9, 9));
  RenderTexture::ReleaseTemporary(rt);
  Engine::Step(0.016f);  // the render step drops the surface of the released texture
  RenderTexture* again = RenderTexture::GetTemporary(3, 3);
  EXPECT_EQ(FrameBuffer::Of(again).GetPixel(0, 0), Color32(0, 0, 0, 0));
}

TEST_F(RenderTest, BlitSamplesAtPixelCentresAndScaledCopySamplesAtCorners) {
  Texture2D* src = Texture2D::Create(2, 1, TextureFormat::RGBA32);
  src->SetPixel(0, 0, Color32(0, 0, 0, 255));
  src->SetPixel(1, 0, Color32(200, 100, 0, 255));
  src->wrapMode = TextureWrapMode::Clamp;
  RenderTexture* rt = RenderTexture::Create(4, 1, 0);
  Graphics::Blit(src, rt);
  // Centres at u = 1/8, 3/8, 5/8, 7/8: texel space 0.25 - 0.5 clamps to 0, 0.25, 0.75, then 1.
  EXPECT_EQ(FrameBuffer::Of(rt).GetPixel(0, 0), Color32(0, 0, 0, 255));
  EXPECT_EQ(FrameBuffer::Of(rt).GetPixel(1, 0), Color32(50, 25, 0, 255));
  EXPECT_EQ(FrameBuffer::Of(rt).GetPixel(2, 0), Color32(150, 75, 0, 255));
  EXPECT_EQ(FrameBuffer::Of(rt).GetPixel(3, 0), Color32(200, 100, 0, 255));

  Texture2D* copy = ScaledCopy(*src, 4, 1);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->format(), TextureFormat::RGB24);
  // Corners at u = 0, 1/4, 1/2, 3/4: texel space -0.5, 0, 0.5, 1.
  EXPECT_EQ(copy->GetPixel32(0, 0), Color32(0, 0, 0, 255));
  EXPECT_EQ(copy->GetPixel32(2, 0), Color32(100, 50, 0, 255));
  EXPECT_EQ(copy->GetPixel32(3, 0), Color32(200, 100, 0, 255));
  EXPECT_EQ(ScaledCopy(*src, 0, 3), nullptr);
}

TEST_F(RenderTest, JpegOfARedTopDecodesRedAtTheTopWithTheQualityShowingInTheSize) {
  Texture2D* tex = Texture2D::Create(64, 32, TextureFormat::RGB24);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 64; ++x) tex->SetPixel(x, y, y >= 16 ? Color32(255, 0, 0, 255) : Color32(0, 0, 255, 255));
  auto jpeg = ImageConversion::EncodeToJPG(*tex, 90);
  Decoded d = DecodeJpeg(jpeg);
  ASSERT_TRUE(d.ok);
  EXPECT_EQ(d.width, 64);
  EXPECT_EQ(d.height, 32);
  EXPECT_TRUE(Near(d.At(10, 2), 255, 0, 0)) << "the top row of the file is texture row 31";
  EXPECT_TRUE(Near(d.At(10, 29), 0, 0, 255));

  // Noise: a higher quality costs more bytes; out-of-range qualities clamp.
  Texture2D* noise = Texture2D::Create(64, 64, TextureFormat::RGB24);
  unsigned seed = 7;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      seed = seed * 1103515245u + 12345u;
      noise->SetPixel(x, y, Color32(seed >> 24, seed >> 16, seed >> 8, 255));
    }
  EXPECT_LT(ImageConversion::EncodeToJPG(*noise, 20).size(), ImageConversion::EncodeToJPG(*noise, 95).size());
  EXPECT_EQ(ImageConversion::EncodeToJPG(*noise, 500), ImageConversion::EncodeToJPG(*noise, 100));
  EXPECT_EQ(ImageConversion::EncodeToJPG(*noise, -3), ImageConversion::EncodeToJPG(*noise, 1));
  EXPECT_TRUE(ImageConversion::EncodeToJPG(*Texture2D::Create(0, 0)).empty());
}

TEST_F(RenderTest, PngKeepsExactPixelsTopRowFirst) {
  Texture2D* tex = Texture2D::Create(3, 2, TextureFormat::RGBA32);
  tex->SetPixel(0, 0, Color32(1, 2, 3, 4));
  tex->SetPixel(2, 1, Color32(250, 128, 7, 200));
  auto bytes = ImageConversion::EncodeToPNG(*tex);
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()));
  EXPECT_EQ(image.width, 3u);
  EXPECT_EQ(image.height, 2u);
  image.format = PNG_FORMAT_RGBA;
  std::vector<unsigned char> px(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, px.data(), 0, nullptr));
  // Row 0 of the file is texture row 1.
  EXPECT_EQ(std::vector<unsigned char>(px.begin() + 8, px.begin() + 12), (std::vector<unsigned char>{250, 128, 7, 200}));
  EXPECT_EQ(std::vector<unsigned char>(px.begin() + 12, px.begin() + 16), (std::vector<unsigned char>{1, 2, 3, 4}));

  // RGB24 writes an RGB file.
  Texture2D* rgb = Texture2D::Create(2, 2, TextureFormat::RGB24);
  auto rgbBytes = ImageConversion::EncodeToPNG(*rgb);
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_memory(&image, rgbBytes.data(), rgbBytes.size()));
  EXPECT_EQ(image.format & PNG_FORMAT_FLAG_ALPHA, 0u);
  png_image_free(&image);
}

}  // namespace
