// Taking pictures: the screen and camera read-backs, the JPEG quality loop, the copy
// "temp.png", cancelling, refused names and failed writes.

#include <cstring>
#include <system_error>

#include "platform/core/Files.h"
#include "platform/engine/render/FrameBuffer.h"
#include "tests/world/world_fixture.h"
#include "world/CaptureCamera.h"
#include "world/CaptureTool.h"

namespace worldtest {
namespace {

using engine::Color32;
using engine::Texture2D;
using world::CaptureCamera;
using world::CaptureTool;

class CaptureTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    engine::Screen::SetResolution(64, 48);
    toolObject = engine::GameObject::Create("CaptureTool");
    tool = toolObject->AddComponent<CaptureTool>();
  }
  void TearDown() override {
    CaptureTool::SetEncoder(nullptr);
    core::files::SetWriteFault(nullptr);
    WorldTest::TearDown();
  }

  // The screen: red over the upper half, blue below.
  static void PaintScreen() {
    engine::Surface& s = engine::FrameBuffer::Screen();
    s.Fill(0, 0, s.width(), s.height() / 2, Color32(0, 0, 255, 255));
    s.Fill(0, s.height() / 2, s.width(), s.height() - s.height() / 2, Color32(255, 0, 0, 255));
  }

  // Captures through the script surface; returns the callback's record or "".
  std::string CaptureFromLua(const std::string& args, int frames = 30) {
    Records().clear();
    Run("CaptureCamera.Capture(" + args + ")");
    for (int i = 0; i < frames && Records().empty(); ++i) Step();
    return Records().empty() ? "" : Records().front();
  }

  std::string File(const std::string& name) const { return testfx::ReadFile(dir / name); }

  engine::GameObject* toolObject = nullptr;
  CaptureTool* tool = nullptr;
};

constexpr const char* kRecord = "function(tex, path) Record(tex.width .. 'x' .. tex.height .. ' ' .. path) end";

TEST_F(CaptureTest, TheQualityStepsDownByFiveToTwentyWhileThePictureIsFiveMebibytesOrMore) {
  Texture2D* tex = Texture2D::Create(4, 4, engine::TextureFormat::RGB24);
  // A stand-in encoder: pictures above a quality limit are too large.
  int largeAbove = 1000;
  CaptureTool::SetEncoder([&](const Texture2D&, int q) {
    return std::vector<std::uint8_t>(q > largeAbove ? CaptureTool::kMaxPictureBytes : 100, static_cast<std::uint8_t>(q));
  });
  struct Case {
    int compress;
    int largeAbove;
    std::vector<int> tried;
  };
  const Case cases[] = {
      {75, 1000, {75}},                      // small at once: encoded once
      {40, -1, {40, 35, 30, 25, 20}},        // always large: down to 20 and stop
      {22, -1, {22, 20}},                    // 17 is below 20: 20, then stop
      {40, 32, {40, 35, 30}},                // small at 30
      {20, -1, {20, 20}},                    // one step, at 20
      {10, -1, {10, 20}},                    // max(5, 20)
      {108, -1, {108, 98, 93, 88, 83, 78, 73, 68, 63, 58, 53, 48, 43, 38, 33, 28, 23, 20}},  // from 100 down
  };
  for (const Case& c : cases) {
    largeAbove = c.largeAbove;
    std::vector<int> tried;
    auto bytes = CaptureTool::EncodeWithLimit(*tex, c.compress, &tried);
    EXPECT_EQ(tried, c.tried) << "compress " << c.compress;
    EXPECT_EQ(bytes.back(), static_cast<std::uint8_t>(c.tried.back())) << "the last result is kept";
  }
}

TEST_F(CaptureTest, CopySizes) {
  struct Case {
    int width, height;
    float scale;
    int maxWidth;
    bool scaled;
    int w, h;
  };
  const Case cases[] = {
      {1920, 1080, 0.5f, 1280, true, 960, 540},
      {1920, 1080, 1.0f, 1280, true, 1280, 720},
      {1920, 1080, 2.0f, 1280, true, 1280, 720},
      {1000, 333, 0.7f, 999, true, 700, 233},
      {1920, 1080, 0.0f, 1280, false, 0, 0},       // below one pixel
      {1920, 1080, 1.0f, 0, false, 0, 0},          // a zero maximum width
      {1920, 1080, 1.0f, -5, false, -5, 0},        // a negative one
      {1920, 1080, std::nanf(""), 1280, false, 0, 0},
  };
  for (const Case& c : cases) {
    int w = -1, h = -1;
    EXPECT_EQ(CaptureTool::CopySize(c.width, c.height, c.scale, c.maxWidth, w, h), c.scaled)
        << c.width << "x" << c.height << " scale " << c.scale << " max " << c.maxWidth;
    if (c.scaled) {
      EXPECT_EQ(w, c.w);
      EXPECT_EQ(h, c.h);
    }
  }
}

