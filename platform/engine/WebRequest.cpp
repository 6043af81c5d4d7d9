#include "platform/engine/WebRequest.h"

#include <curl/curl.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <mutex>

#include "platform/engine/Engine.h"

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

void EnsureCurl() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
    s.remove_suffix(1);
  return s;
}

const char* ReasonPhrase(long code) {
  switch (code) {
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 409: return "Conflict";
    case 410: return "Gone";
    case 413: return "Payload Too Large";
    case 416: return "Range Not Satisfiable";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    default: return "";
  }
}

// The response headers of the last status line seen (redirects and 1xx start afresh).
struct HeaderState {
  std::vector<std::pair<std::string, std::string>> headers;
  std::string reason;
  long status = 0;

  // One header line; true at the blank line that ends a block of headers.
  bool Line(std::string_view line) {
    if (line.substr(0, 5) == "HTTP/") {
      headers.clear();
      reason.clear();
      status = 0;
      std::string_view rest = Trim(line);
      size_t sp = rest.find(' ');
      if (sp != std::string_view::npos) {
        rest.remove_prefix(sp + 1);
        size_t sp2 = rest.find(' ');
        std::string_view code = rest.substr(0, sp2);
        for (char c : code)
          if (c >= '0' && c <= '9') status = status * 10 + (c - '0');
        if (sp2 != std::string_view::npos) reason = std::string(Trim(rest.substr(sp2 + 1)));
      }
      return false;
    }
    std::string_view t = Trim(line);
    if (t.empty()) return true;
    size_t colon = t.find(':');
    if (colon != std::string_view::npos)
      headers.emplace_back(std::string(Trim(t.substr(0, colon))), std::string(Trim(t.substr(colon + 1))));
    return false;
  }
  std::optional<std::string> Find(std::string_view name) const {
    for (const auto& [k, v] : headers)
      if (EqualsNoCase(k, name)) return v;
    return std::nullopt;
  }
};

void CommonOptions(CURL* e, char* errbuf) {
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, errbuf);
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(kMaxRedirects));
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
}

curl_slist* HeaderList(const std::vector<std::pair<std::string, std::string>>& headers, bool suppressContentType) {
  curl_slist* list = nullptr;
  bool hasContentType = false;
  for (const auto& [name, value] : headers) {
    if (EqualsNoCase(name, "Content-Type")) hasContentType = true;
    // "Name;" sends a header with an empty value; "Name:" would remove it.
    std::string line = value.empty() ? name + ";" : name + ": " + value;
    list = curl_slist_append(list, line.c_str());
  }
  list = curl_slist_append(list, "Expect:");
  if (suppressContentType && !hasContentType) list = curl_slist_append(list, "Content-Type:");
  return list;
}

// The engine's error text of a failed transport.
std::string WebErrorText(CURLcode code) {
  switch (code) {
    case CURLE_COULDNT_CONNECT: return "Cannot connect to destination host";
    case CURLE_COULDNT_RESOLVE_HOST: return "Cannot resolve destination host";
    case CURLE_COULDNT_RESOLVE_PROXY: return "Cannot resolve proxy";
    case CURLE_OPERATION_TIMEDOUT: return "Request timeout";
    case CURLE_UNSUPPORTED_PROTOCOL: return "Unsupported Protocol";
    case CURLE_URL_MALFORMAT: return "Malformed URL";
    case CURLE_TOO_MANY_REDIRECTS: return "Redirect limit exceeded";
    case CURLE_PEER_FAILED_VERIFICATION: return "Unable to verify the server's certificate";
    case CURLE_SSL_CONNECT_ERROR: return "Unable to complete SSL connection";
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE: return "Receiving data failed";
    case CURLE_SEND_ERROR: return "Sending data failed";
    default: return std::string("Unknown Error: ") + curl_easy_strerror(code);
  }
}

std::string BlockingErrorText(CURLcode code, const char* errbuf) {
  if (code == CURLE_OPERATION_TIMEDOUT) return "The operation has timed out.";
  if (errbuf && errbuf[0]) return errbuf;
  return curl_easy_strerror(code);
}

// ---- the shared multi handle of WebRequest ----

struct Shared {
  CURLM* multi = nullptr;
  int active = 0;
  bool hookLive = false;
};

Shared& shared() {
  static Shared* s = [] {
    EnsureCurl();
    auto* p = new Shared;  // kept for the process: requests may outlive static destruction order
    p->multi = curl_multi_init();
    return p;
  }();
  return *s;
}

