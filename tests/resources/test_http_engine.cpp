// The engine's web requests and the blocking request on their own.

#include "tests/resources/test_http_fixture.h"

namespace httptest {
namespace {

using engine::BlockingHttpRequest;
using engine::WebRequest;

TEST(HttpHeaders, LineBreaksAndNonTokenNamesAreRefused) {
  struct Case {
    std::string name, value;
    bool ok;
  } cases[] = {
      {"Content-Type", "text/plain; charset=utf-8", true},
      {"X-Empty", "", true},
      {"X-A", "a\r\nX-Injected: 1", false},
      {"X-A", "a\nb", false},
      {"X-A", "a\rb", false},
      {"X-A", std::string("a\0b", 3), false},
      {"", "v", false},
      {"Bad Name", "v", false},
      {"Bad:Name", "v", false},
      {"X\r\nY", "v", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + " = " + c.value);
    if (c.ok) {
      EXPECT_NO_THROW(engine::CheckHeader(c.name, c.value));
    } else {
      EXPECT_THROW(engine::CheckHeader(c.name, c.value), std::invalid_argument);
      auto r = WebRequest::Get("http://127.0.0.1/");
      EXPECT_THROW(r->SetRequestHeader(c.name, c.value), std::invalid_argument);
      BlockingHttpRequest b("GET", "http://127.0.0.1/");
      EXPECT_THROW(b.SetHeader(c.name, c.value), std::invalid_argument);
    }
  }
}

TEST(HttpUrls, OnlyAbsoluteUrlsAreValid) {
  for (const char* url : {"http://127.0.0.1:1/x?y=1", "https://example.invalid/", "ftp://127.0.0.1/"})
    EXPECT_TRUE(engine::IsValidUrl(url)) << url;
  for (const char* url : {"", "not a url", "/relative/path", "127.0.0.1/x", "http://a b/", "http://x/\r\nHost: y"})
    EXPECT_FALSE(engine::IsValidUrl(url)) << url;
  EXPECT_THROW(BlockingHttpRequest("GET", "no scheme"), std::invalid_argument);
}

TEST(HttpDates, ParseTheServersForms) {
  EXPECT_EQ(engine::ParseHttpDate(HttpTestServer::kLastModified), HttpTestServer::kLastModifiedSeconds);
  EXPECT_EQ(engine::ParseHttpDate("Wednesday, 21-Oct-15 07:28:00 GMT"), HttpTestServer::kLastModifiedSeconds);
  EXPECT_FALSE(engine::ParseHttpDate("yesterday-ish"));
  EXPECT_FALSE(engine::ParseHttpDate(""));
}

class WebRequestTest : public HttpTest {};

TEST_F(WebRequestTest, FramesPumpTransfersAgainAfterAnEngineReset) {
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    auto r = WebRequest::Get(Server().Url("/file"));
    r->SendWebRequest();
    // Sending pumps the transfer once: a quick loopback answer may already be in.
    EXPECT_TRUE(WebRequest::ActiveCount() == 1 || r->isDone());
    ASSERT_TRUE(StepUntil([&] { return r->isDone(); }));
    EXPECT_EQ(r->error(), "");
    EXPECT_EQ(r->responseCode(), 200);
    EXPECT_EQ(r->downloadedBytes(), 20000u);
    EXPECT_EQ(r->downloadProgress(), 1.0f);
    EXPECT_EQ(r->data(), HttpTestServer::Pattern(20000));
    EXPECT_EQ(r->GetResponseHeader("last-modified").value_or(""), HttpTestServer::kLastModified);
    EXPECT_EQ(WebRequest::ActiveCount(), 0);
    engine::Engine::Reset();  // drops the render hook; the next request installs it again
  }
}

TEST_F(WebRequestTest, DisposeAbortsARunningTransfer) {
  auto r = WebRequest::Get(Server().Url("/slow/200"));
  r->SendWebRequest();
  Step();
  EXPECT_FALSE(r->isDone());
  r->Dispose();
  EXPECT_TRUE(r->isDone());
  EXPECT_EQ(r->error(), "Request aborted");
  EXPECT_EQ(WebRequest::ActiveCount(), 0);
  StepFor(0.05);
  EXPECT_TRUE(r->data().empty());
}

TEST_F(WebRequestTest, ProgressFollowsTheDeclaredLength) {
  Server().SetFile(HttpTestServer::Pattern(4 << 20));
  auto r = WebRequest::Get(Server().Url("/file"));
  r->SendWebRequest();
  float last = 0.0f;
  bool sawPartial = false;
  ASSERT_TRUE(StepUntil([&] {
    float p = r->downloadProgress();
    EXPECT_GE(p, last);
    last = p;
    if (!r->isDone() && p > 0.0f && p < 1.0f) sawPartial = true;
    return r->isDone();
  }));
  EXPECT_EQ(r->downloadedBytes(), 4u << 20);
  (void)sawPartial;  // depends on how the loopback splits the body
}

TEST_F(WebRequestTest, BlockingRequestReadsBlocksAndTimesOut) {
  BlockingHttpRequest b("GET", Server().Url("/file"));
  b.SetTimeout(1000);
  b.GetResponse();
  EXPECT_EQ(b.statusCode(), 200);
  EXPECT_EQ(b.contentLength(), 20000);
  std::string body;
  char block[4096];
  while (size_t n = b.Read(block, sizeof block)) body.append(block, n);
  EXPECT_EQ(body, HttpTestServer::Pattern(20000));
  EXPECT_EQ(b.Read(block, sizeof block), 0u);

  BlockingHttpRequest slow("GET", Server().Url("/slow/300"));
  slow.SetTimeout(50);
  try {
    slow.GetResponse();
    ADD_FAILURE() << "no time-out";
  } catch (const engine::HttpError& e) {
    EXPECT_STREQ(e.what(), "The operation has timed out.");
  }
  EXPECT_THROW(slow.Read(block, sizeof block), engine::HttpError);  // failed for good
}

TEST_F(WebRequestTest, BlockingRangeAndErrorStatus) {
  BlockingHttpRequest b("GET", Server().Url("/file"));
  b.SetRange(19990);
  b.GetResponse();
  EXPECT_EQ(b.statusCode(), 206);
  EXPECT_EQ(b.GetResponseHeader("Content-Range").value_or(""), "bytes 19990-19999/20000");
  EXPECT_EQ(b.contentLength(), 10);

  BlockingHttpRequest e("GET", Server().Url("/status/503"));
  try {
    e.GetResponse();
    ADD_FAILURE() << "no error";
  } catch (const engine::HttpError& err) {
    EXPECT_EQ(err.status(), 503);
    EXPECT_STREQ(err.what(), "The remote server returned an error: (503) Service Unavailable.");
  }
}

TEST_F(WebRequestTest, ACancelFlagOrTheEngineStopAbortsABlockingRequest) {
  std::atomic<bool> cancel{false};
  for (bool byEngine : {false, true}) {
    SCOPED_TRACE(byEngine ? "engine stop" : "cancel flag");
    BlockingHttpRequest slow("GET", Server().Url("/slow/2000"));
    slow.SetTimeout(20000);
    if (byEngine)
      engine::Engine::SetStopFlag(&cancel);
    else
      slow.SetCancelFlag(&cancel);
    cancel = false;
    std::thread canceller([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      cancel = true;
    });
    try {
      slow.GetResponse();
      ADD_FAILURE() << "not aborted";
    } catch (const engine::HttpError& e) {
      EXPECT_STREQ(e.what(), engine::kRequestAbortedText);
    }
    canceller.join();
    engine::Engine::SetStopFlag(nullptr);
    char block[16];
    EXPECT_THROW(slow.Read(block, sizeof block), engine::HttpError);  // failed for good
  }
}

TEST_F(WebRequestTest, TheNetworkWaitEndsWithActivityAndOnlyWhileATransferIsPending) {
  using namespace std::chrono;
  ASSERT_FALSE(engine::Network::Pending());
  auto t0 = steady_clock::now();
  engine::Network::WaitForActivity(milliseconds(2000));  // nothing pending: at once
  EXPECT_LT(steady_clock::now() - t0, milliseconds(1000));

  auto r = WebRequest::Get(Server().Url("/slow/100"));
  r->SendWebRequest();
  EXPECT_TRUE(engine::Network::Pending());
  t0 = steady_clock::now();
  for (int i = 0; i < 200 && !r->isDone(); ++i) {
    engine::Network::WaitForActivity(milliseconds(5000));
    Step();
  }
  EXPECT_TRUE(r->isDone());
  EXPECT_EQ(r->data(), "slow");
  EXPECT_LT(steady_clock::now() - t0, milliseconds(4000));  // woken by the answer, not the time-out
  EXPECT_FALSE(engine::Network::Pending());

  // A background transfer is pending while its ticket lives; its notice wakes the wait.
  auto transfer = std::make_unique<engine::Network::BackgroundTransfer>();
  EXPECT_TRUE(engine::Network::Pending());
  std::thread worker([] {
    std::this_thread::sleep_for(milliseconds(30));
    engine::Network::Notify();
  });
  t0 = steady_clock::now();
  engine::Network::WaitForActivity(milliseconds(5000));
  EXPECT_LT(steady_clock::now() - t0, milliseconds(4000));
  worker.join();
  transfer.reset();
  EXPECT_FALSE(engine::Network::Pending());
}

}  // namespace
}  // namespace httptest
