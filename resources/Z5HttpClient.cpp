#include "resources/Z5HttpClient.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/Files.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace resources {

namespace fs = std::filesystem;

namespace {

using TextCallback = std::function<void(const std::string&)>;

engine::Ref<Z5HttpClient>& instance() {
  static engine::Ref<Z5HttpClient> ref;
  return ref;
}

TextCallback CallbackOf(const lua::Function& f) {
  return [f](const std::string& text) { f.Call(text); };
}

// ---- routines ----

engine::Routine WebRoutine(std::unique_ptr<engine::WebRequest> request, TextCallback onOk, TextCallback onErr) {
  request->SendWebRequest();
  for (;;) {
    if (request->isDone()) {
      if (!request->error().empty()) {
        if (onErr) onErr(request->error());
      } else if (onOk) {
        onOk(request->data());
      }
      co_return;
    }
    co_await engine::NextFrame{};
  }
}

engine::Routine GetExRoutine(std::string url, lua::Function onUpdate, lua::Function onFinish, lua::Function onError) {
  // An invalid URL throws here: the routine ends with the logged error, no call.
  auto request = std::make_unique<engine::BlockingHttpRequest>("GET", url);
  request->SetTimeout(Z5HttpClient::timeouts().getEx);
  request->SetReadWriteTimeout(Z5HttpClient::timeouts().bodyStall);
  try {
    request->GetResponse();
  } catch (const std::exception& e) {
    onError.Call(404, std::string(e.what()));
    co_return;
  }
  std::int64_t totalSize = 0;
  std::string block(Z5HttpClient::kReadBlock, '\0');
  for (;;) {
    std::size_t n = 0;
    std::string failure;
    try {
      n = request->Read(block.data(), block.size());
    } catch (const std::exception& e) {
      failure = e.what();
    }
    if (!failure.empty()) {
      onError.Call(404, failure);
      co_return;
    }
    if (n == 0) break;
    totalSize += static_cast<std::int64_t>(n);
    onUpdate.Call(std::string(block.data(), n));
    co_await engine::NextFrame{};
  }
  co_await engine::NextFrame{};
  request->Close();
  onFinish.Call(request->statusCode(), totalSize);
}

engine::Routine PostExRoutine(std::string url, std::string data, lua::Function onUpdate, lua::Function onFinish,
                              lua::Function onError) {
  auto request = std::make_unique<engine::BlockingHttpRequest>("POST", url);
  request->SetTimeout(Z5HttpClient::timeouts().postEx);
  request->SetReadWriteTimeout(Z5HttpClient::timeouts().bodyStall);
  request->SetContentLength(static_cast<std::int64_t>(data.size()));
  std::size_t left = data.size();
  std::string failure;
  while (left > 0) {
    std::size_t n = std::min(Z5HttpClient::kPostBlock, left);
    try {
      request->Write(data.data() + (data.size() - left), n);
    } catch (const std::exception& e) {
      failure = e.what();
    }
    if (!failure.empty()) {
      onError.Call(failure);
      co_return;
    }
    left -= n;
    co_await engine::NextFrame{};
  }
  try {
    request->GetResponse();
  } catch (const std::exception& e) {
    failure = e.what();
  }
  if (!failure.empty()) {
    onError.Call(failure);
    co_return;
  }
  std::int64_t totalSize = 0;
  std::string block(Z5HttpClient::kReadBlock, '\0');
  for (;;) {
    std::size_t n = 0;
    try {
      n = request->Read(block.data(), block.size());
    } catch (const std::exception& e) {
      failure = e.what();
    }
    if (!failure.empty()) {
      onError.Call(failure);
      co_return;
    }
    if (n == 0) break;
    totalSize += static_cast<std::int64_t>(n);
    onUpdate.Call(std::string(block.data(), n));
    co_await engine::NextFrame{};
  }
  co_await engine::NextFrame{};
  request->Close();
  onFinish.Call(totalSize);
}

// ---- download workers ----

struct Worker {
  std::thread thread;
  std::shared_ptr<Z5HttpClient::DownloadState> state;
};

struct WorkerList {
  std::mutex mutex;
  std::vector<Worker> list;

