// The sprite manager's image cache: cached files (GIF, PNG, JPEG, too short, damaged, over
// the cap), downloads from the loopback server written to the cache unchanged, fetch
// errors that write nothing, and fetches ended by the component's destruction.

#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "platform/engine/WebRequest.h"
#include "test_http_fixture.h"
#include "test_sprites_fixture.h"

namespace spritetest {
namespace {

using engine::Color32;
using engine::Texture2D;
using httptest::HttpTestServer;
using httptest::Server;
using resources::Z5SpriteManager;

class SpriteImageTest : public SpriteFixture {
 protected:
  void SetUp() override {
    SpriteFixture::SetUp();
    engine::GameObject* go = engine::GameObject::Create("GameMain");
    manager = go->AddComponent<Z5SpriteManager>();
    Step(0.0f);
  }
  void TearDown() override {
    SpriteFixture::TearDown();
    engine::WebRequest::CloseIdleConnections();
  }

  // Starts a fetch that records what its callback gets.
  void Fetch(const std::string& url, const std::string& cache) {
    manager->GetTextureFromPath(url, cache, [this](Texture2D* t) { got.emplace_back(t); });
  }
  static bool StepUntil(const std::function<bool()>& done, double seconds = 5.0) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      Step(1.0f / 60.0f);
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return true;
  }
  bool WaitForRequests(int before) {
    return StepUntil([&] { return Server().RequestCount() > before && engine::WebRequest::ActiveCount() == 0; });
  }
  std::string Cache(const std::string& name) const { return (persistent / name).string(); }

  std::vector<engine::Ref<Texture2D>> got;
  engine::LogCapture log;
};

const Color32 kRed{255, 0, 0, 255};
const Color32 kBlue{0, 0, 255, 255};

TEST_F(SpriteImageTest, CachedFilesAreDecodedWithoutTheUrl) {
  const testfx::Picture p = testfx::RedTopLeft(6, 4);
  const int before = Server().RequestCount();
  struct Case {
    const char* name;
    std::string bytes;
    bool called;
    int width, height;
    bool redTopLeft;
  } cases[] = {
      {"gif", testfx::EncodeGif(p, 3), true, 6, 4, true},
      {"png", testfx::EncodePng(p), true, 6, 4, true},
      {"jpeg", testfx::EncodeJpeg(p), true, 6, 4, false},
      {"two bytes (not a GIF)", "GI", true, 100, 100, false},
      {"GIF letters and nothing else", "GIF", false, 0, 0, false},
      {"a broken GIF", "GIF89a broken", false, 0, 0, false},
      {"empty", "", true, 100, 100, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    got.clear();
    testfx::WriteFile(Cache("img.bin"), c.bytes);
    Fetch(Server().Url("/file"), Cache("img.bin"));
    ASSERT_EQ(got.size(), c.called ? 1u : 0u) << "the cache road finishes in the call";
    if (!c.called) continue;
    Texture2D* t = got[0].get();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width(), c.width);
    EXPECT_EQ(t->height(), c.height);
    if (c.redTopLeft) {
      EXPECT_EQ(t->GetPixel32(0, c.height - 1), kRed);
      EXPECT_EQ(t->GetPixel32(0, 0), kBlue);
    }
  }
  EXPECT_EQ(Server().RequestCount(), before);
  EXPECT_TRUE(log.Contains(engine::LogType::Warning, "has no frame"));
  EXPECT_TRUE(log.Contains(engine::LogType::Warning, "does not decode"));
}

TEST_F(SpriteImageTest, GifFramesAreFilteredAndClamped) {
  testfx::WriteFile(Cache("a.gif"), testfx::EncodeGif(testfx::RedTopLeft(4, 4)));
  Fetch("", Cache("a.gif"));
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0]->filterMode, engine::FilterMode::Bilinear);
  EXPECT_EQ(got[0]->wrapMode, engine::TextureWrapMode::Clamp);
}

TEST_F(SpriteImageTest, ImagesOverTheCapAreRefused) {
  engine::image::SetMaxSize(16, 16);
  const testfx::Picture big = testfx::RedTopLeft(32, 8);
  testfx::WriteFile(Cache("big.png"), testfx::EncodePng(big));
  testfx::WriteFile(Cache("big.gif"), testfx::EncodeGif(big));
  Fetch("", Cache("big.png"));
  Fetch("", Cache("big.gif"));
  ASSERT_EQ(got.size(), 1u) << "the PNG gives the texture as made; the GIF gives nothing";
  EXPECT_EQ(got[0]->width(), 100);
  EXPECT_EQ(log.Count("over the size cap of 16 x 16"), 2);
}

