// Z5HttpLuaTool and its runner Z5Http against the loopback server, through scripts.

#include <sys/stat.h>

#include "platform/engine/Paths.h"
#include "resources/Z5HttpLuaTool.h"
#include "tests/resources/test_http_fixture.h"

namespace httptest {
namespace {

using ::testing::ElementsAre;

class HttpToolTest : public HttpTest {
 protected:
  void SetUp() override {
    HttpTest::SetUp();
    StartLua();
    Run(R"(
      function Req(url, ...)
        local n = select('#', ...)
        local complete = function(body) Record('complete:' .. body) end
        local fail = function(err) Record('fail:' .. err) end
        if n == 0 then Z5HttpLuaTool.DoRequest(url, complete)
        elseif n == 1 then Z5HttpLuaTool.DoRequest(url, complete, fail)
        else Z5HttpLuaTool.DoRequest(url, complete, fail, select(2, ...)) end
      end)");
  }
};

TEST_F(HttpToolTest, GetWithoutBodyAndPostsWithAndWithoutContentType) {
  MakeHost();
  Run("C = function(body) Record('complete:' .. body) end\nF = function(err) Record('fail:' .. err) end");
  struct Case {
    const char* args;  // after the URL
    const char* method;
    const char* contentType;
    std::string body;
  } cases[] = {
      {"C", "GET", "", ""},
      {"C, F", "GET", "", ""},
      {"C, F, nil, nil", "GET", "", ""},
      {"C, F, '', 'text/plain'", "GET", "", ""},  // no bytes: a GET whatever the type
      {"C, F, 'a=1&b=2', nil", "POST", "application/x-www-form-urlencoded", "a=1&b=2"},
      {"C, F, '{\"k\":1}', 'application/json'", "POST", "application/json", "{\"k\":1}"},
      {"C, F, 'x\\0y', 'application/octet-stream'", "POST", "application/octet-stream", std::string("x\0y", 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    Records().clear();
    Run(std::string("Z5HttpLuaTool.DoRequest(URL .. '/echo', ") + c.args + ")");
    ASSERT_TRUE(StepUntilRecords(1));
    EXPECT_THAT(Records(), ElementsAre("complete:" + std::string(c.method) + "\n" + c.contentType + "\n" + c.body));
    auto last = Server().Last("/echo");
    ASSERT_TRUE(last);
    EXPECT_EQ(last->method, c.method);
    EXPECT_EQ(last->body, c.body);
  }
}

TEST_F(HttpToolTest, FailureComesBeforeCompletionEachOnce) {
  MakeHost();
  const std::string closed = "http://127.0.0.1:" + std::to_string(HttpTestServer::ClosedPort()) + "/x";
  struct Case {
    std::string url;
    std::vector<std::string> expected;
  } cases[] = {
      {Server().Url("/status/404"), {"fail:HTTP/1.1 404 Not Found", "complete:status 404"}},
      {Server().Url("/status/500"), {"fail:HTTP/1.1 500 Internal Server Error", "complete:status 500"}},
      {Server().Url("/status/204"), {"complete:"}},
      {closed, {"fail:Cannot connect to destination host", "complete:"}},
      {"ftp://127.0.0.1:" + std::to_string(Server().port()) + "/", {"fail:Unsupported Protocol", "complete:"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    Records().clear();
    Run("Req('" + c.url + "', 0)");
    ASSERT_TRUE(StepUntilRecords(c.expected.size()));
    Step(5);
    EXPECT_EQ(Records(), c.expected);
  }
  EXPECT_EQ(engine::WebRequest::ActiveCount(), 0);
}

TEST_F(HttpToolTest, OneFunctionAsFailureAndCompletionIsCalledOnce) {
  MakeHost();
  Run("BOTH = function(text) Record('both:' .. text) end");
  Run("Z5HttpLuaTool.DoRequest(URL .. '/status/404', BOTH, BOTH)");
  ASSERT_TRUE(StepUntilRecords(1));
  Step(5);
  EXPECT_THAT(Records(), ElementsAre("both:HTTP/1.1 404 Not Found"));
  // Without a failure the one function is the completion's.
  Records().clear();
  Run("Z5HttpLuaTool.DoRequest(URL .. '/status/204', BOTH, BOTH)");
  ASSERT_TRUE(StepUntilRecords(1));
  Step(5);
  EXPECT_THAT(Records(), ElementsAre("both:"));
}

TEST_F(HttpToolTest, RedirectsAreBoundedAndStayOnHttp) {
  MakeHost();
  struct Case {
    std::string path;
    std::string expected;  // the first record
  } cases[] = {
      {"/redirect/3", "complete:arrived"},
      {"/redirect/" + std::to_string(engine::kMaxRedirects + 2), "fail:Redirect limit exceeded"},
      {"/redirect-to?u=ftp%3A%2F%2F127.0.0.1%2Fpub", "fail:Unsupported Protocol"},
      {"/redirect-to?u=file%3A%2F%2F%2Fetc%2Fpasswd", "fail:Unsupported Protocol"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Records().clear();
    Run("Req(URL .. '" + c.path + "', 0)");
    ASSERT_TRUE(StepUntilRecords(1));
    EXPECT_EQ(Records().front(), c.expected);
  }
}

TEST_F(HttpToolTest, WithoutOwnerOnlyTheFailureFunctionGetsTheWarning) {
  const int before = Server().RequestCount();
  Run("Req(URL .. '/echo', 0)");
  Run("Req(URL .. '/echo')");  // no failure function: nothing at all
  EXPECT_THAT(Records(), ElementsAre(std::string("fail:") + resources::Z5Http::kNoOwnerWarning));
  EXPECT_EQ(Run("return Z5HttpLuaTool.Download(URL .. '/file', DIR .. '/f.bin', Record, Record, Record)")[0].AsInteger(), -1);
  Step(3);
  EXPECT_EQ(Records().size(), 1u);
  EXPECT_EQ(Server().RequestCount(), before);
  EXPECT_FALSE(fs::exists(P("f.bin")));
  // The size query needs no owner.
  EXPECT_EQ(Run("return Z5HttpLuaTool.GetDownloadFileSize(URL .. '/file')")[0].AsInteger(), 20000);
}

TEST_F(HttpToolTest, DestroyedHostEndsItsRequestsWithoutCallsAndTheNextHostServes) {
  host::Z5GameMain* first = MakeHost();
  Run("Req(URL .. '/slow/200', 0)");
  Run("Z5HttpLuaTool.Download(URL .. '/slow/200', DIR .. '/d.bin', Record, nil, Record)");
  EXPECT_EQ(engine::WebRequest::ActiveCount(), 2);
  engine::Object::DestroyImmediate(first->gameObject());
  EXPECT_EQ(engine::WebRequest::ActiveCount(), 0);
  StepFor(0.4);
  EXPECT_TRUE(Records().empty());
  EXPECT_FALSE(fs::exists(P("d.bin")));

  // A soft restart's new host becomes the owner at the next request.
  host::Z5GameMain* second = MakeHost();
  Run("Req(URL .. '/echo', 0)");
  EXPECT_EQ(resources::Z5Http::GetInstance().GetAttachedComponent(), second);
  ASSERT_TRUE(StepUntilRecords(1));
  EXPECT_THAT(Records(), ElementsAre("complete:GET\n\n"));
}

TEST_F(HttpToolTest, ArgumentCountsOtherThanTwoThreeOrFiveAreRefused) {
  MakeHost();
  for (const char* args : {"URL", "URL, Record, Record, 'x'", "URL, Record, Record, 'x', 'y', 'z'", ""}) {
    SCOPED_TRACE(args);
    EXPECT_THAT(ErrorOf(std::string("Z5HttpLuaTool.DoRequest(") + args + ")"),
                ::testing::HasSubstr("expected 2, 3 or 5 arguments"));
  }
  Step(2);
  EXPECT_TRUE(Records().empty());
}

TEST_F(HttpToolTest, ContentTypeWithLineBreaksIsRefusedAndNothingIsSent) {
  MakeHost();
  const int before = Server().RequestCount();
  for (const char* type : {"text/plain\\r\\nX-Injected: 1", "text/plain\\nX: 1", "a\\rb"}) {
    SCOPED_TRACE(type);
    EXPECT_THAT(ErrorOf(std::string("Z5HttpLuaTool.DoRequest(URL .. '/echo', Record, Record, 'body', '") + type + "')"),
                ::testing::HasSubstr("line break"));
  }
  StepFor(0.05);
  EXPECT_TRUE(Records().empty());
  EXPECT_EQ(Server().RequestCount(), before);
}

TEST_F(HttpToolTest, XFEncodeGivesTheUtf8Bytes) {
  auto r = Run("local b = Z5HttpLuaTool.XFEncode('h\\u{e9}llo \\u{4e2d}') return b, #b");
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].AsString(), "h\xc3\xa9llo \xe4\xb8\xad");
  EXPECT_EQ(r[1].AsInteger(), 10);
}

TEST_F(HttpToolTest, DownloadReportsProgressWritesTheFileAndReturnsTheSize) {
  MakeHost();
  const int before = Server().RequestCount("/file");
  Run(R"(
    SIZE = Z5HttpLuaTool.Download(URL .. '/file', DIR .. '/sub/dir/f.bin',
      function(bytes) Record('complete:' .. #bytes) end,
      function(n, p) Record(string.format('progress:%d:%.2f', n, p)) end,
      function(err) Record('fail:' .. err) end))");
  EXPECT_EQ(Run("return SIZE")[0].AsInteger(), 20000);
  ASSERT_FALSE(Records().empty());
  EXPECT_EQ(Records().front(), "progress:0:0.00");  // the first turn runs at once
  ASSERT_TRUE(StepUntil([] { return !Records().empty() && Records().back().rfind("complete:", 0) == 0; }));
  const auto& r = Records();
  ASSERT_GE(r.size(), 3u);
  EXPECT_EQ(r[r.size() - 2], "progress:20000:1.00");
  EXPECT_EQ(r.back(), "complete:20000");
  EXPECT_EQ(ReadFile(P("sub/dir/f.bin")), HttpTestServer::Pattern(20000));
  EXPECT_EQ(Server().RequestCount("/file") - before, 2);  // the download and the size query
}

TEST_F(HttpToolTest, DownloadProgressComesEveryHalfSecondOfGameTime) {
  MakeHost();
  // An answer slower than the 29 frames below can take, even when each waits its frame's
  // length for the network.
  Run("Z5HttpLuaTool.Download(URL .. '/slow/2000', DIR .. '/s.bin', nil, function(n) Record('p' .. n) end, nil)");
  EXPECT_THAT(Records(), ElementsAre("p0"));
  // 1/60 s frames: the next turn is 30 frames later, whatever the real time.
  for (int i = 0; i < 29; ++i) Step();
  EXPECT_EQ(Records().size(), 1u);
}

TEST_F(HttpToolTest, FailedDownloadCallsEveryFunctionButKeepsTheGoodFile) {
  MakeHost();
  WriteFile(P("good.bin"), "good content");
  Run(R"(
    SIZE = Z5HttpLuaTool.Download(URL .. '/status/404', DIR .. '/good.bin',
      function(bytes) Record('complete:' .. bytes) end,
      function(n, p) Record('progress:' .. n) end,
      function(err) Record('fail:' .. err) end))");
  EXPECT_EQ(Run("return SIZE")[0].AsInteger(), -1);
  ASSERT_TRUE(StepUntil([] { return !Records().empty() && Records().back().rfind("complete:", 0) == 0; }));
  std::vector<std::string> tail(Records().end() - 3, Records().end());
  EXPECT_THAT(tail, ElementsAre("fail:HTTP/1.1 404 Not Found", "progress:10", "complete:status 404"));
  EXPECT_EQ(ReadFile(P("good.bin")), "good content");

  // Where no file is yet, the error body is written (its folders made).
  Records().clear();
  Run(R"(Z5HttpLuaTool.Download(URL .. '/status/404', DIR .. '/new/missing.bin',
      function(bytes) Record('complete:' .. bytes) end, nil, function(err) Record('fail:' .. err) end))");
  ASSERT_TRUE(StepUntilRecords(2));
  EXPECT_THAT(Records(), ElementsAre("fail:HTTP/1.1 404 Not Found", "complete:status 404"));
  EXPECT_EQ(ReadFile(P("new/missing.bin")), "status 404");
}

TEST_F(HttpToolTest, DownloadTargetsWithANulByteRequestAndWriteNothing) {
  MakeHost();
  WriteFile(P("save.dat"), "keep");
  const int before = Server().RequestCount("/file");
  // Both download roads: the failure function gets the reason at once, nothing is asked.
  Run(R"(
    SIZE = Z5HttpLuaTool.Download(URL .. '/file', DIR .. '/save.dat\0.bak',
      function(b) Record('complete') end, function() Record('progress') end, function(err) Record('fail:' .. err) end)
    Z5HttpClient.Download(URL .. '/file', DIR .. '/save.dat\0.part',
      function() Record('finish') end, function() Record('update') end, function(err) Record('error:' .. err) end))");
  EXPECT_EQ(Run("return SIZE")[0].AsInteger(), -1);
  Step(5);
  resources::Z5HttpClient::JoinWorkers();
  Step(2);
  EXPECT_THAT(Records(), ElementsAre("fail:Null character in path.", "error:Null character in path."));
  EXPECT_EQ(Server().RequestCount("/file"), before);
  EXPECT_EQ(ReadFile(P("save.dat")), "keep");
  EXPECT_FALSE(fs::exists(P("save.dat.part")));
}

TEST_F(HttpToolTest, DownloadWithoutLengthReturnsMinusOneAndStillDownloads) {
  MakeHost();
  Run("SIZE = Z5HttpLuaTool.Download(URL .. '/chunked', DIR .. '/c.bin', function(b) Record('complete:' .. #b) end, nil, nil)");
  EXPECT_EQ(Run("return SIZE")[0].AsInteger(), -1);
  ASSERT_TRUE(StepUntilRecords(1));
  EXPECT_THAT(Records(), ElementsAre("complete:20000"));
  EXPECT_EQ(ReadFile(P("c.bin")), HttpTestServer::Pattern(20000));
}

TEST_F(HttpToolTest, SizeQueryAnswersMinusOneForEveryFailureWithinItsTimeOut) {
  resources::Z5Http::SetSizeQueryTimeout(100);
  const std::string closed = "http://127.0.0.1:" + std::to_string(HttpTestServer::ClosedPort()) + "/";
  struct Case {
    std::string url;
    long long expected;
  } cases[] = {
      {Server().Url("/file"), 20000},
      {Server().Url("/norange"), 20000},
      {Server().Url("/chunked"), -1},
      {Server().Url("/status/500"), -1},
      {Server().Url("/status/404"), -1},
      {Server().Url("/slow/400"), -1},  // past the time-out
      {closed, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    auto r = Run("return Z5HttpLuaTool.GetDownloadFileSize('" + c.url + "')");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].AsInteger(), c.expected);
  }
  EXPECT_THAT(ErrorOf("Z5HttpLuaTool.GetDownloadFileSize('not a url')"), ::testing::HasSubstr("Invalid URI"));
}

TEST_F(HttpToolTest, NativeRequestFormCallsItsCallbacks) {
  resources::Z5Http& http = resources::Z5Http::GetInstance();
  std::vector<std::string> got;
  http.DoCSRequest(Server().Url("/echo"), [&](std::string_view s) { got.push_back("ok:" + std::string(s)); },
                   [&](std::string_view s) { got.push_back("fail:" + std::string(s)); }, std::nullopt);
  EXPECT_THAT(got, ElementsAre(std::string("fail:") + resources::Z5Http::kNoOwnerWarning));
  got.clear();
  http.AttachComponent(MakeHost());
  http.DoCSRequest(Server().Url("/echo"), [&](std::string_view s) { got.push_back("ok:" + std::string(s)); },
                   [&](std::string_view s) { got.push_back("fail:" + std::string(s)); }, std::string("q=1"));
  ASSERT_TRUE(StepUntil([&] { return !got.empty(); }));
  EXPECT_THAT(got, ElementsAre("ok:POST\napplication/x-www-form-urlencoded\nq=1"));
}

}  // namespace
}  // namespace httptest

namespace httptest {
namespace {
using ::testing::ElementsAre;

TEST_F(HttpToolTest, DemoModuleShowsTheFailureRoad) {
  const std::string old = engine::Paths::BuiltinResources();
  engine::Paths::SetBuiltinResources(std::string(Z5_SOURCE_DIR) + "/game/resources");
  MakeHost();
  const std::string closed = "http://127.0.0.1:" + std::to_string(HttpTestServer::ClosedPort()) + "/demo";
  Run("require('lua.demo_http').run('" + closed + "', function(n) Record('done:' .. n) end)");
  ASSERT_TRUE(StepUntilRecords(1));
  EXPECT_THAT(Records(), ElementsAre("done:0"));
  EXPECT_TRUE(log.Contains("http: failure \"Cannot connect to destination host\""));
  EXPECT_TRUE(log.Contains("http: completion with 0 byte(s)"));
  engine::Paths::SetBuiltinResources(old);
}

}  // namespace
}  // namespace httptest
