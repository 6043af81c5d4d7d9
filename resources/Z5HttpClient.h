#pragma once
// The second HTTP service for scripts: engine-web GET and POST, the form post (used by
// the photo upload, file field "uploadFile"), streamed GET and POST on the blocking
// client handing the body over block by block, a blocking size query, and a download
// into a file on a worker thread that resumes a partial file.
//
// Every operation is static and runs as a routine on the one component, on the object
// "Z5HttpClient" made on first use and kept across scene loads. The download's worker
// shares its progress and end with that routine through atomics read once per frame.
//
// Download, in the file:
//   - the file is complete when its last-write time equals the server's "Last-Modified"
//     and it holds the declared length: nothing is transferred;
//   - a partial file (the target or "<target>.part" carrying the server's time) resumes
//     with a byte range; only a 206 whose range starts at the file's length appends,
//     any other answer rewrites the file from the start;
//   - a fresh transfer goes to "<target>.part", renamed over the target when complete,
//     so a failure never destroys a good file; a partial ".part" that carries the
//     server's time stays for the next call to resume;
//   - a completed file (and a partial one) gets the server's time as its last-write time;
//   - a worker told to stop (the application quits) aborts its transfer within a poll
//     and keeps its partial file for a later call to resume.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/WebRequest.h"
#include "platform/lua/Handles.h"

namespace resources {

class Z5HttpClient : public engine::MonoBehaviour {
  Z5_COMPONENT(Z5HttpClient, engine::MonoBehaviour)
 public:
  static constexpr const char* kObjectName = "Z5HttpClient";
  static constexpr std::size_t kReadBlock = 8192;
  static constexpr std::size_t kPostBlock = 1024;
  static constexpr const char* kPartSuffix = ".part";

  // Milliseconds; tests shorten them. The first four bound the wait for a response;
  // `bodyStall` bounds each read or write of a body that makes no progress (streamed
  // GET and POST, download), however long the whole body takes.
  struct Timeouts {
    int getEx = 1000;
    int postEx = 10000;
    int download = 10000;
    int sizeQuery = 10000;
    int bodyStall = 30000;
  };
  static Timeouts& timeouts();

  // What the download's worker and its routine share.
  struct DownloadState {
    std::string url;
    std::string saveFile;
    std::atomic<std::int64_t> contentLength{0};
    std::atomic<std::int64_t> currentLength{0};
    std::atomic<bool> update{false};
    std::atomic<bool> returned{false};
    std::atomic<bool> stop{false};  // set by StopWorkers
    std::optional<std::string> exception;  // written before `returned`
  };

  // The component, made with its object on first use (again after it was destroyed).
  static Z5HttpClient* GetInstance();

  static void HttpGet(const std::string& url, lua::Function onFinish, lua::Function onError);
  // A POST of the bytes as "application/x-www-form-urlencoded".
  static void HttpPost(const std::string& url, std::string body, lua::Function onFinish, lua::Function onError);
  // `onSuccess` gets the response body as text, `onFailed` the error text.
  static void Post(const std::string& url, const engine::WWWForm& form, lua::Function onSuccess,
                   lua::Function onFailed);
  static void Post(const std::string& url, const engine::WWWForm& form,
                   std::function<void(const std::string&)> onSuccess,
                   std::function<void(const std::string&)> onFailed);
  // onUpdate(bytes) per block, onFinish(status, total) a frame after the last read,
  // onError(404, message) when the response or a read fails. An invalid URL ends the
  // routine with a logged error and no call.
  static void HttpGetEx(const std::string& url, lua::Function onUpdate, lua::Function onFinish,
                        lua::Function onError);
  // Sends 1024 bytes per frame, then reads as HttpGetEx: onUpdate(bytes),
  // onFinish(total), onError(message) for a failure while sending or after.
  static void HttpPostEx(const std::string& url, std::string body, lua::Function onUpdate, lua::Function onFinish,
                         lua::Function onError);
  // The declared length, -1 (after logging the failure) on a failure or the time-out.
  // Throws std::invalid_argument for a text that is not a valid URL.
  static std::int64_t GetDownloadFileSize(const std::string& url);
  // onUpdate(current, total) when a block was written since the last frame,
  // then onFinish(total) or onError(message). A target that names no file (a NUL byte)
  // requests nothing: onError("Null character in path.") is called at once.
  static void Download(const std::string& url, const std::string& saveFile, lua::Function onFinish,
                       lua::Function onUpdate, lua::Function onError);

  // The worker's whole transfer (any thread); sets `returned` last.
  static void RunDownload(DownloadState& state);
  // Waits for every download worker still running (tests, shutdown).
  static void JoinWorkers();
  // Tells every download worker to stop, and waits for them.
  static void StopWorkers();

  // Quitting never waits on a slow server: the workers stop.
  void OnApplicationQuit() override;
  // Joins the workers, default time-outs, no instance (tests).
  static void ResetStatics();
};

}  // namespace resources