  std::vector<Worker> Take(bool finishedOnly) {
    std::lock_guard lock(mutex);
    std::vector<Worker> out, keep;
    for (Worker& w : list) {
      if (!finishedOnly || w.state->returned.load(std::memory_order_acquire))
        out.push_back(std::move(w));
      else
        keep.push_back(std::move(w));
    }
    list = std::move(keep);
    return out;
  }
  static void Join(std::vector<Worker>& ws) {
    for (Worker& w : ws)
      if (w.thread.joinable()) w.thread.join();
  }
  ~WorkerList() {
    auto all = Take(false);
    Join(all);
  }
};

WorkerList& workers() {
  static WorkerList w;
  return w;
}

void StartWorker(const std::shared_ptr<Z5HttpClient::DownloadState>& state) {
  auto finished = workers().Take(true);
  WorkerList::Join(finished);
  auto transfer = std::make_shared<engine::Network::BackgroundTransfer>();
  std::thread t([state, transfer]() mutable {
    Z5HttpClient::RunDownload(*state);
    transfer.reset();
  });
  std::lock_guard lock(workers().mutex);
  workers().list.push_back(Worker{std::move(t), state});
}

engine::Routine DownloadRoutine(std::string url, std::string saveFile, lua::Function onFinish,
                                lua::Function onUpdate, lua::Function onError) {
  co_await engine::NextFrame{};
  auto state = std::make_shared<Z5HttpClient::DownloadState>();
  state->url = std::move(url);
  state->saveFile = std::move(saveFile);
  StartWorker(state);
  for (;;) {
    if (state->returned.load(std::memory_order_acquire)) {
      if (state->exception)
        onError.Call(*state->exception);
      else
        onFinish.Call(state->contentLength.load(std::memory_order_acquire));
      co_return;
    }
    if (state->update.exchange(false, std::memory_order_acq_rel))
      onUpdate.Call(state->currentLength.load(std::memory_order_acquire),
                    state->contentLength.load(std::memory_order_acquire));
    co_await engine::NextFrame{};
  }
}

// ---- files ----

bool FileTimeIs(const fs::path& p, std::int64_t seconds) {
  struct stat sb {};
  if (::stat(p.c_str(), &sb) != 0 || !S_ISREG(sb.st_mode)) return false;
  return sb.st_mtim.tv_sec == static_cast<time_t>(seconds) && sb.st_mtim.tv_nsec == 0;
}

std::int64_t FileLength(const fs::path& p) {
  struct stat sb {};
  if (::stat(p.c_str(), &sb) != 0) return 0;
  return static_cast<std::int64_t>(sb.st_size);
}

void StampFile(const fs::path& p, std::int64_t seconds) {
  timespec times[2];
  times[0].tv_sec = 0;
  times[0].tv_nsec = UTIME_NOW;
  times[1].tv_sec = static_cast<time_t>(seconds);
  times[1].tv_nsec = 0;
  if (::utimensat(AT_FDCWD, p.c_str(), times, 0) != 0)
    throw std::runtime_error("Could not set the time of '" + p.string() + "': " + std::strerror(errno));
}

// The first byte of "bytes 100-199/200", or -1.
std::int64_t RangeStart(const std::optional<std::string>& contentRange) {
  if (!contentRange) return -1;
  std::string_view s = *contentRange;
  if (s.substr(0, 6) != "bytes ") return -1;
  s.remove_prefix(6);
  std::int64_t v = 0;
  bool any = false;
  for (char c : s) {
    if (c < '0' || c > '9') break;
    v = v * 10 + (c - '0');
    any = true;
    if (v > (std::int64_t{1} << 60)) return -1;
  }
  return any ? v : -1;
}

std::unique_ptr<engine::BlockingHttpRequest> Open(const Z5HttpClient::DownloadState& st, std::int64_t rangeFrom) {
  auto r = std::make_unique<engine::BlockingHttpRequest>("GET", st.url);
  r->SetTimeout(Z5HttpClient::timeouts().download);
  r->SetReadWriteTimeout(Z5HttpClient::timeouts().bodyStall);
  r->SetCancelFlag(&st.stop);
  if (rangeFrom >= 0) r->SetRange(rangeFrom);
  r->GetResponse();
  return r;
}

// A complete part file takes the target's place; a target that is not a regular file
// (a device, a FIFO) is never replaced.
void MoveComplete(const fs::path& part, const fs::path& target) {
  if (std::error_code ec = core::files::MoveFile(part.string(), target.string()))
    throw std::runtime_error(core::files::Describe(ec, target.string()));
}

void Transfer(Z5HttpClient::DownloadState& st) {
  auto body = Open(st, -1);
  std::optional<std::int64_t> serverTime;
  if (auto lm = body->GetResponseHeader("Last-Modified"); lm && !lm->empty()) {
    serverTime = engine::ParseHttpDate(*lm);
    if (!serverTime) throw std::runtime_error("String was not recognized as a valid DateTime.");
  }
  const std::int64_t length = body->contentLength();
  st.contentLength.store(length, std::memory_order_release);

  const fs::path target(st.saveFile);
  if (target.has_parent_path()) fs::create_directories(target.parent_path());
  const fs::path part(st.saveFile + Z5HttpClient::kPartSuffix);

  fs::path writeTo = part;
  std::int64_t offset = 0;
  if (serverTime) {
    if (FileTimeIs(target, *serverTime)) {
      offset = FileLength(target);
      if (length - offset < 1) {
        st.currentLength.store(offset, std::memory_order_release);
        return;  // already complete
      }
      writeTo = target;
    } else if (length >= 0 && FileTimeIs(part, *serverTime)) {
      offset = FileLength(part);
      if (length - offset < 1) {
        MoveComplete(part, target);
        st.currentLength.store(offset, std::memory_order_release);
        return;
      }
    }
  }
  if (offset > 0) {
    body->Close();
    body = Open(st, offset);
    bool appends = body->statusCode() == 206 && RangeStart(body->GetResponseHeader("Content-Range")) == offset;
    if (!appends) {
      // Rewritten from the start: with this answer's body when it is the whole body.
      if (body->statusCode() != 200) {
        body->Close();
        body = Open(st, -1);
      }
      offset = 0;
    }
  }

  // Only a regular file takes the body; the open never waits on a FIFO.
  std::error_code openError;
  int fd = core::files::OpenRegularFileForWriting(writeTo.string(), offset > 0, openError);
  std::FILE* f = fd >= 0 ? ::fdopen(fd, offset > 0 ? "ab" : "wb") : nullptr;
  if (!f) {
    if (fd >= 0) ::close(fd);
    throw std::runtime_error("Access to the path '" + writeTo.string() + "' is denied: " + openError.message());
  }
  std::int64_t current = offset;
  std::vector<char> block(Z5HttpClient::kReadBlock);
  try {
    for (;;) {
      std::size_t n = body->Read(block.data(), block.size());
      if (n == 0) break;
      if (std::fwrite(block.data(), 1, n, f) != n)
        throw std::runtime_error("Could not write '" + writeTo.string() + "': " + std::strerror(errno));
      current += static_cast<std::int64_t>(n);
      st.currentLength.store(current, std::memory_order_release);
      st.update.store(true, std::memory_order_release);
      engine::Network::Notify();
    }
    body->Close();
    if (std::fclose(std::exchange(f, nullptr)) != 0)
      throw std::runtime_error("Could not write '" + writeTo.string() + "': " + std::strerror(errno));
  } catch (...) {
    if (f) std::fclose(f);
    std::error_code ec;
    // A partial file that can resume keeps the server's time; anything else goes, but
    // what a stopped worker wrote stays.
    const bool stopped = st.stop.load(std::memory_order_acquire);
    if (serverTime && length >= 0 && fs::exists(writeTo, ec))
      StampFile(writeTo, *serverTime);
    else if (writeTo == part && !stopped)
      fs::remove(part, ec);
    throw;
  }
  if (serverTime) StampFile(writeTo, *serverTime);
  if (writeTo == part) MoveComplete(part, target);
}

}  // namespace

