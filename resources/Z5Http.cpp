#include "resources/Z5Http.h"

#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <span>
#include <utility>

#include "platform/core/Files.h"
#include "platform/engine/Routine.h"
#include "platform/engine/WebRequest.h"
#include "resources/Z5FileUtil.h"

namespace resources {

namespace {

int g_sizeQueryTimeoutMs = Z5Http::kDefaultSizeQueryTimeoutMs;

// The one-shot calls of a request: to scripts, or to native callbacks. One script
// function given as both is called once: released after its failure call, it is not
// called again for the completion.
struct RequestCalls {
  lua::Function onComplete, onFail;
  CSOnComplete csComplete, csFail;

  void Fail(const std::string& error) {
    if (onFail) {
      const bool alsoComplete = onComplete && onComplete == onFail;
      onFail.Call(error);
      onFail.Release();
      if (alsoComplete) onComplete.Release();
    }
    if (csFail) std::exchange(csFail, nullptr)(error);
  }
  void Complete(const std::string& body) {
    if (onComplete) {
      onComplete.Call(body);
      onComplete.Release();
    }
    if (csComplete) std::exchange(csComplete, nullptr)(body);
  }
};

std::unique_ptr<engine::WebRequest> MakeRequest(const std::string& url, const std::optional<std::string>& body,
                                                const std::optional<std::string>& contentType) {
  if (!body || body->empty()) return engine::WebRequest::Get(url);
  if (contentType) return engine::WebRequest::Post(url, *body, *contentType);
  return engine::WebRequest::Post(url, *body);
}

engine::Routine RequestRoutine(std::unique_ptr<engine::WebRequest> request, RequestCalls calls) {
  request->SendWebRequest();
  const engine::WebRequest* r = request.get();
  if (!r->isDone()) co_await engine::WaitUntil{[r] { return r->isDone(); }};
  if (!request->error().empty()) calls.Fail(request->error());
  calls.Complete(request->data());
  request->Dispose();
}

std::int32_t Clamp32(std::uint64_t n) {
  constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
  return static_cast<std::int32_t>(n > kMax ? kMax : n);
}

engine::Routine DownloadRoutine(std::string url, std::string path, lua::Function onComplete,
                                lua::Function onProgress, lua::Function onFail) {
  const engine::WaitForSeconds halfSecond{0.5f};
  std::unique_ptr<engine::WebRequest> request = engine::WebRequest::Get(url);
  request->SendWebRequest();
  while (!request->isDone() && request->error().empty()) {
    if (onProgress) onProgress.Call(Clamp32(request->downloadedBytes()), request->downloadProgress());
    co_await halfSecond;
  }
  const std::string& error = request->error();
  if (!error.empty() && onFail) {
    onFail.Call(error);
    onFail.Release();
  }
  // A failed download writes what arrived only where no file is yet: it never
  // replaces a file already there with an error body.
  std::error_code ec;
  if (error.empty() || !std::filesystem::exists(path, ec)) {
    const std::string& body = request->data();
    Z5FileUtil::WriteRawFile(
        path, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(body.data()), body.size()));
  }
  if (onProgress) {
    onProgress.Call(Clamp32(request->downloadedBytes()), request->downloadProgress());
    onProgress.Release();
  }
  if (onComplete) {
    onComplete.Call(request->data());
    onComplete.Release();
  }
  request->Dispose();
}

}  // namespace

Z5Http& Z5Http::GetInstance() {
  static Z5Http* instance = new Z5Http();  // the process's one runner, never replaced
  return *instance;
}

void Z5Http::DoRequest(const std::string& url, lua::Function onComplete, lua::Function onFail,
                       std::optional<std::string> body, std::optional<std::string> contentType) {
  if (contentType) engine::CheckHeader("Content-Type", *contentType);
  engine::MonoBehaviour* owner = GetAttachedComponent();
  if (!owner) {
    if (onFail) onFail.Call(std::string(kNoOwnerWarning));
    return;
  }
  RequestCalls calls;
  calls.onComplete = std::move(onComplete);
  calls.onFail = std::move(onFail);
  owner->StartCoroutine(RequestRoutine(MakeRequest(url, body, contentType), std::move(calls)));
}

void Z5Http::DoRequest(const std::string& url, lua::Function onComplete, lua::Function onFail) {
  DoRequest(url, std::move(onComplete), std::move(onFail), std::nullopt, std::nullopt);
}

void Z5Http::DoRequest(const std::string& url, lua::Function onComplete) {
  if (!GetAttachedComponent()) return;
  DoRequest(url, std::move(onComplete), lua::Function(), std::nullopt, std::nullopt);
}

void Z5Http::DoCSRequest(const std::string& url, CSOnComplete onComplete, CSOnComplete onFail,
                         std::optional<std::string> body) {
  engine::MonoBehaviour* owner = GetAttachedComponent();
  if (!owner) {
    if (onFail) onFail(kNoOwnerWarning);
    return;
  }
  RequestCalls calls;
  calls.csComplete = std::move(onComplete);
  calls.csFail = std::move(onFail);
  owner->StartCoroutine(RequestRoutine(MakeRequest(url, body, std::nullopt), std::move(calls)));
}

std::int64_t Z5Http::Download(const std::string& url, const std::string& path, lua::Function onComplete,
                              lua::Function onProgress, lua::Function onFail) {
  engine::MonoBehaviour* owner = GetAttachedComponent();
  if (!owner) return -1;
  if (!core::files::NamesFile(path)) {
    if (onFail) {
      onFail.Call(core::files::Describe(std::make_error_code(std::errc::invalid_argument), path));
      onFail.Release();
    }
    return -1;
  }
  owner->StartCoroutine(DownloadRoutine(url, path, std::move(onComplete), std::move(onProgress), std::move(onFail)));
  return GetDownloadFileSize(url);
}

std::int64_t Z5Http::GetDownloadFileSize(const std::string& url) {
  engine::BlockingHttpRequest request("GET", url);
  request.SetTimeout(g_sizeQueryTimeoutMs);
  try {
    request.GetResponse();
  } catch (const engine::HttpError&) {
    return -1;
  }
  std::int64_t length = request.contentLength();
  request.Close();
  return length;
}

void Z5Http::SetSizeQueryTimeout(int milliseconds) { g_sizeQueryTimeoutMs = milliseconds > 0 ? milliseconds : 1; }
int Z5Http::SizeQueryTimeout() { return g_sizeQueryTimeoutMs; }

void Z5Http::ResetStatics() {
  GetInstance().m_attached.reset();
  g_sizeQueryTimeoutMs = kDefaultSizeQueryTimeoutMs;
}

}  // namespace resources
