#pragma once
// The request runner behind Z5HttpLuaTool: each request or download is a routine on
// the owner component (the current host, taken by the tool), so destroying the owner
// (a soft restart) ends them without any call. Every function is called at most once
// and released right after its call. Main thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/lua/Handles.h"
#include "resources/Z5HttpBehaviour.h"

namespace resources {

// A native callback of DoCSRequest: the response body, or the error text.
using CSOnComplete = std::function<void(std::string_view)>;

class Z5Http final : public Z5HttpBehaviour {
 public:
  // What the failure function gets when no owner is attached.
  static constexpr const char* kNoOwnerWarning = "Z5Http: no owner component is attached, the request is not sent";
  static constexpr int kDefaultSizeQueryTimeoutMs = 10000;

  static Z5Http& GetInstance();

  // Refuses (std::invalid_argument) a content type holding CR or LF. Without an owner,
  // `onFail` gets kNoOwnerWarning (not released) and nothing else happens.
  void DoRequest(const std::string& url, lua::Function onComplete, lua::Function onFail,
                 std::optional<std::string> body, std::optional<std::string> contentType) override;
  void DoRequest(const std::string& url, lua::Function onComplete, lua::Function onFail);
  // Does nothing at all without an owner.
  void DoRequest(const std::string& url, lua::Function onComplete);
  // The same request with native callbacks and no content type.
  void DoCSRequest(const std::string& url, CSOnComplete onComplete, CSOnComplete onFail,
                   std::optional<std::string> body);

  // Without an owner: -1 and no call. Else starts the download routine and returns the
  // size query's answer. A failed download calls the script as a finished one does
  // and writes its error body only when no file is at `path` yet. A path that names
  // no file (a NUL byte) requests nothing: the failure function gets "Null character in
  // path." and the result is -1.
  std::int64_t Download(const std::string& url, const std::string& path, lua::Function onComplete,
                        lua::Function onProgress, lua::Function onFail) override;
  // A blocking GET with a bounded time-out: the declared length, -1 on a failure, an
  // error status, no declared length or the time-out. Throws std::invalid_argument
  // for a text that is not a valid URL.
  std::int64_t GetDownloadFileSize(const std::string& url) override;

  void AttachComponent(engine::MonoBehaviour* owner) { m_attached = engine::Ref<engine::MonoBehaviour>(owner); }
  // The owner, or null when absent or destroyed.
  engine::MonoBehaviour* GetAttachedComponent() const { return m_attached.get(); }

  static void SetSizeQueryTimeout(int milliseconds);
  static int SizeQueryTimeout();
  // No owner, the default time-out (tests).
  static void ResetStatics();

 private:
  Z5Http() = default;
  engine::Ref<engine::MonoBehaviour> m_attached;
};

namespace Z5HttpUtils {
using resources::CSOnComplete;
using resources::Z5Http;
}  // namespace Z5HttpUtils

}  // namespace resources
