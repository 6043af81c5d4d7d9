// Z5HttpClient against the loopback server: engine-web requests, form posts, streamed
// transfers, the size query and the resumable download.

#include <sys/stat.h>
#include <utime.h>

#include "tests/resources/test_http_fixture.h"

namespace httptest {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::UnorderedElementsAre;
using resources::Z5HttpClient;

std::int64_t MTime(const fs::path& p) {
  struct stat sb {};
  if (::stat(p.c_str(), &sb) != 0) return -1;
  return sb.st_mtim.tv_sec;
}
void SetMTime(const fs::path& p, std::int64_t seconds) {
  struct utimbuf t {};
  t.actime = static_cast<time_t>(seconds);
  t.modtime = static_cast<time_t>(seconds);
  ASSERT_EQ(::utime(p.c_str(), &t), 0);
}

class HttpClientTest : public HttpTest {
 protected:
  void SetUp() override {
    HttpTest::SetUp();
    StartLua();
    Z5HttpClient::timeouts().getEx = 150;
    Z5HttpClient::timeouts().postEx = 150;
    Z5HttpClient::timeouts().download = 300;
    Z5HttpClient::timeouts().sizeQuery = 150;
  }
  // Runs Z5HttpClient.Download with recording functions and steps until it ends.
  bool Download(const std::string& path, const std::string& file) {
    Records().clear();
    Run("Z5HttpClient.Download(URL .. '" + path + "', DIR .. '/" + file + R"(',
          function(total) Record('finish:' .. total) end,
          function(cur, total) Record('update:' .. cur .. '/' .. total) end,
          function(err) Record('error:' .. err) end))");
    return StepUntil([] {
      return !Records().empty() &&
             (Records().back().rfind("finish:", 0) == 0 || Records().back().rfind("error:", 0) == 0);
    });
  }
  std::string Outcome() const { return Records().empty() ? "" : Records().back(); }
  std::string Closed() const { return "http://127.0.0.1:" + std::to_string(HttpTestServer::ClosedPort()) + "/x"; }
};

TEST_F(HttpClientTest, ItsObjectIsMadeOnceAndSurvivesSceneLoads) {
  Z5HttpClient* c = Z5HttpClient::GetInstance();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->gameObject()->name(), "Z5HttpClient");
  EXPECT_TRUE(c->gameObject()->dontDestroyOnLoad());
  EXPECT_EQ(Z5HttpClient::GetInstance(), c);
  EXPECT_TRUE(Run("return Z5HttpClient.GetInstance() ~= nil")[0].AsBool());
}

TEST_F(HttpClientTest, EngineWebGetAndPostCallExactlyOneFunction) {
  struct Case {
    std::string call;
    std::string expected;
  } cases[] = {
      {"Z5HttpClient.HttpGet(URL .. '/echo', OK, ERR)", "ok:GET\n\n"},
      {"Z5HttpClient.HttpGet(URL .. '/status/404', OK, ERR)", "err:HTTP/1.1 404 Not Found"},
      {"Z5HttpClient.HttpGet('" + Closed() + "', OK, ERR)", "err:Cannot connect to destination host"},
      {"Z5HttpClient.HttpPost(URL .. '/echo', 'a=1', OK, ERR)", "ok:POST\napplication/x-www-form-urlencoded\na=1"},
      {"Z5HttpClient.HttpPost(URL .. '/status/500', 'a=1', OK, ERR)", "err:HTTP/1.1 500 Internal Server Error"},
  };
  Run("OK = function(b) Record('ok:' .. b) end\nERR = function(e) Record('err:' .. e) end");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    Records().clear();
    Run(c.call);
    ASSERT_TRUE(StepUntilRecords(1));
    Step(3);
    EXPECT_THAT(Records(), ElementsAre(c.expected));
  }
}

