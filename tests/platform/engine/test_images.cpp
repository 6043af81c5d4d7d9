// Image decoding into textures: the engine's row order for PNG, JPEG and a GIF's first
// frame, the size cap before decoding, damaged data, and textures that keep encoded
// bytes until their pixels are read.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/engine/Assets.h"
#include "platform/engine/ImageDecode.h"
#include "platform/engine/Log.h"
#include "platform/engine/Texture.h"
#include "tests/fixtures/Images.h"

namespace {

using engine::Color32;
using engine::image::DecodedImage;

// Channels within `tolerance` (JPEG is lossy).
::testing::AssertionResult Near(Color32 got, Color32 want, int tolerance) {
  auto off = [&](int a, int b) { return a - b > tolerance || b - a > tolerance; };
  if (off(got.r, want.r) || off(got.g, want.g) || off(got.b, want.b) || off(got.a, want.a))
    return ::testing::AssertionFailure() << "got " << got.ToString() << ", want " << want.ToString();
  return ::testing::AssertionSuccess();
}

// The PNG chunk checksum (CRC-32, reflected, polynomial 0xEDB88320).
std::uint32_t Crc32(std::string_view bytes) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : bytes) {
    c ^= b;
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return c ^ 0xFFFFFFFFu;
}

Color32 At(const DecodedImage& img, int x, int y) {
  return img.pixels[static_cast<size_t>(y) * static_cast<size_t>(img.width) + static_cast<size_t>(x)];
}

class ImageDecodeTest : public ::testing::Test {
 protected:
  void TearDown() override {
    engine::image::SetMaxSize(8192, 8192);
    engine::Assets::Reset();
  }
};

struct Coded {
  const char* name;
  std::function<std::string(const testfx::Picture&)> encode;
  std::function<bool(std::string_view, DecodedImage&, std::string&)> decode;
  int tolerance;
};

const Coded kCodecs[] = {
    {"png", [](const testfx::Picture& p) { return testfx::EncodePng(p); }, &engine::image::Decode, 0},
    {"jpeg", [](const testfx::Picture& p) { return testfx::EncodeJpeg(p); }, &engine::image::Decode, 8},
    {"gif", [](const testfx::Picture& p) { return testfx::EncodeGif(p, 2); }, &engine::image::DecodeGifFirstFrame, 0},
    {"interlaced gif", [](const testfx::Picture& p) { return testfx::EncodeGif(p, 1, true); },
     &engine::image::DecodeGifFirstFrame, 0},
};

TEST_F(ImageDecodeTest, TopLeftOfTheFileIsTheTexturesTopLeft) {
  const Color32 red{255, 0, 0, 255}, blue{0, 0, 255, 255};
  for (const Coded& c : kCodecs) {
    SCOPED_TRACE(c.name);
    // 16 x 10: the red quarter is 8 x 5, the top rows of the file.
    std::string bytes = c.encode(testfx::RedTopLeft(16, 10));
    DecodedImage img;
    std::string error;
    ASSERT_TRUE(c.decode(bytes, img, error)) << error;
    ASSERT_EQ(img.width, 16);
    ASSERT_EQ(img.height, 10);
    ASSERT_EQ(img.pixels.size(), 160u);
    EXPECT_TRUE(Near(At(img, 0, 9), red, c.tolerance)) << "top-left is the last row";
    EXPECT_TRUE(Near(At(img, 7, 5), red, c.tolerance)) << "the red quarter's bottom-right";
    EXPECT_TRUE(Near(At(img, 0, 0), blue, c.tolerance)) << "bottom-left";
    EXPECT_TRUE(Near(At(img, 15, 9), blue, c.tolerance)) << "top-right";
    EXPECT_TRUE(Near(At(img, 0, 4), blue, c.tolerance)) << "below the red quarter";
  }
}

TEST_F(ImageDecodeTest, FormatsAndHeaderSizesAreReadWithoutDecoding) {
  const testfx::Picture p = testfx::RedTopLeft(6, 4);
  int w = 0, h = 0;
  EXPECT_EQ(engine::image::DetectFormat(testfx::EncodePng(p)), engine::image::ImageFormat::Png);
  EXPECT_EQ(engine::image::DetectFormat(testfx::EncodeJpeg(p)), engine::image::ImageFormat::Jpeg);
  EXPECT_EQ(engine::image::DetectFormat(testfx::EncodeGif(p)), engine::image::ImageFormat::Gif);
  EXPECT_EQ(engine::image::DetectFormat("GI"), engine::image::ImageFormat::Unknown);
  ASSERT_TRUE(engine::image::ReadSize(testfx::EncodeJpeg(p), w, h));
  EXPECT_EQ(w, 6);
  EXPECT_EQ(h, 4);
  std::string png = testfx::EncodePng(p);
  ASSERT_TRUE(engine::image::ReadSize(png.substr(0, 24), w, h)) << "the header alone";
  EXPECT_EQ(w, 6);
  EXPECT_FALSE(engine::image::ReadSize(png.substr(0, 20), w, h));
  EXPECT_FALSE(engine::image::ReadSize("not an image", w, h));
}