TEST_F(CaptureTest, AScreenWithRedAtTheTopDecodesRedAtTheTopAndTheCopyIsTheSameFile) {
  StartLua();
  PaintScreen();
  const std::string got = CaptureFromLua(std::string("nil, 'shot.jpg', 90, 1, 1280, ") + kRecord + ", 0, 0, 64, 48");
  EXPECT_EQ(got, "64x48 " + (dir / "shot.jpg").string());
  const std::string jpeg = File("shot.jpg");
  Jpeg d = DecodeJpeg(jpeg);
  ASSERT_TRUE(d.ok);
  EXPECT_EQ(d.width, 64);
  EXPECT_EQ(d.height, 48);
  EXPECT_TRUE(Near(d.At(5, 3), 255, 0, 0)) << "the top of the picture";
  EXPECT_TRUE(Near(d.At(60, 44), 0, 0, 255)) << "the bottom";
  EXPECT_EQ(File("temp.png"), jpeg) << "not wider than the maximum width: the same bytes";

  // A rectangle of the upper right quarter, in read-back coordinates (origin bottom left).
  const std::string quarter =
      CaptureFromLua(std::string("nil, 'quarter.jpg', 90, 1, 1280, ") + kRecord + ", 32, 24, 32, 24");
  EXPECT_EQ(quarter, "32x24 " + (dir / "quarter.jpg").string());
  Jpeg q = DecodeJpeg(File("quarter.jpg"));
  ASSERT_TRUE(q.ok);
  EXPECT_TRUE(Near(q.At(16, 20), 255, 0, 0));
}

TEST_F(CaptureTest, TheCopyIsScaledOnTheProcessorOrTheGraphicsCardWhenWiderThanTheMaximum) {
  StartLua();
  engine::Screen::SetResolution(200, 100);
  PaintScreen();
  struct Case {
    bool gpu;
    float scale;
    int maxWidth;
    int w, h;
  };
  for (const Case& c : {Case{false, 1, 100, 100, 50}, Case{false, 0.25f, 100, 50, 25}, Case{true, 1, 120, 120, 60},
                        Case{true, 0.3f, 150, 60, 30}}) {
    tool->UseGPUScaleTexture = c.gpu;
    const std::string got = CaptureFromLua("nil, 'wide.jpg', 80, " + std::to_string(c.scale) + ", " +
                                           std::to_string(c.maxWidth) + ", " + kRecord + ", 0, 0, 200, 100");
    EXPECT_EQ(got, "200x100 " + (dir / "wide.jpg").string()) << "the callback gets the full-size texture";
    Jpeg copy = DecodeJpeg(File("temp.png"));
    ASSERT_TRUE(copy.ok);
    EXPECT_EQ(copy.width, c.w) << (c.gpu ? "gpu" : "cpu");
    EXPECT_EQ(copy.height, c.h) << (c.gpu ? "gpu" : "cpu");
    // Clear of the edges, where the processor's samples wrap around (the engine's
    // repeat mode) and the JPEG's colour blocks blend neighbouring rows.
    EXPECT_TRUE(Near(copy.At(c.w / 2, 4), 255, 0, 0));
    EXPECT_TRUE(Near(copy.At(c.w / 2, c.h - 5), 0, 0, 255));
    EXPECT_EQ(DecodeJpeg(File("wide.jpg")).width, 200);
  }
  EXPECT_EQ(engine::RenderTexture::LiveTemporaryCount(), 0) << "the GPU path releases its target";

  // Sizes below one pixel fall back to the picture's own bytes.
  const std::string got = CaptureFromLua(std::string("nil, 'tiny.jpg', 80, 0.001, 150, ") + kRecord + ", 0, 0, 200, 100");
  EXPECT_FALSE(got.empty());
  EXPECT_EQ(File("temp.png"), File("tiny.jpg"));
}