TEST_F(SpriteImageTest, UnreadableCacheFilesAreLoggedAndCallNothing) {
  const std::string fifo = Cache("pipe");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  Fetch("", fifo);
  EXPECT_TRUE(got.empty()) << "a FIFO is never opened for reading";
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "cannot read the image cache"));
}

TEST_F(SpriteImageTest, DownloadsAreDecodedAndCachedUnchanged) {
  const testfx::Picture p = testfx::RedTopLeft(6, 4);
  for (bool gif : {false, true}) {
    SCOPED_TRACE(gif ? "gif" : "png");
    got.clear();
    const std::string bytes = gif ? testfx::EncodeGif(p, 2) : testfx::EncodePng(p);
    const std::string cache = Cache(gif ? "d.gif" : "d.png");
    Server().SetFile(bytes);
    Fetch(Server().Url("/file"), cache);
    EXPECT_TRUE(got.empty()) << "not before the response";
    ASSERT_TRUE(StepUntil([&] { return !got.empty() && fs::exists(cache); }));
    EXPECT_EQ(got[0]->width(), 6);
    EXPECT_EQ(got[0]->GetPixel32(0, 3), kRed);
    EXPECT_EQ(testfx::ReadFile(cache), bytes);
  }
  // A body that is no image: the texture as made, the bytes cached all the same.
  got.clear();
  Server().SetFile("not an image");
  Fetch(Server().Url("/file"), Cache("text.png"));
  ASSERT_TRUE(StepUntil([&] { return !got.empty() && fs::exists(Cache("text.png")); }));
  EXPECT_EQ(got[0]->width(), 100);
  EXPECT_EQ(testfx::ReadFile(Cache("text.png")), "not an image");
}

TEST_F(SpriteImageTest, FetchErrorsAreLoggedAndWriteNoCacheFile) {
  struct Case {
    const char* name;
    std::string url;
  } cases[] = {
      {"error status", Server().Url("/status/404")},
      {"refused connection", "http://127.0.0.1:" + std::to_string(HttpTestServer::ClosedPort()) + "/img"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.Clear();
    const std::string cache = Cache("never.png");
    Fetch(c.url, cache);
    ASSERT_TRUE(StepUntil([&] { return !log.messages().empty(); }));
    Step(1.0f / 60.0f);
    EXPECT_TRUE(got.empty());
    EXPECT_FALSE(fs::exists(cache));
    ASSERT_EQ(log.messages().size(), 1u);
    EXPECT_EQ(log.messages()[0].type, engine::LogType::Log);
    EXPECT_FALSE(log.messages()[0].message.empty());
  }
}

TEST_F(SpriteImageTest, AnUnwritableCacheIsLoggedAfterTheCall) {
  Server().SetFile(testfx::EncodePng(testfx::RedTopLeft(2, 2)));
  const std::string noFolder = Cache("missing/folder/x.png");
  const std::string nul = Cache("x.png") + std::string("\0.tmp", 5);
  Fetch(Server().Url("/file"), noFolder);
  Fetch(Server().Url("/file"), nul);
  ASSERT_TRUE(StepUntil([&] { return got.size() == 2 && log.Count("cannot write the image cache") == 2; }));
  EXPECT_FALSE(fs::exists(persistent / "missing")) << "the folder is not made";
  EXPECT_FALSE(fs::exists(Cache("x.png"))) << "a path holding NUL names no file";
}

TEST_F(SpriteImageTest, DestroyingTheManagerEndsItsFetches) {
  const int before = Server().RequestCount();
  Fetch(Server().Url("/slow/300"), Cache("slow.png"));
  ASSERT_TRUE(StepUntil([&] { return Server().RequestCount() > before; }));
  engine::Object::Destroy(manager->gameObject());
  Step(1.0f / 60.0f);
  EXPECT_EQ(Z5SpriteManager::Instance(), nullptr);
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  for (int i = 0; i < 10; ++i) Step(1.0f / 60.0f);
  EXPECT_TRUE(got.empty());
  EXPECT_FALSE(fs::exists(Cache("slow.png")));
  EXPECT_EQ(engine::WebRequest::ActiveCount(), 0) << "the transfer was ended";
}

}  // namespace
}  // namespace spritetest