// Lives as long as the render hook does: Engine::Reset drops the hook and so the guard.
struct HookGuard {
  ~HookGuard() { shared().hookLive = false; }
};

void EnsurePumpHook() {
  Shared& s = shared();
  if (s.hookLive) return;
  s.hookLive = true;
  auto guard = std::make_shared<HookGuard>();
  Engine::AddRenderHook([guard] { WebRequest::PumpAll(); });
}

// Background transfers and the descriptor that their notifications write to.
struct Activity {
  std::atomic<int> background{0};
  int fd = -1;
};

Activity& activity() {
  static Activity* a = [] {
    auto* p = new Activity;  // kept for the process: workers may notify during static destruction
    p->fd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    return p;
  }();
  return *a;
}

}  // namespace

// ---- Network ----

namespace Network {

bool Pending() { return shared().active > 0 || activity().background.load(std::memory_order_acquire) > 0; }

void WaitForActivity(std::chrono::milliseconds timeout) {
  if (!Pending() || timeout.count() <= 0) return;
  Activity& a = activity();
  curl_waitfd wake{};
  wake.fd = a.fd;
  wake.events = CURL_WAIT_POLLIN;
  const bool withFd = a.fd >= 0;
  curl_multi_poll(shared().multi, withFd ? &wake : nullptr, withFd ? 1u : 0u,
                  static_cast<int>(std::min<long long>(timeout.count(), 1 << 30)), nullptr);
  if (withFd && (wake.revents & CURL_WAIT_POLLIN)) {
    std::uint64_t drained = 0;
    (void)!::read(a.fd, &drained, sizeof drained);
  }
}

void Notify() {
  const int fd = activity().fd;
  if (fd < 0) return;
  std::uint64_t one = 1;
  (void)!::write(fd, &one, sizeof one);
}

BackgroundTransfer::BackgroundTransfer() { activity().background.fetch_add(1, std::memory_order_acq_rel); }

BackgroundTransfer::~BackgroundTransfer() {
  activity().background.fetch_sub(1, std::memory_order_acq_rel);
  Notify();
}

}  // namespace Network

bool IsValidUrl(std::string_view url) {
  if (url.empty() || url.find('\0') != std::string_view::npos) return false;
  EnsureCurl();
  CURLU* u = curl_url();
  std::string text(url);
  CURLUcode rc = curl_url_set(u, CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME);
  curl_url_cleanup(u);
  return rc == CURLUE_OK;
}

void CheckHeader(std::string_view name, std::string_view value) {
  static constexpr std::string_view kTokenExtra = "!#$%&'*+-.^_`|~";
  if (name.empty()) throw std::invalid_argument("empty header name");
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              kTokenExtra.find(c) != std::string_view::npos;
    if (!ok) throw std::invalid_argument("invalid header name '" + std::string(name) + "'");
  }
  for (char c : value)
    if (c == '\r' || c == '\n' || c == '\0')
      throw std::invalid_argument("header '" + std::string(name) + "' holds a line break");
}

std::optional<std::int64_t> ParseHttpDate(std::string_view text) {
  if (text.empty() || text.find('\0') != std::string_view::npos) return std::nullopt;
  EnsureCurl();
  std::string s(text);
  time_t t = curl_getdate(s.c_str(), nullptr);
  if (t == -1) return std::nullopt;
  return static_cast<std::int64_t>(t);
}

// ---- WWWForm ----

void WWWForm::AddField(std::string name, std::string value) {
  parts_.push_back(Part{std::move(name), std::move(value), {}, {}, false});
}

void WWWForm::AddBinaryData(std::string fieldName, std::string contents, std::string fileName, std::string mimeType) {
  if (fileName.empty()) fileName = "file.dat";
  if (mimeType.empty()) mimeType = "application/octet-stream";
  parts_.push_back(Part{std::move(fieldName), std::move(contents), std::move(fileName), std::move(mimeType), true});
}

bool WWWForm::hasFiles() const {
  return std::any_of(parts_.begin(), parts_.end(), [](const Part& p) { return p.file; });
}

