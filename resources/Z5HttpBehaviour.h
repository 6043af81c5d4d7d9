#pragma once
// The request, download and size operations of the scripts' everyday HTTP service.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/lua/Handles.h"

namespace resources {

class Z5HttpBehaviour {
 public:
  virtual ~Z5HttpBehaviour() = default;

  // A GET (no body or an empty one) or a POST of the body; `onFail` gets the error
  // text, then `onComplete` the response body (bytes).
  virtual void DoRequest(const std::string& url, lua::Function onComplete, lua::Function onFail,
                         std::optional<std::string> body, std::optional<std::string> contentType) = 0;
  // Starts a download into `path` with progress reports; returns the size query's answer.
  virtual std::int64_t Download(const std::string& url, const std::string& path, lua::Function onComplete,
                                lua::Function onProgress, lua::Function onFail) = 0;
  // The declared length of the URL's body, -1 on any failure or when none is declared.
  virtual std::int64_t GetDownloadFileSize(const std::string& url) = 0;
};

namespace Z5HttpUtils {
using resources::Z5HttpBehaviour;
}

}  // namespace resources