TEST_F(CaptureTest, ACameraCaptureDrawsIntoAScreenSizedTargetAndGivesTheCameraBackItsOutput) {
  MakeRig();
  cameraComponent->clearFlags = engine::CameraClearFlags::SolidColor;
  cameraComponent->backgroundColor = engine::Color(0, 1, 0, 1);
  cameraComponent->set_enabled(false);  // drawn on demand only
  PaintScreen();
  std::string path;
  Texture2D* picture = nullptr;
  CaptureCamera::Capture(cameraComponent, "cam.jpg", 90, 1, 1280,
                         [&](Texture2D* t, const std::string& p) { picture = t, path = p; }, 0, 0, 64, 48);
  Step(1, 0.1f);  // the wait, then the camera draws at the end of the frame
  engine::Ref<engine::RenderTexture> target = cameraComponent->targetTexture;
  ASSERT_TRUE(target);
  EXPECT_EQ(target->width(), 64);
  EXPECT_EQ(target->height(), 48);
  EXPECT_EQ(target->depth(), 24);
  for (int i = 0; i < 10 && path.empty(); ++i) Step();
  EXPECT_EQ(path, (dir / "cam.jpg").string());
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->GetPixel32(10, 10), Color32(0, 255, 0, 255));
  EXPECT_FALSE(cameraComponent->targetTexture);
  EXPECT_FALSE(target) << "the render target is destroyed";
  EXPECT_EQ(engine::RenderTexture::active(), nullptr);
  Jpeg d = DecodeJpeg(File("cam.jpg"));
  ASSERT_TRUE(d.ok);
  EXPECT_TRUE(Near(d.At(30, 30), 0, 255, 0));
  EXPECT_EQ(engine::FrameBuffer::Screen().GetPixel(1, 1), Color32(0, 0, 255, 255)) << "the screen is untouched";
}

TEST_F(CaptureTest, ASecondCaptureCancelsTheFirstWhichNeverCallsBackAndLeavesNothingBehind) {
  MakeRig();
  engine::Ref<engine::RenderTexture> own = engine::RenderTexture::Create(8, 8, 0);
  cameraComponent->targetTexture = own;
  int firstCalls = 0, secondCalls = 0;
  Texture2D* mine = Texture2D::Create(64, 48, engine::TextureFormat::RGB24);
  CaptureCamera::Capture(cameraComponent, "first.jpg", 90, 1, 1280, [&](Texture2D*, const std::string&) { ++firstCalls; },
                         0, 0, 64, 48);
  Step(1, 0.1f);
  engine::Ref<engine::RenderTexture> target = cameraComponent->targetTexture;
  ASSERT_TRUE(target);
  ASSERT_NE(target.get(), own.get());
  const int before = engine::Assets::LiveCount();
  tool->StartCapture(nullptr, mine, engine::Rect(0, 0, 64, 48), 1, 1280, "second.jpg", 90,
                     [&](Texture2D*, const std::string&) { ++secondCalls; });
  EXPECT_EQ(cameraComponent->targetTexture.get(), own.get()) << "the camera's own output is back";
  EXPECT_FALSE(target);
  EXPECT_EQ(engine::Assets::LiveCount(), before - 2) << "the target and the first capture's texture are gone";
  Step(20);
  EXPECT_EQ(firstCalls, 0);
  EXPECT_EQ(secondCalls, 1);
  EXPECT_FALSE(fs::exists(dir / "first.jpg"));
  EXPECT_TRUE(fs::exists(dir / "second.jpg"));

  // Cancelled again by the tool's destruction: a texture the caller gave stays.
  tool->StartCapture(nullptr, mine, engine::Rect(0, 0, 64, 48), 1, 1280, "third.jpg", 90,
                     [&](Texture2D*, const std::string&) { ++secondCalls; });
  engine::Object::DestroyImmediate(toolObject);
  Step(20);
  EXPECT_EQ(secondCalls, 1);
  EXPECT_FALSE(mine->IsDestroyed());
  EXPECT_EQ(CaptureTool::Instance(), nullptr);
}