Z5HttpClient::Timeouts& Z5HttpClient::timeouts() {
  static Timeouts t;
  return t;
}

Z5HttpClient* Z5HttpClient::GetInstance() {
  engine::Ref<Z5HttpClient>& ref = instance();
  if (Z5HttpClient* c = ref.get()) return c;
  engine::GameObject* go = engine::GameObject::Create(kObjectName);
  auto* c = go->AddComponent<Z5HttpClient>();
  engine::Object::DontDestroyOnLoad(go);
  ref = engine::Ref<Z5HttpClient>(c);
  return c;
}

void Z5HttpClient::HttpGet(const std::string& url, lua::Function onFinish, lua::Function onError) {
  GetInstance()->StartCoroutine(WebRoutine(engine::WebRequest::Get(url), CallbackOf(onFinish), CallbackOf(onError)));
}

void Z5HttpClient::HttpPost(const std::string& url, std::string body, lua::Function onFinish, lua::Function onError) {
  GetInstance()->StartCoroutine(
      WebRoutine(engine::WebRequest::Post(url, std::move(body)), CallbackOf(onFinish), CallbackOf(onError)));
}

void Z5HttpClient::Post(const std::string& url, const engine::WWWForm& form, lua::Function onSuccess,
                        lua::Function onFailed) {
  Post(url, form, CallbackOf(onSuccess), CallbackOf(onFailed));
}