TEST_F(ImageDecodeTest, ImagesOverTheCapAreRefusedBeforeDecoding) {
  engine::image::SetMaxSize(8, 8);
  for (const Coded& c : kCodecs) {
    SCOPED_TRACE(c.name);
    for (auto [w, h] : {std::pair{9, 4}, std::pair{4, 9}}) {
      DecodedImage img;
      std::string error;
      EXPECT_FALSE(c.decode(c.encode(testfx::RedTopLeft(w, h)), img, error));
      EXPECT_NE(error.find("over the size cap of 8 x 8"), std::string::npos) << error;
      EXPECT_TRUE(img.pixels.empty());
    }
    DecodedImage img;
    std::string error;
    EXPECT_TRUE(c.decode(c.encode(testfx::RedTopLeft(8, 8)), img, error)) << "at the cap: " << error;
  }
  // A PNG header claiming 100000 x 100000 over a few bytes (its checksum mended):
  // refused at the default cap, nothing taken.
  std::string huge = testfx::EncodePng(testfx::RedTopLeft(2, 2));
  for (int at : {16, 20}) {
    huge[static_cast<size_t>(at)] = 0;
    huge[static_cast<size_t>(at) + 1] = 0x01;
    huge[static_cast<size_t>(at) + 2] = static_cast<char>(0x86);
    huge[static_cast<size_t>(at) + 3] = static_cast<char>(0xA0);
  }
  std::uint32_t crc = Crc32(std::string_view(huge).substr(12, 17));
  for (int i = 0; i < 4; ++i) huge[static_cast<size_t>(29 + i)] = static_cast<char>(crc >> (24 - 8 * i));
  engine::image::SetMaxSize(8192, 8192);
  DecodedImage img;
  std::string error;
  EXPECT_FALSE(engine::image::Decode(huge, img, error));
  EXPECT_NE(error.find("100000 x 100000, over the size cap of 8192 x 8192"), std::string::npos) << error;
}

TEST_F(ImageDecodeTest, DamagedDataFailsWithAReason) {
  const testfx::Picture p = testfx::RedTopLeft(12, 12);
  const std::string png = testfx::EncodePng(p), jpeg = testfx::EncodeJpeg(p), gif = testfx::EncodeGif(p);
  struct Case {
    const char* name;
    std::string bytes;
    bool gif;
  } cases[] = {
      {"empty", "", false},
      {"two bytes", "ab", false},
      {"text", "hello, not an image", false},
      {"png signature only", png.substr(0, 8), false},
      {"png header only", png.substr(0, 33), false},
      {"truncated png", png.substr(0, png.size() / 2), false},
      {"gif as a still image", gif, false},
      {"jpeg start only", jpeg.substr(0, 4), false},
      {"GIF letters only", "GIF", true},
      {"gif header only", gif.substr(0, 13), true},
      {"truncated gif", gif.substr(0, gif.size() - 12), true},
      {"png as a gif", png, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DecodedImage img;
    std::string error;
    bool ok = c.gif ? engine::image::DecodeGifFirstFrame(c.bytes, img, error) : engine::image::Decode(c.bytes, img, error);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(img.pixels.empty());
  }
  // A JPEG cut short still gives a picture of its size (the decoder's warning).
  DecodedImage img;
  std::string error;
  EXPECT_TRUE(engine::image::Decode(jpeg.substr(0, jpeg.size() - 40), img, error)) << error;
  EXPECT_EQ(img.width, 12);
}

TEST_F(ImageDecodeTest, TextureLoadImageResizesOrLeavesTheTextureAsItWas) {
  engine::Texture2D* t = engine::Texture2D::Create(100, 100);
  std::string error;
  EXPECT_FALSE(t->LoadImage("ab", &error));
  EXPECT_EQ(t->width(), 100);
  EXPECT_EQ(t->height(), 100);
  EXPECT_FALSE(error.empty());
  ASSERT_TRUE(t->LoadImage(testfx::EncodePng(testfx::RedTopLeft(4, 2)), &error)) << error;
  EXPECT_EQ(t->width(), 4);
  EXPECT_EQ(t->height(), 2);
  EXPECT_EQ(t->GetPixel32(0, 1), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(t->GetPixel32(3, 0), (Color32{0, 0, 255, 255}));
}

TEST_F(ImageDecodeTest, EncodedTexturesDecodeWhenTheirPixelsAreFirstRead) {
  engine::Texture2D* good = engine::Texture2D::Create(0, 0);
  good->SetEncodedImage(testfx::EncodePng(testfx::RedTopLeft(4, 4)), 4, 4);
  EXPECT_EQ(good->width(), 4);
  EXPECT_EQ(good->GetPixel32(0, 3), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(good->GetPixels32().size(), 16u);

  engine::LogCapture log;
  engine::Texture2D* bad = engine::Texture2D::Create(0, 0);
  bad->set_name("bad");
  bad->SetEncodedImage("\x89PNG\r\n\x1a\n broken", 3, 2);
  EXPECT_EQ(bad->width(), 3);
  EXPECT_TRUE(log.messages().empty()) << "nothing decoded before a read";
  EXPECT_EQ(bad->GetPixels32().size(), 6u);
  EXPECT_EQ(bad->GetPixel32(1, 1), Color32{});
  EXPECT_EQ(log.Count("Texture2D 'bad': cannot decode its image"), 1) << "logged once";

  engine::Texture2D* replaced = engine::Texture2D::Create(0, 0);
  replaced->SetEncodedImage("never decoded", 2, 2);
  replaced->Reinitialize(1, 1);
  EXPECT_EQ(replaced->GetPixel32(0, 0), Color32{});
  EXPECT_EQ(log.Count("cannot decode"), 1) << "replaced pixels never decode the old bytes";
}

}  // namespace
