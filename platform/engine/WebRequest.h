#pragma once
// Web requests on libcurl.
//
// WebRequest is the engine's asynchronous request (GET, POST of bytes with headers,
// form posts). Every request shares one multi handle that a render hook pumps once per
// frame on the main thread; the hook is installed by the first request sent (again after
// Engine::Reset). PumpAll() pumps by hand (outside frames, tests). Main thread only.
//
// BlockingHttpRequest is a blocking request with a time-out: its response status and
// headers, and its body read (and for uploads written) block by block. It may run on
// any thread, one thread per request.
//
// Network activity, for the player's simulated frames: while a transfer is pending (a
// WebRequest running, or a background transfer such as a download worker registered)
// a frame may wait for activity before it steps.
//
// Both request kinds follow only http and https, with at most kMaxRedirects redirects, and always
// verify the server's certificate and host name. Header names must be tokens; header
// values with CR, LF or NUL are refused (std::invalid_argument).

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

inline constexpr int kMaxRedirects = 10;
inline constexpr const char* kFormContentType = "application/x-www-form-urlencoded";

// Whether the text is an absolute URL with a scheme (of any protocol).
bool IsValidUrl(std::string_view url);
// Refuses a header name that is not a token or a value holding CR, LF or NUL.
void CheckHeader(std::string_view name, std::string_view value);
// An HTTP date ("Wed, 21 Oct 2015 07:28:00 GMT" and the older forms) as seconds since
// 1970 (UTC), or nothing when it does not parse.
std::optional<std::int64_t> ParseHttpDate(std::string_view text);

namespace Network {
// Whether a WebRequest runs or a background transfer is registered.
bool Pending();
// Main thread: waits at most `timeout` for a socket of a running WebRequest to become
// ready or a background transfer to notify; returns at once when nothing is pending.
void WaitForActivity(std::chrono::milliseconds timeout);
// Wakes a WaitForActivity, now or the next one (any thread).
void Notify();

// A transfer on another thread: pending while the ticket lives; ending notifies.
class BackgroundTransfer {
 public:
  BackgroundTransfer();
  ~BackgroundTransfer();
  BackgroundTransfer(const BackgroundTransfer&) = delete;
  BackgroundTransfer& operator=(const BackgroundTransfer&) = delete;
};
}  // namespace Network

// A form: text fields and files. Posted url-encoded, or as multipart when it holds files.
class WWWForm {
 public:
  struct Part {
    std::string name;
    std::string data;  // the text or the file's bytes
    std::string fileName;
    std::string mimeType;
    bool file = false;
  };

  void AddField(std::string name, std::string value);
  // A file field; the file name defaults to "file.dat", the type to "application/octet-stream".
  void AddBinaryData(std::string fieldName, std::string contents, std::string fileName = "",
                     std::string mimeType = "");

  bool hasFiles() const;
  const std::vector<Part>& parts() const { return parts_; }
  // The text fields as "a=1&b=2" (percent-encoded).
  std::string UrlEncoded() const;

 private:
  std::vector<Part> parts_;
};

class WebRequest {
 public:
  static std::unique_ptr<WebRequest> Get(std::string url);
  // A POST of the bytes with a "Content-Type" header of `contentType`.
  static std::unique_ptr<WebRequest> Post(std::string url, std::string body,
                                          std::string contentType = kFormContentType);
  // A POST of the form: url-encoded, or multipart (curl's mime encoder) when it holds files.
  static std::unique_ptr<WebRequest> Post(std::string url, const WWWForm& form);

  ~WebRequest();  // aborts a transfer still running
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  // Before SendWebRequest only; see CheckHeader.
  void SetRequestHeader(const std::string& name, const std::string& value);
  // Starts the transfer (once; later calls do nothing).
  void SendWebRequest();
  // Ends the transfer: done, with the error "Request aborted".
  void Abort();
  void Dispose() { Abort(); }