std::string WWWForm::UrlEncoded() const {
  static constexpr char kHex[] = "0123456789ABCDEF";
  auto escape = [](std::string& out, std::string_view s) {
    for (unsigned char c : s) {
      if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
          c == '.' || c == '~') {
        out += static_cast<char>(c);
      } else {
        out += '%';
        out += kHex[c >> 4];
        out += kHex[c & 15];
      }
    }
  };
  std::string out;
  for (const Part& p : parts_) {
    if (p.file) continue;
    if (!out.empty()) out += '&';
    escape(out, p.name);
    out += '=';
    escape(out, p.data);
  }
  return out;
}

// ---- WebRequest ----

struct WebRequest::Impl {
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  curl_mime* mime = nullptr;
  std::vector<std::pair<std::string, std::string>> requestHeaders;
  HeaderState response;
  char errbuf[CURL_ERROR_SIZE] = {};
  bool inMulti = false;
};

struct WebRequestAccess {
  static size_t OnWrite(char* ptr, size_t size, size_t n, void* user) {
    auto* r = static_cast<WebRequest*>(user);
    r->body_.append(ptr, size * n);
    return size * n;
  }
  static size_t OnHeader(char* ptr, size_t size, size_t n, void* user) {
    auto* r = static_cast<WebRequest*>(user);
    r->impl_->response.Line(std::string_view(ptr, size * n));
    return size * n;
  }
};

WebRequest::WebRequest(std::string method, std::string url)
    : impl_(std::make_unique<Impl>()), method_(std::move(method)), url_(std::move(url)) {
  shared();
  impl_->easy = curl_easy_init();
}

WebRequest::~WebRequest() {
  Abort();
  if (impl_->easy) curl_easy_cleanup(impl_->easy);
  if (impl_->mime) curl_mime_free(impl_->mime);
  if (impl_->headers) curl_slist_free_all(impl_->headers);
}

std::unique_ptr<WebRequest> WebRequest::Get(std::string url) {
  return std::unique_ptr<WebRequest>(new WebRequest("GET", std::move(url)));
}

std::unique_ptr<WebRequest> WebRequest::Post(std::string url, std::string body, std::string contentType) {
  std::unique_ptr<WebRequest> r(new WebRequest("POST", std::move(url)));
  r->SetRequestHeader("Content-Type", contentType);
  r->requestBody_ = std::move(body);
  return r;
}

std::unique_ptr<WebRequest> WebRequest::Post(std::string url, const WWWForm& form) {
  std::unique_ptr<WebRequest> r(new WebRequest("POST", std::move(url)));
  if (!form.hasFiles()) {
    r->SetRequestHeader("Content-Type", kFormContentType);
    r->requestBody_ = form.UrlEncoded();
    return r;
  }
  curl_mime* mime = curl_mime_init(r->impl_->easy);
  for (const WWWForm::Part& p : form.parts()) {
    curl_mimepart* part = curl_mime_addpart(mime);
    curl_mime_name(part, p.name.c_str());
    curl_mime_data(part, p.data.data(), p.data.size());
    if (p.file) {
      curl_mime_filename(part, p.fileName.c_str());
      curl_mime_type(part, p.mimeType.c_str());
    }
  }
  r->impl_->mime = mime;
  return r;
}

void WebRequest::SetRequestHeader(const std::string& name, const std::string& value) {
  if (sent_) throw std::logic_error("WebRequest: headers are set before the request is sent");
  CheckHeader(name, value);
  for (auto& [k, v] : impl_->requestHeaders)
    if (EqualsNoCase(k, name)) {
      v = value;
      return;
    }
  impl_->requestHeaders.emplace_back(name, value);
}

void WebRequest::SendWebRequest() {
  if (sent_) return;
  sent_ = true;
  CURL* e = impl_->easy;
  if (!e) {
    done_ = true;
    error_ = "Unknown Error: no transfer handle";
    return;
  }
  CommonOptions(e, impl_->errbuf);
  curl_easy_setopt(e, CURLOPT_URL, url_.c_str());
  curl_easy_setopt(e, CURLOPT_PRIVATE, this);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &WebRequestAccess::OnWrite);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, this);
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &WebRequestAccess::OnHeader);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, this);
  if (impl_->mime) {
    curl_easy_setopt(e, CURLOPT_MIMEPOST, impl_->mime);
  } else if (method_ == "POST") {
    curl_easy_setopt(e, CURLOPT_POST, 1L);
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, requestBody_.data());
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(requestBody_.size()));
  }
  impl_->headers = HeaderList(impl_->requestHeaders, false);
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, impl_->headers);
  Shared& s = shared();
  if (curl_multi_add_handle(s.multi, e) != CURLM_OK) {
    done_ = true;
    error_ = "Unknown Error: the transfer could not start";
    return;
  }
  impl_->inMulti = true;
  ++s.active;
  EnsurePumpHook();
  PumpAll();
}