void Z5HttpClient::Post(const std::string& url, const engine::WWWForm& form,
                        std::function<void(const std::string&)> onSuccess,
                        std::function<void(const std::string&)> onFailed) {
  GetInstance()->StartCoroutine(WebRoutine(engine::WebRequest::Post(url, form), std::move(onSuccess), std::move(onFailed)));
}

void Z5HttpClient::HttpGetEx(const std::string& url, lua::Function onUpdate, lua::Function onFinish,
                             lua::Function onError) {
  GetInstance()->StartCoroutine(GetExRoutine(url, std::move(onUpdate), std::move(onFinish), std::move(onError)));
}

void Z5HttpClient::HttpPostEx(const std::string& url, std::string body, lua::Function onUpdate,
                              lua::Function onFinish, lua::Function onError) {
  GetInstance()->StartCoroutine(
      PostExRoutine(url, std::move(body), std::move(onUpdate), std::move(onFinish), std::move(onError)));
}

std::int64_t Z5HttpClient::GetDownloadFileSize(const std::string& url) {
  engine::BlockingHttpRequest request("GET", url);
  request.SetTimeout(timeouts().sizeQuery);
  try {
    request.GetResponse();
  } catch (const engine::HttpError& e) {
    engine::Debug::Log(e.what());
    return -1;
  }
  std::int64_t length = request.contentLength();
  request.Close();
  return length;
}

void Z5HttpClient::Download(const std::string& url, const std::string& saveFile, lua::Function onFinish,
                            lua::Function onUpdate, lua::Function onError) {
  if (!core::files::NamesFile(saveFile)) {
    if (onError) onError.Call(core::files::Describe(std::make_error_code(std::errc::invalid_argument), saveFile));
    return;
  }
  GetInstance()->StartCoroutine(
      DownloadRoutine(url, saveFile, std::move(onFinish), std::move(onUpdate), std::move(onError)));
}

void Z5HttpClient::RunDownload(DownloadState& state) {
  try {
    Transfer(state);
  } catch (const std::exception& e) {
    state.exception = e.what();
  } catch (...) {
    state.exception = "Unknown failure";
  }
  state.returned.store(true, std::memory_order_release);
}

void Z5HttpClient::JoinWorkers() {
  auto all = workers().Take(false);
  WorkerList::Join(all);
}

void Z5HttpClient::StopWorkers() {
  auto all = workers().Take(false);
  for (Worker& w : all) w.state->stop.store(true, std::memory_order_release);
  WorkerList::Join(all);
}

void Z5HttpClient::OnApplicationQuit() { StopWorkers(); }

void Z5HttpClient::ResetStatics() {
  JoinWorkers();
  timeouts() = Timeouts{};
  instance().reset();
}

}  // namespace resources