TEST_F(HttpClientTest, FormPostSendsMultipartWithTheUploadFileField) {
  Run(R"(
    local form = WWWForm.New()
    form:AddField('user', 'p\u{e9}ter')
    form:AddBinaryData('uploadFile', 'JPEG\0bytes', 'temp.png', 'image/png')
    Z5HttpClient.Post(URL .. '/multipart', form, function(t) Record('ok:' .. t) end, function(e) Record('err:' .. e) end))");
  ASSERT_TRUE(StepUntilRecords(1));
  ASSERT_EQ(Records().size(), 1u);
  EXPECT_THAT(Records()[0], HasSubstr("uploadFile|temp.png|image/png|" + std::string("JPEG\0bytes", 10) + "\n"));
  EXPECT_THAT(Records()[0], HasSubstr("user|||p\xc3\xa9ter\n"));
  auto last = Server().Last("/multipart");
  ASSERT_TRUE(last);
  EXPECT_THAT(last->Header("Content-Type").value_or(""), HasSubstr("multipart/form-data; boundary="));

  // Without files: url-encoded. An error status goes to the failure function.
  Records().clear();
  Run(R"(
    local form = WWWForm.New()
    form:AddField('a b', '1&2')
    Z5HttpClient.Post(URL .. '/echo', form, function(t) Record('ok:' .. t) end, function(e) Record('err:' .. e) end)
    Z5HttpClient.Post(URL .. '/status/500', form, function(t) Record('ok:' .. t) end, function(e) Record('err:' .. e) end))");
  ASSERT_TRUE(StepUntilRecords(2));
  std::vector<std::string> got = Records();
  std::sort(got.begin(), got.end());
  EXPECT_THAT(got, ElementsAre("err:HTTP/1.1 500 Internal Server Error",
                               "ok:POST\napplication/x-www-form-urlencoded\na%20b=1%262"));
}