void WebRequest::Abort() {
  if (impl_->inMulti) {
    Shared& s = shared();
    curl_multi_remove_handle(s.multi, impl_->easy);
    impl_->inMulti = false;
    --s.active;
  }
  if (sent_ && !done_) {
    done_ = true;
    error_ = "Request aborted";
  }
}

void WebRequest::Finish(int curlCode) {
  done_ = true;
  curl_easy_getinfo(impl_->easy, CURLINFO_RESPONSE_CODE, &responseCode_);
  responseHeaders_ = impl_->response.headers;
  reason_ = impl_->response.reason;
  auto code = static_cast<CURLcode>(curlCode);
  if (code != CURLE_OK) {
    error_ = WebErrorText(code);
  } else if (responseCode_ >= 400) {
    std::string reason = reason_.empty() ? ReasonPhrase(responseCode_) : reason_;
    error_ = "HTTP/1.1 " + std::to_string(responseCode_) + (reason.empty() ? "" : " " + reason);
  }
}

float WebRequest::downloadProgress() const {
  if (done_) return 1.0f;
  curl_off_t length = -1;
  if (impl_->easy) curl_easy_getinfo(impl_->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
  if (length <= 0) return 0.0f;
  double p = static_cast<double>(body_.size()) / static_cast<double>(length);
  return p > 1.0 ? 1.0f : static_cast<float>(p);
}

std::optional<std::string> WebRequest::GetResponseHeader(std::string_view name) const {
  if (done_) {
    for (const auto& [k, v] : responseHeaders_)
      if (EqualsNoCase(k, name)) return v;
    return std::nullopt;
  }
  return impl_->response.Find(name);
}

void WebRequest::PumpAll() {
  Shared& s = shared();
  if (s.active == 0) return;
  int running = 0;
  curl_multi_perform(s.multi, &running);
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(s.multi, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    CURL* e = msg->easy_handle;
    CURLcode rc = msg->data.result;
    char* priv = nullptr;
    curl_easy_getinfo(e, CURLINFO_PRIVATE, &priv);
    auto* r = reinterpret_cast<WebRequest*>(priv);
    curl_multi_remove_handle(s.multi, e);
    --s.active;
    if (r) {
      r->impl_->inMulti = false;
      r->Finish(rc);
    }
  }
}

int WebRequest::ActiveCount() { return shared().active; }

void WebRequest::CloseIdleConnections() {
  Shared& s = shared();
  if (s.active != 0) return;
  curl_multi_cleanup(s.multi);
  s.multi = curl_multi_init();
}

// ---- BlockingHttpRequest ----

namespace {
constexpr size_t kReceiveCap = 1 << 20;  // bytes held before the transfer pauses
}

struct BlockingHttpRequest::Impl {
  std::string method, url;
  CURL* easy = nullptr;
  CURLM* multi = nullptr;
  curl_slist* headers = nullptr;
  std::vector<std::pair<std::string, std::string>> requestHeaders;
  int timeoutMs = 100000;
  int readWriteTimeoutMs = 100000;
  const std::atomic<bool>* cancel = nullptr;
  std::int64_t range = -1;
  std::int64_t uploadLength = -1;
  bool started = false, done = false, headersDone = false, closed = false;
  CURLcode result = CURLE_OK;
  std::string failure;  // set once the request has failed for good
  char errbuf[CURL_ERROR_SIZE] = {};
  std::string recv;
  size_t recvOff = 0;
  bool recvPaused = false;
  std::string send;
  size_t sendOff = 0;
  std::int64_t sent = 0;
  bool sendPaused = false;
  HeaderState response;
  Clock::time_point startTime, lastActivity;

  static size_t OnWrite(char* ptr, size_t size, size_t n, void* user) {
    auto* d = static_cast<Impl*>(user);
    if (d->recv.size() - d->recvOff >= kReceiveCap) {
      d->recvPaused = true;
      return CURL_WRITEFUNC_PAUSE;
    }
    d->headersDone = true;
    d->recv.append(ptr, size * n);
    d->lastActivity = Clock::now();
    return size * n;
  }
  static size_t OnHeader(char* ptr, size_t size, size_t n, void* user) {
    auto* d = static_cast<Impl*>(user);
    d->lastActivity = Clock::now();
    if (d->response.Line(std::string_view(ptr, size * n))) {
      long code = d->response.status;
      bool interim = code >= 100 && code < 200;
      bool followed = code >= 300 && code < 400 && d->response.Find("Location").has_value();
      if (!interim && !followed) d->headersDone = true;
    }
    return size * n;
  }
  static size_t OnRead(char* buffer, size_t size, size_t n, void* user) {
    auto* d = static_cast<Impl*>(user);
    size_t cap = size * n;
    if (d->sendOff < d->send.size()) {
      size_t k = std::min(cap, d->send.size() - d->sendOff);
      std::memcpy(buffer, d->send.data() + d->sendOff, k);
      d->sendOff += k;
      d->sent += static_cast<std::int64_t>(k);
      if (d->sendOff == d->send.size()) {
        d->send.clear();
        d->sendOff = 0;
      }
      d->lastActivity = Clock::now();
      return k;
    }
    if (d->sent >= d->uploadLength) return 0;
    d->sendPaused = true;
    return CURL_READFUNC_PAUSE;
  }

  void Start() {
    if (started) return;
    started = true;
    CommonOptions(easy, errbuf);
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnWrite);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    if (method == "POST") {
      curl_easy_setopt(easy, CURLOPT_POST, 1L);
      if (uploadLength < 0) uploadLength = 0;
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(uploadLength));
      curl_easy_setopt(easy, CURLOPT_READFUNCTION, &OnRead);
      curl_easy_setopt(easy, CURLOPT_READDATA, this);
    }
    if (range >= 0) curl_easy_setopt(easy, CURLOPT_RANGE, (std::to_string(range) + "-").c_str());
    headers = HeaderList(requestHeaders, method == "POST");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    startTime = lastActivity = Clock::now();
    if (curl_multi_add_handle(multi, easy) != CURLM_OK) failure = "the transfer could not start";
  }

  void Close() {
    if (started && !closed && multi && easy) curl_multi_remove_handle(multi, easy);
    closed = true;
  }

  void ApplyPause() {
    curl_easy_pause(easy, (recvPaused ? CURLPAUSE_RECV : 0) | (sendPaused ? CURLPAUSE_SEND : 0));
  }

  void Collect() {
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      done = true;
      result = msg->data.result;
    }
  }

  [[noreturn]] void Fail(const std::string& message, long status = 0) {
    failure = message;
    throw HttpError(message, status);
  }
  void CheckFailed() const {
    if (!failure.empty()) throw HttpError(failure);
  }

  // Runs the transfer until `ready` holds or it ends. The time-out is the response's,
  // counted from `startTime` (`fromStart`), or the stall limit, counted from the last
  // progress.
  bool Drive(const std::function<bool()>& ready, bool fromStart) {
    for (;;) {
      if ((cancel && cancel->load(std::memory_order_acquire)) || Engine::StopRequested()) {
        Close();
        Fail(kRequestAbortedText);
      }
      if (ready()) return true;
      if (done) return false;
      int running = 0;
      curl_multi_perform(multi, &running);
      Collect();
      if (ready()) return true;
      if (done) return false;
      Clock::time_point deadline =
          fromStart ? startTime + std::chrono::milliseconds(timeoutMs)
                    : lastActivity + std::chrono::milliseconds(readWriteTimeoutMs);
      Clock::time_point now = Clock::now();
      if (now >= deadline) Fail("The operation has timed out.");
      auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
      curl_multi_poll(multi, nullptr, 0, static_cast<int>(std::clamp<long long>(wait, 1, 50)), nullptr);
    }
  }
};

