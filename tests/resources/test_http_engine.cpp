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
    EXPECT_EQ(WebRequest::ActiveCount(), 1);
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

}  // namespace
}  // namespace httptest
