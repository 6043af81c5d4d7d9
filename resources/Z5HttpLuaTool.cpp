#include "resources/Z5HttpLuaTool.h"

#include <utility>

#include "host/Z5GameMain.h"
#include "resources/Z5Http.h"

namespace resources {

Z5Http& Z5HttpLuaTool::Owned() {
  Z5Http& http = Z5Http::GetInstance();
  if (!http.GetAttachedComponent()) http.AttachComponent(host::Z5GameMain::GetInstance());
  return http;
}

void Z5HttpLuaTool::DoRequest(const std::string& url, lua::Function onComplete) {
  Owned().DoRequest(url, std::move(onComplete), lua::Function(), std::nullopt, std::nullopt);
}

void Z5HttpLuaTool::DoRequest(const std::string& url, lua::Function onComplete, lua::Function onFail) {
  Owned().DoRequest(url, std::move(onComplete), std::move(onFail), std::nullopt, std::nullopt);
}

void Z5HttpLuaTool::DoRequest(const std::string& url, lua::Function onComplete, lua::Function onFail,
                              std::optional<std::string> body, std::optional<std::string> contentType) {
  Owned().DoRequest(url, std::move(onComplete), std::move(onFail), std::move(body), std::move(contentType));
}

std::int64_t Z5HttpLuaTool::Download(const std::string& url, const std::string& path, lua::Function onComplete,
                                     lua::Function onProgress, lua::Function onFail) {
  return Owned().Download(url, path, std::move(onComplete), std::move(onProgress), std::move(onFail));
}

std::int64_t Z5HttpLuaTool::GetDownloadFileSize(const std::string& url) {
  return Owned().GetDownloadFileSize(url);
}

}  // namespace resources