BlockingHttpRequest::BlockingHttpRequest(std::string method, std::string url) : impl_(std::make_unique<Impl>()) {
  if (!IsValidUrl(url)) throw std::invalid_argument("Invalid URI: The format of the URI could not be determined.");
  EnsureCurl();
  impl_->method = std::move(method);
  impl_->url = std::move(url);
  impl_->easy = curl_easy_init();
  impl_->multi = curl_multi_init();
}

BlockingHttpRequest::~BlockingHttpRequest() {
  Close();
  if (impl_->easy) curl_easy_cleanup(impl_->easy);
  if (impl_->multi) curl_multi_cleanup(impl_->multi);
  if (impl_->headers) curl_slist_free_all(impl_->headers);
}

void BlockingHttpRequest::SetHeader(const std::string& name, const std::string& value) {
  CheckHeader(name, value);
  impl_->requestHeaders.emplace_back(name, value);
}

void BlockingHttpRequest::SetTimeout(int milliseconds) { impl_->timeoutMs = milliseconds > 0 ? milliseconds : 1; }

void BlockingHttpRequest::SetReadWriteTimeout(int milliseconds) {
  impl_->readWriteTimeoutMs = milliseconds > 0 ? milliseconds : 1;
}
void BlockingHttpRequest::SetCancelFlag(const std::atomic<bool>* flag) { impl_->cancel = flag; }

