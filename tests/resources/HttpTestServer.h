#pragma once
// A loopback HTTP server for the HTTP tests and benchmark: cpp-httplib on 127.0.0.1 on a
// free port, serving on its own threads while it lives.
//
//   /echo            any method: "<method>\n<Content-Type>\n<body>"
//   /status/<n>      answers status n with the body "status <n>"
//   /slow/<ms>       GET or POST: waits ms milliseconds, then answers "slow"
//   /drip/<n>/<ms>   GET or POST: n blocks of 1000 pattern bytes with their length and
//                    "Last-Modified", a pause of ms milliseconds before each later block
//   /chunked         the file's bytes, chunked, without a length (with "Last-Modified")
//   /file            the file with "Last-Modified", honouring "Range: bytes=<from>-"
//   /norange         the file with "Last-Modified", ignoring Range (always 200)
//   /multipart       POST: each form part as "<name>|<file name>|<type>|<content>\n"
//   /redirect/<n>    redirects n times, then answers "arrived"
//   /redirect-to?u=  redirects to the URL u
// Every request is counted and recorded (method, path, headers, body).

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace httptest {

struct RecordedRequest {
  std::string method;
  std::string path;
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
  // The header of that name (case-insensitive), or nothing.
  std::optional<std::string> Header(std::string_view name) const;
};

class HttpTestServer {
 public:
  static constexpr const char* kLastModified = "Wed, 21 Oct 2015 07:28:00 GMT";
  static constexpr std::int64_t kLastModifiedSeconds = 1445412480;

  HttpTestServer();
  ~HttpTestServer();
  HttpTestServer(const HttpTestServer&) = delete;
  HttpTestServer& operator=(const HttpTestServer&) = delete;

  int port() const;
  // "http://127.0.0.1:<port>" followed by the path.
  std::string Url(std::string_view path) const;

  // The file behind /file, /norange and /chunked (the Last-Modified text may change).
  void SetFile(std::string bytes, std::string lastModified = kLastModified);
  // From now on a whole-body answer of /file ends the connection after `bytes` body
  // bytes (a negative count ends this).
  void DropFileAfter(std::int64_t bytes);

  int RequestCount() const;
  int RequestCount(std::string_view path) const;
  std::vector<RecordedRequest> Requests() const;
  std::optional<RecordedRequest> Last(std::string_view path) const;

  // A loopback port that nothing listens on.
  static int ClosedPort();
  // `size` bytes of a repeating, position-dependent pattern.
  static std::string Pattern(std::size_t size);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace httptest
