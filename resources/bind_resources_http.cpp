// Script surface of the HTTP classes: converts arguments and forwards.

#include "resources/bind_resources_http.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/WebRequest.h"
#include "platform/lua/Lua.h"
#include "resources/Z5HttpClient.h"
#include "resources/Z5HttpLuaTool.h"

namespace resources {

namespace {

std::optional<std::string> OptionalText(const lua::Value& v) {
  if (v.IsNil()) return std::nullopt;
  return v.AsString();
}

// DoRequest takes 2, 3 or 5 arguments; any other count is an error.
void DoRequestArgs(const lua::Args& args) {
  const size_t n = args.size();
  if (n != 2 && n != 3 && n != 5)
    lua::RaiseError("Z5HttpLuaTool.DoRequest: expected 2, 3 or 5 arguments, got " + std::to_string(n));
  const std::string& url = args[0].AsString();
  lua::Function onComplete = args[1].AsFunction();
  if (n == 2) {
    Z5HttpLuaTool::DoRequest(url, onComplete);
    return;
  }
  lua::Function onFail = args[2].AsFunction();
  if (n == 3) {
    Z5HttpLuaTool::DoRequest(url, onComplete, onFail);
    return;
  }
  Z5HttpLuaTool::DoRequest(url, onComplete, onFail, OptionalText(args[3]), OptionalText(args[4]));
}

}  // namespace

void BindHttp(lua::Registrar& r) {
  using engine::WWWForm;
  r.Class<WWWForm>("WWWForm")
      .Constructor<>()
      .Method("AddField", [](WWWForm& f, std::string name, std::string value) { f.AddField(name, value); })
      .Method("AddBinaryData", [](WWWForm& f, std::string name, std::string data) { f.AddBinaryData(name, data); })
      .Method("AddBinaryData", [](WWWForm& f, std::string name, std::string data,
                                  std::string fileName) { f.AddBinaryData(name, data, fileName); })
      .Method("AddBinaryData",
              [](WWWForm& f, std::string name, std::string data, std::string fileName, std::string mimeType) {
                f.AddBinaryData(name, data, fileName, mimeType);
              });

  r.Class<Z5HttpLuaTool>("Z5HttpLuaTool")
      .Constructor<>()
      .StaticMethod("DoRequest", [](lua::Args args) { DoRequestArgs(args); })
      .StaticMethod("Download",
                    [](std::string url, std::string path, lua::Function onComplete, lua::Function onProgress,
                       lua::Function onFail) -> std::int64_t {
                      return Z5HttpLuaTool::Download(url, path, onComplete, onProgress, onFail);
                    })
      .StaticMethod("GetDownloadFileSize",
                    [](std::string url) -> std::int64_t { return Z5HttpLuaTool::GetDownloadFileSize(url); })
      .StaticMethod("XFEncode", [](std::string text) { return Z5HttpLuaTool::XFEncode(text); });

  using C = Z5HttpClient;
  r.Class<C>("Z5HttpClient")
      .Base<engine::MonoBehaviour>()
      .StaticMethod("GetInstance", [] { return C::GetInstance(); })
      .StaticMethod("HttpGet", [](std::string url, lua::Function onFinish,
                                  lua::Function onError) { C::HttpGet(url, onFinish, onError); })
      .StaticMethod("HttpPost",
                    [](std::string url, std::string body, lua::Function onFinish, lua::Function onError) {
                      C::HttpPost(url, std::move(body), onFinish, onError);
                    })
      .StaticMethod("Post",
                    [](std::string url, WWWForm& form, lua::Function onSuccess, lua::Function onFailed) {
                      C::Post(url, form, onSuccess, onFailed);
                    })
      .StaticMethod("HttpGetEx",
                    [](std::string url, lua::Function onUpdate, lua::Function onFinish, lua::Function onError) {
                      C::HttpGetEx(url, onUpdate, onFinish, onError);
                    })
      .StaticMethod("HttpPostEx",
                    [](std::string url, std::string body, lua::Function onUpdate, lua::Function onFinish,
                       lua::Function onError) { C::HttpPostEx(url, std::move(body), onUpdate, onFinish, onError); })
      .StaticMethod("GetDownloadFileSize", [](std::string url) -> std::int64_t { return C::GetDownloadFileSize(url); })
      .StaticMethod("Download", [](std::string url, std::string path, lua::Function onFinish, lua::Function onUpdate,
                                   lua::Function onError) { C::Download(url, path, onFinish, onUpdate, onError); });
}

}  // namespace resources