TEST_F(CaptureTest, RefusedNamesAndFailedWritesEndWithoutACallbackOrATornFile) {
  StartLua();
  PaintScreen();
  struct Case {
    const char* name;  // a Lua expression
    const char* logged;
  };
  const Case cases[] = {
      {"'nodir/x.jpg'", "Could not find a part of the path"},
      {"'../x.jpg'", "is refused"},
      {"'/tmp/abs.jpg'", "is refused"},
      {"'a\\0b.jpg'", "is refused"},
      {"''", "is refused"},
  };
  for (const Case& c : cases) {
    log.Clear();
    EXPECT_EQ(CaptureFromLua("nil, " + std::string(c.name) + ", 90, 1, 1280, " + kRecord + ", 0, 0, 64, 48"), "") << c.name;
    EXPECT_TRUE(log.Contains(engine::LogType::Error, c.logged)) << c.name;
    EXPECT_FALSE(fs::exists(dir / "temp.png")) << c.name;
  }
  EXPECT_FALSE(fs::exists(dir.parent_path() / "x.jpg"));

  // A write that fails leaves the old picture whole and no temporary behind.
  testfx::WriteFile(dir / "keep.jpg", "old picture");
  core::files::SetWriteFault(
      [](std::size_t) -> std::error_code { return std::make_error_code(std::errc::no_space_on_device); });
  log.Clear();
  EXPECT_EQ(CaptureFromLua(std::string("nil, 'keep.jpg', 90, 1, 1280, ") + kRecord + ", 0, 0, 64, 48"), "");
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "keep.jpg"));
  EXPECT_EQ(File("keep.jpg"), "old picture");
  int entries = 0;
  for ([[maybe_unused]] auto& e : fs::directory_iterator(dir)) ++entries;
  EXPECT_EQ(entries, 1);
}

TEST_F(CaptureTest, CaptureNeedsTheToolAndASizeItCanMake) {
  StartLua();
  EXPECT_THAT(ErrorOf(std::string("CaptureCamera.Capture(nil, 'a.jpg', 90, 1, 1280, nil, 0, 0, 0, 48)")),
              ::testing::HasSubstr("out of range width / height"));
  EXPECT_THAT(ErrorOf(std::string("CaptureCamera.Capture(nil, 'a.jpg', 90, 1, 1280, nil, 0, 0, 64, 20000)")),
              ::testing::HasSubstr("out of range"));
  EXPECT_EQ(Run("return CaptureTool.Instance ~= nil")[0].AsBool(), true);
  // Without a callback the capture still writes its files.
  Run("CaptureCamera.Capture(nil, 'quiet.jpg', 90, 1, 1280, nil, 0, 0, 64, 48)");
  Step(20);
  EXPECT_TRUE(fs::exists(dir / "quiet.jpg"));
  engine::Object::DestroyImmediate(toolObject);
  EXPECT_EQ(Run("return CaptureTool.Instance == nil")[0].AsBool(), true);
  EXPECT_THAT(ErrorOf("CaptureCamera.Capture(nil, 'a.jpg', 90, 1, 1280, nil, 0, 0, 64, 48)"),
              ::testing::HasSubstr("there is no CaptureTool"));
}

TEST_F(CaptureTest, TheRoutineWritesTheLastQualitysBytes) {
  std::vector<int> tried;
  CaptureTool::SetEncoder([&](const Texture2D&, int q) {
    tried.push_back(q);
    return std::vector<std::uint8_t>(CaptureTool::kMaxPictureBytes + static_cast<std::size_t>(q), 0);
  });
  bool called = false;
  CaptureCamera::Capture(nullptr, "big.jpg", 40, 1, 1280, [&](Texture2D*, const std::string&) { called = true; }, 0, 0,
                         64, 48);
  Step(20);
  EXPECT_TRUE(called);
  EXPECT_EQ(tried, (std::vector<int>{40, 35, 30, 25, 20}));
  EXPECT_EQ(fs::file_size(dir / "big.jpg"), CaptureTool::kMaxPictureBytes + 20);
  EXPECT_EQ(fs::file_size(dir / "temp.png"), CaptureTool::kMaxPictureBytes + 20);
}

TEST_F(CaptureTest, StartCaptureFromScriptsWithTheirOwnTexture) {
  StartLua();
  PaintScreen();
  Run(R"(
    local tex = Texture2D.New(16, 16, TextureFormat.RGB24, false)
    CaptureTool.Instance.UseGPUScaleTexture = true
    CaptureTool.Instance:StartCapture(nil, tex, Rect.New(0, 32, 16, 16), 1, 8, 'own.jpg', 70,
      function(t, path) Record(tostring(t == tex) .. ' ' .. path) end)
  )");
  Step(20);
  ASSERT_EQ(Records().size(), 1u);
  EXPECT_EQ(Records()[0], "true " + (dir / "own.jpg").string());
  EXPECT_EQ(DecodeJpeg(File("temp.png")).width, 8);
  EXPECT_TRUE(tool->UseGPUScaleTexture);
  EXPECT_THAT(ErrorOf("CaptureTool.Instance:StartCapture(nil, nil, Rect.New(0, 0, 1, 1), 1, 8, 'x.jpg', 70, nil)"),
              ::testing::HasSubstr("the texture is missing"));
}

}  // namespace
}  // namespace worldtest