TEST_F(HttpClientTest, StreamedGetHandsOverTheBodyInBlocksAndFinishesAFrameAfterTheLastRead) {
  Run(R"(
    BLOCKS = {}
    Z5HttpClient.HttpGetEx(URL .. '/file',
      function(bytes) BLOCKS[#BLOCKS + 1] = bytes; Record('update:' .. #bytes .. '@' .. Time.frameCount) end,
      function(status, total) Record('finish:' .. status .. ':' .. total .. '@' .. Time.frameCount) end,
      function(code, msg) Record('error:' .. code .. ':' .. msg) end))");
  ASSERT_TRUE(StepUntil([] { return !Records().empty() && Records().back().rfind("finish:", 0) == 0; }));
  const auto& r = Records();
  ASSERT_GE(r.size(), 2u);
  std::string lastUpdate = r[r.size() - 2];
  int lastFrame = std::stoi(lastUpdate.substr(lastUpdate.find('@') + 1));
  // The read after the last block is one frame later and returns nothing; the finish
  // comes a frame after that read.
  EXPECT_EQ(r.back(), "finish:200:20000@" + std::to_string(lastFrame + 2));
  EXPECT_EQ(r.front().rfind("update:", 0), 0u);
  EXPECT_EQ(Run("return table.concat(BLOCKS)")[0].AsString(), HttpTestServer::Pattern(20000));
  for (size_t i = 0; i + 1 < r.size(); ++i) {
    int n = std::stoi(r[i].substr(7));
    EXPECT_GT(n, 0);
    EXPECT_LE(n, 8192);
  }
}

TEST_F(HttpClientTest, StreamedGetFailuresGive404AndTheMessage) {
  const std::string record = ", function() Record('update') end, function() Record('finish') end, "
                             "function(code, msg) Record('error:' .. code .. ':' .. msg) end)";
  struct Case {
    std::string url;
    std::string expected;  // prefix
  } cases[] = {
      {Closed(), "error:404:Failed to connect"},
      {Server().Url("/slow/500"), "error:404:The operation has timed out."},
      {Server().Url("/status/500"), "error:404:The remote server returned an error: (500) Internal Server Error."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    Records().clear();
    Run("Z5HttpClient.HttpGetEx('" + c.url + "'" + record);
    ASSERT_EQ(Records().size(), 1u);  // the response is awaited inside the call
    EXPECT_EQ(Records()[0].rfind(c.expected, 0), 0u) << Records()[0];
  }
  // Not a URL: the routine ends with a logged error, no function is called.
  Records().clear();
  Run("Z5HttpClient.HttpGetEx('no url here'" + record);
  Step(2);
  EXPECT_TRUE(Records().empty());
  EXPECT_TRUE(log.Contains("Invalid URI"));
}

TEST_F(HttpClientTest, StreamedGetFailureWhileReadingCallsTheErrorFunction) {
  Server().DropFileAfter(9000);
  Run("Z5HttpClient.HttpGetEx(URL .. '/file', function(b) Record('update:' .. #b) end, function() Record('finish') end, "
      "function(code, msg) Record('error:' .. code) end)");
  ASSERT_TRUE(StepUntil([] { return !Records().empty() && Records().back().rfind("update:", 0) != 0; }));
  EXPECT_EQ(Records().back(), "error:404");
}

TEST_F(HttpClientTest, StreamedPostSendsTheBodyAKilobyteAFrameThenReadsTheAnswer) {
  Run(R"(
    BODY = string.rep('0123456789', 250)  -- 2500 bytes: three frames of sending
    START = Time.frameCount
    Z5HttpClient.HttpPostEx(URL .. '/echo', BODY,
      function(bytes) UPDATES = (UPDATES or '') .. bytes end,
      function(total) Record('finish:' .. total .. '@' .. (Time.frameCount - START)) end,
      function(msg) Record('error:' .. msg) end))");
  ASSERT_TRUE(StepUntilRecords(1));
  auto last = Server().Last("/echo");
  ASSERT_TRUE(last);
  EXPECT_EQ(last->method, "POST");
  EXPECT_EQ(last->body, Run("return BODY")[0].AsString());
  EXPECT_FALSE(last->Header("Content-Type").has_value());  // no content type is set
  std::string expected = "POST\n\n" + last->body;
  EXPECT_EQ(Run("return UPDATES")[0].AsString(), expected);
  // Writes in frames 0, 1, 2; response and first read in 3; empty read in 4; finish in 5.
  EXPECT_EQ(Records()[0], "finish:" + std::to_string(expected.size()) + "@5");
}

// The response time-outs (150 and 300 ms here) bound the wait for the response; a body
// whose blocks come 400 ms apart reads to its end under the body's own stall limit.
TEST_F(HttpClientTest, SlowBodiesReadUnderTheirOwnStallLimit) {
  Run(R"(
    Z5HttpClient.HttpGetEx(URL .. '/drip/3/400', function() end,
      function(status, total) Record('get:' .. status .. ':' .. total) end,
      function(code, msg) Record('get error:' .. code .. ':' .. msg) end)
    Z5HttpClient.HttpPostEx(URL .. '/drip/3/400', 'body', function() end,
      function(total) Record('post:' .. total) end, function(msg) Record('post error:' .. msg) end))");
  ASSERT_TRUE(StepUntilRecords(2, 10.0));
  EXPECT_THAT(Records(), UnorderedElementsAre("get:200:3000", "post:3000"));
  ASSERT_TRUE(Download("/drip/3/400", "slow.bin"));
  EXPECT_EQ(Outcome(), "finish:3000");
  EXPECT_EQ(ReadFile(P("slow.bin")), HttpTestServer::Pattern(3000));

  // The stall limit is a setting of its own.
  Z5HttpClient::timeouts().bodyStall = 150;
  Records().clear();
  Run(R"(Z5HttpClient.HttpGetEx(URL .. '/drip/3/400', function() end, function() Record('finish') end,
      function(code, msg) Record('error:' .. code .. ':' .. msg) end))");
  ASSERT_TRUE(StepUntilRecords(1));
  EXPECT_EQ(Records()[0], "error:404:The operation has timed out.");
}

// The streamed POST's time-out counts from the end of the upload, however long sending
// the body took.
TEST_F(HttpClientTest, StreamedPostWaitsForTheResponseFromTheEndOfItsUpload) {
  Run(R"(Z5HttpClient.HttpPostEx(URL .. '/slow/60', string.rep('u', 20000), function() end,
      function(total) Record('finish:' .. total) end, function(msg) Record('error:' .. msg) end))");
  for (int i = 0; i < 25; ++i) {  // 20 frames of sending, 10 ms each: longer than the 150 ms
    Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(StepUntilRecords(1));
  EXPECT_EQ(Records()[0], "finish:4");  // "slow"
  EXPECT_EQ(Server().Last("/slow/60")->body.size(), 20000u);
}

TEST_F(HttpClientTest, StreamedPostWithEmptyBodyGoesStraightToTheResponse) {
  Run(R"(Z5HttpClient.HttpPostEx(URL .. '/echo', '', function(b) Record('update:' .. b) end,
      function(total) Record('finish:' .. total) end, function(msg) Record('error:' .. msg) end))");
  EXPECT_THAT(Records(), ElementsAre("update:POST\n\n"));  // answered inside the call
  ASSERT_TRUE(StepUntilRecords(2));
  EXPECT_THAT(Records(), ElementsAre("update:POST\n\n", "finish:6"));
}