  bool isDone() const { return done_; }
  // Empty on success; set for a failed transport or an error status (>= 400).
  const std::string& error() const { return error_; }
  long responseCode() const { return responseCode_; }
  // The response body (bytes) as received so far.
  const std::string& data() const { return body_; }
  std::uint64_t downloadedBytes() const { return body_.size(); }
  // 0 to 1: the bytes received of the declared length (0 while unknown), 1 when done.
  float downloadProgress() const;
  // The response header of that name (case-insensitive), or nothing.
  std::optional<std::string> GetResponseHeader(std::string_view name) const;
  const std::string& url() const { return url_; }
  const std::string& method() const { return method_; }

  // Runs the shared multi handle once: sends, receives and finishes what is ready.
  static void PumpAll();
  // Requests sent and not yet done.
  static int ActiveCount();
  // Closes the kept-alive connections when no request is running (tests, shutdown).
  static void CloseIdleConnections();

 private:
  struct Impl;
  WebRequest(std::string method, std::string url);
  void Finish(int curlCode);
  friend struct WebRequestAccess;

  std::unique_ptr<Impl> impl_;
  std::string method_;
  std::string url_;
  std::string requestBody_;
  std::string body_;
  std::string error_;
  std::vector<std::pair<std::string, std::string>> responseHeaders_;
  std::string reason_;
  long responseCode_ = 0;
  bool sent_ = false;
  bool done_ = false;
};

inline constexpr const char* kRequestAbortedText = "The request was aborted: The request was canceled.";

// A failure of a blocking request: transport, time-out, error status or abort.
class HttpError : public std::runtime_error {
 public:
  explicit HttpError(const std::string& message, long status = 0) : std::runtime_error(message), status_(status) {}
  // The response status when the failure is an error status, else 0.
  long status() const { return status_; }

 private:
  long status_;
};

class BlockingHttpRequest {
 public:
  // `method` is "GET" or "POST". Throws std::invalid_argument when `url` is not valid.
  BlockingHttpRequest(std::string method, std::string url);
  ~BlockingHttpRequest();
  BlockingHttpRequest(const BlockingHttpRequest&) = delete;
  BlockingHttpRequest& operator=(const BlockingHttpRequest&) = delete;

  // Options, before the transfer starts.
  void SetHeader(const std::string& name, const std::string& value);
  // The limit, in milliseconds, on waiting for the response (from the call of
  // GetResponse, or of the first Read). Default 100000.
  void SetTimeout(int milliseconds);
  // The limit, in milliseconds, on each blocking read or write of the body that makes no
  // progress (a stall), however long the whole body takes. Default 100000.
  void SetReadWriteTimeout(int milliseconds);
  // Asks for the bytes from `offset` to the end ("Range: bytes=offset-").
  void SetRange(std::int64_t offset);
  // A flag that aborts the transfer when set (checked while the request waits, at least
  // every 50 ms), as the engine's stop request does; it must outlive the request.
  void SetCancelFlag(const std::atomic<bool>* flag);
  // The upload's length (POST): its bytes are then given through Write. No
  // "Content-Type" is sent unless set as a header.
  void SetContentLength(std::int64_t length);

  // Hands bytes of the upload to the transfer (started at the first call), blocking
  // until they are taken. Throws HttpError.
  void Write(const char* data, std::size_t size);
  // Blocks until the final response's status line and headers have arrived. Throws
  // HttpError on a transport failure, the time-out, or a status of 400 or more.
  void GetResponse();

  long statusCode() const { return status_; }
  // The declared length of the body, -1 when none.
  std::int64_t contentLength() const;
  std::optional<std::string> GetResponseHeader(std::string_view name) const;

  // Blocks until body bytes are there; copies up to `max` of them. 0 at the body's end.
  // Throws HttpError on a failure or the time-out.
  std::size_t Read(char* buffer, std::size_t max);
  // Ends the transfer (what is left of the body is not read).
  void Close();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  long status_ = 0;
};

}  // namespace engine