void BlockingHttpRequest::SetRange(std::int64_t offset) { impl_->range = offset < 0 ? 0 : offset; }

void BlockingHttpRequest::SetContentLength(std::int64_t length) { impl_->uploadLength = length < 0 ? 0 : length; }

void BlockingHttpRequest::Write(const char* data, std::size_t size) {
  Impl& d = *impl_;
  d.CheckFailed();
  if (d.closed) throw HttpError("The request was closed.");
  d.Start();
  d.CheckFailed();
  if (size == 0) return;
  if (d.sent + static_cast<std::int64_t>(d.send.size() - d.sendOff + size) > d.uploadLength)
    d.Fail("Bytes to be written to the stream exceed the Content-Length bytes size specified.");
  d.send.append(data, size);
  d.lastActivity = Clock::now();
  if (d.sendPaused) {
    d.sendPaused = false;
    d.ApplyPause();
  }
  if (!d.Drive([&d] { return d.send.empty(); }, false)) {
    if (d.result != CURLE_OK) d.Fail(BlockingErrorText(d.result, d.errbuf));
    d.Fail("The connection was closed before the request body was sent.");
  }
}

void BlockingHttpRequest::GetResponse() {
  Impl& d = *impl_;
  d.CheckFailed();
  if (d.closed) throw HttpError("The request was closed.");
  d.Start();
  d.CheckFailed();
  if (!d.headersDone) {
    d.startTime = Clock::now();  // the wait for the response starts now, after any upload
    if (!d.Drive([&d] { return d.headersDone; }, true)) {
      if (d.result != CURLE_OK) d.Fail(BlockingErrorText(d.result, d.errbuf));
      d.headersDone = true;
    }
  }
  status_ = d.response.status;
  if (status_ == 0) curl_easy_getinfo(d.easy, CURLINFO_RESPONSE_CODE, &status_);
  if (status_ >= 400) {
    std::string reason = d.response.reason.empty() ? ReasonPhrase(status_) : d.response.reason;
    d.Fail("The remote server returned an error: (" + std::to_string(status_) + ")" +
               (reason.empty() ? "" : " " + reason) + ".",
           status_);
  }
}

std::int64_t BlockingHttpRequest::contentLength() const {
  if (!impl_->headersDone) return -1;
  curl_off_t length = -1;
  curl_easy_getinfo(impl_->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
  return length < 0 ? -1 : static_cast<std::int64_t>(length);
}

std::optional<std::string> BlockingHttpRequest::GetResponseHeader(std::string_view name) const {
  return impl_->response.Find(name);
}

std::size_t BlockingHttpRequest::Read(char* buffer, std::size_t max) {
  Impl& d = *impl_;
  if (!d.headersDone || status_ == 0) GetResponse();
  d.CheckFailed();
  if (d.closed) throw HttpError("The request was closed.");
  if (max == 0) return 0;
  auto available = [&d] { return d.recv.size() > d.recvOff; };
  if (!d.Drive(available, false)) {
    if (d.result != CURLE_OK) d.Fail(BlockingErrorText(d.result, d.errbuf));
    return 0;
  }
  size_t n = std::min(max, d.recv.size() - d.recvOff);
  std::memcpy(buffer, d.recv.data() + d.recvOff, n);
  d.recvOff += n;
  if (d.recvOff == d.recv.size()) {
    d.recv.clear();
    d.recvOff = 0;
  } else if (d.recvOff > kReceiveCap) {
    d.recv.erase(0, d.recvOff);
    d.recvOff = 0;
  }
  if (d.recvPaused && d.recv.size() - d.recvOff < kReceiveCap / 2) {
    d.recvPaused = false;
    d.ApplyPause();
  }
  return n;
}

void BlockingHttpRequest::Close() { impl_->Close(); }

}  // namespace engine