TEST_F(HttpClientTest, StreamedPostFailuresAfterSendingCallTheErrorFunction) {
  struct Case {
    std::string url;
    std::string expected;  // prefix
  } cases[] = {
      {Server().Url("/status/500"), "error:The remote server returned an error: (500)"},
      {Server().Url("/status/404"), "error:The remote server returned an error: (404) Not Found."},
      {Closed(), "error:Failed to connect"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    Records().clear();
    Run("Z5HttpClient.HttpPostEx('" + c.url + "', string.rep('x', 1500), function() Record('update') end, "
        "function() Record('finish') end, function(msg) Record('error:' .. msg) end)");
    ASSERT_TRUE(StepUntilRecords(1));
    Step(3);
    ASSERT_EQ(Records().size(), 1u);
    EXPECT_EQ(Records()[0].rfind(c.expected, 0), 0u) << Records()[0];
  }
}

TEST_F(HttpClientTest, SizeQueryLogsItsFailuresAndAnswersMinusOne) {
  struct Case {
    std::string url;
    long long expected;
    const char* logged;  // null: nothing
  } cases[] = {
      {Server().Url("/file"), 20000, nullptr},
      {Server().Url("/chunked"), -1, nullptr},
      {Server().Url("/status/404"), -1, "(404) Not Found"},
      {Server().Url("/slow/400"), -1, "The operation has timed out."},
      {Closed(), -1, "Failed to connect"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    log.Clear();
    EXPECT_EQ(Run("return Z5HttpClient.GetDownloadFileSize('" + c.url + "')")[0].AsInteger(), c.expected);
    if (c.logged) {
      EXPECT_TRUE(log.Contains(c.logged));
    }
  }
  EXPECT_THAT(ErrorOf("Z5HttpClient.GetDownloadFileSize('::')"), HasSubstr("Invalid URI"));
}

TEST_F(HttpClientTest, DownloadWritesTheFileStampsItAndReportsProgress) {
  ASSERT_TRUE(Download("/file", "a/b/f.bin"));
  EXPECT_EQ(Outcome(), "finish:20000");
  EXPECT_EQ(ReadFile(P("a/b/f.bin")), HttpTestServer::Pattern(20000));
  EXPECT_EQ(MTime(P("a/b/f.bin")), HttpTestServer::kLastModifiedSeconds);
  EXPECT_FALSE(fs::exists(P("a/b/f.bin.part")));
  std::int64_t previous = -1;
  for (size_t i = 0; i + 1 < Records().size(); ++i) {
    const std::string& u = Records()[i];
    ASSERT_EQ(u.rfind("update:", 0), 0u) << u;
    std::int64_t cur = std::stoll(u.substr(7));
    EXPECT_GT(cur, previous);
    EXPECT_EQ(u.substr(u.find('/')), "/20000");
    previous = cur;
  }
}

TEST_F(HttpClientTest, CompleteFileIsRecognisedAndNotTransferredAgain) {
  ASSERT_TRUE(Download("/file", "f.bin"));
  const int before = Server().RequestCount("/file");
  ASSERT_TRUE(Download("/file", "f.bin"));
  EXPECT_THAT(Records(), ElementsAre("finish:20000"));
  EXPECT_EQ(Server().RequestCount("/file") - before, 1);  // the headers only, no range
  EXPECT_FALSE(Server().Last("/file")->Header("Range").has_value());
  EXPECT_EQ(ReadFile(P("f.bin")), HttpTestServer::Pattern(20000));
}

TEST_F(HttpClientTest, PartialFileResumesThroughARange) {
  const std::string full = HttpTestServer::Pattern(20000);
  WriteFile(P("f.bin"), full.substr(0, 5000));  // left by other means, with the server's time
  SetMTime(P("f.bin"), HttpTestServer::kLastModifiedSeconds);
  const int before = Server().RequestCount("/file");
  ASSERT_TRUE(Download("/file", "f.bin"));
  EXPECT_EQ(Outcome(), "finish:20000");
  // The headers, then the rest of the body into the file itself: no part file.
  EXPECT_EQ(Server().RequestCount("/file") - before, 2);
  EXPECT_EQ(Server().Last("/file")->Header("Range").value_or(""), "bytes=5000-");
  EXPECT_FALSE(fs::exists(P("f.bin.part")));
  EXPECT_EQ(ReadFile(P("f.bin")), full);
  EXPECT_EQ(MTime(P("f.bin")), HttpTestServer::kLastModifiedSeconds);
  if (Records().size() > 1) {
    EXPECT_GT(std::stoll(Records().front().substr(7)), 5000);  // the file's length, not the range's
  }
}

TEST_F(HttpClientTest, ServerIgnoringTheRangeRewritesTheFileFromTheStart) {
  const std::string full = HttpTestServer::Pattern(20000);
  WriteFile(P("f.bin"), std::string(5000, 'Z'));  // not the server's first bytes
  SetMTime(P("f.bin"), HttpTestServer::kLastModifiedSeconds);
  ASSERT_TRUE(Download("/norange", "f.bin"));
  EXPECT_EQ(Outcome(), "finish:20000");
  EXPECT_EQ(Server().Last("/norange")->Header("Range").value_or(""), "bytes=5000-");
  EXPECT_EQ(ReadFile(P("f.bin")), full);
}

TEST_F(HttpClientTest, FileWithAnotherTimeIsReplacedWhole) {
  WriteFile(P("f.bin"), std::string(30000, 'o'));
  SetMTime(P("f.bin"), HttpTestServer::kLastModifiedSeconds - 3600);
  ASSERT_TRUE(Download("/file", "f.bin"));
  EXPECT_EQ(Outcome(), "finish:20000");
  EXPECT_FALSE(Server().Last("/file")->Header("Range").has_value());
  EXPECT_EQ(ReadFile(P("f.bin")), HttpTestServer::Pattern(20000));
}

TEST_F(HttpClientTest, DownloadWithoutLengthReportsMinusOne) {
  ASSERT_TRUE(Download("/chunked", "c.bin"));
  EXPECT_EQ(Outcome(), "finish:-1");
  for (size_t i = 0; i + 1 < Records().size(); ++i) EXPECT_EQ(Records()[i].substr(Records()[i].find('/')), "/-1");
  EXPECT_EQ(ReadFile(P("c.bin")), HttpTestServer::Pattern(20000));
}

TEST_F(HttpClientTest, FailedDownloadsKeepTheGoodFileAndTheirMessage) {
  WriteFile(P("good.bin"), "good");
  struct Case {
    std::string url;
    std::string expected;  // prefix
  } cases[] = {
      {"/status/404", "error:The remote server returned an error: (404) Not Found."},
      {"/slow/600", "error:The operation has timed out."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    ASSERT_TRUE(Download(c.url, "good.bin"));
    EXPECT_EQ(Outcome().rfind(c.expected, 0), 0u) << Outcome();
    EXPECT_EQ(ReadFile(P("good.bin")), "good");
    EXPECT_FALSE(fs::exists(P("good.bin.part")));
  }
  Records().clear();
  Run("Z5HttpClient.Download('" + Closed() + "', DIR .. '/good.bin', nil, nil, function(e) Record('error:' .. e) end)");
  ASSERT_TRUE(StepUntilRecords(1));
  EXPECT_THAT(Records()[0], HasSubstr("Failed to connect"));
  EXPECT_EQ(ReadFile(P("good.bin")), "good");
}

TEST_F(HttpClientTest, DroppedTransferKeepsItsPartAndTheNextCallResumesIt) {
  WriteFile(P("f.bin"), "old version");
  Server().DropFileAfter(7000);
  ASSERT_TRUE(Download("/file", "f.bin"));
  EXPECT_EQ(Outcome().rfind("error:", 0), 0u);
  EXPECT_EQ(ReadFile(P("f.bin")), "old version");  // the good file stays whole
  ASSERT_TRUE(fs::exists(P("f.bin.part")));
  const auto partSize = static_cast<std::int64_t>(fs::file_size(P("f.bin.part")));
  EXPECT_GT(partSize, 0);
  EXPECT_LT(partSize, 20000);
  EXPECT_EQ(MTime(P("f.bin.part")), HttpTestServer::kLastModifiedSeconds);

  Server().DropFileAfter(-1);
  ASSERT_TRUE(Download("/file", "f.bin"));
  EXPECT_EQ(Outcome(), "finish:20000");
  EXPECT_EQ(Server().Last("/file")->Header("Range").value_or(""), "bytes=" + std::to_string(partSize) + "-");
  EXPECT_EQ(ReadFile(P("f.bin")), HttpTestServer::Pattern(20000));
  EXPECT_FALSE(fs::exists(P("f.bin.part")));
}

TEST_F(HttpClientTest, BadDateAndUnwritableFolderEndTheDownload) {
  Server().SetFile(HttpTestServer::Pattern(100), "yesterday-ish");
  ASSERT_TRUE(Download("/file", "f.bin"));
  EXPECT_EQ(Outcome(), "error:String was not recognized as a valid DateTime.");
  EXPECT_FALSE(fs::exists(P("f.bin")));

  Server().SetFile(HttpTestServer::Pattern(100));
  WriteFile(P("blocker"), "a file where a folder should be");
  ASSERT_TRUE(Download("/file", "blocker/f.bin"));
  EXPECT_EQ(Outcome().rfind("error:", 0), 0u);
}

TEST_F(HttpClientTest, AFifoAsTargetOrPartFileEndsTheDownloadAndStays) {
  // Neither the body's file nor the complete file's place is ever a FIFO: the open
  // never waits on one, and the rename never replaces one.
  for (const char* fifo : {"pipe.bin", "pipe2.bin.part"}) {
    SCOPED_TRACE(fifo);
    ASSERT_EQ(::mkfifo(P(fifo).c_str(), 0600), 0);
    const std::string target = std::string(fifo).substr(0, std::string(fifo).find(".bin") + 4);
    ASSERT_TRUE(Download("/file", target));
    EXPECT_EQ(Outcome().rfind("error:", 0), 0u) << Outcome();
    EXPECT_TRUE(fs::is_fifo(P(fifo)));
  }
}

TEST_F(HttpClientTest, WorkerPublishesThroughItsSharedState) {
  Z5HttpClient::DownloadState st;
  st.url = Server().Url("/file");
  st.saveFile = P("w.bin");
  Z5HttpClient::RunDownload(st);
  EXPECT_TRUE(st.returned.load());
  EXPECT_FALSE(st.exception.has_value());
  EXPECT_EQ(st.contentLength.load(), 20000);
  EXPECT_EQ(st.currentLength.load(), 20000);
  EXPECT_TRUE(st.update.load());
}

}  // namespace
}  // namespace httptest
