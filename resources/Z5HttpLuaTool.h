#pragma once
// The scripts' static HTTP facade: one request with a completion and an optional
// failure function, a download with progress reports, a blocking size query, and text
// to bytes. Each operation first makes sure the runner has an owner: when it has none
// (or its owner is destroyed), the current host component becomes the owner.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/lua/Handles.h"

namespace resources {

class Z5Http;

class Z5HttpLuaTool {
 public:
  static void DoRequest(const std::string& url, lua::Function onComplete);
  static void DoRequest(const std::string& url, lua::Function onComplete, lua::Function onFail);
  static void DoRequest(const std::string& url, lua::Function onComplete, lua::Function onFail,
                        std::optional<std::string> body, std::optional<std::string> contentType);
  static std::int64_t Download(const std::string& url, const std::string& path, lua::Function onComplete,
                               lua::Function onProgress, lua::Function onFail);
  static std::int64_t GetDownloadFileSize(const std::string& url);
  // The text encoded as UTF-8 bytes (scripts' texts already are).
  static std::string XFEncode(const std::string& text) { return text; }

 private:
  static Z5Http& Owned();
};

}  // namespace resources
