#include "host/Z5PhotoManger.h"

#include "platform/core/Files.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/gallery/Gallery.h"
#include "platform/java/Java.h"
#include "platform/lua/Lua.h"

namespace host {

namespace {

constexpr const char* kMediaScanner = "android.media.MediaScannerConnection";

engine::Ref<Z5PhotoManger>& instance() {
  static engine::Ref<Z5PhotoManger> r;
  return r;
}
lua::Function& handle() {
  static lua::Function f;
  return f;
}

void Report(const char* result) {
  lua::Function f = handle();
  if (f) f.Call(result);
}

}  // namespace

Z5PhotoManger* Z5PhotoManger::Instance() { return instance().get(); }

void Z5PhotoManger::SetSaveResultHandle(lua::Function fn) { handle() = std::move(fn); }
const lua::Function& Z5PhotoManger::saveResultHandle() { return handle(); }

void Z5PhotoManger::SaveToAlbum(const lua::Path& path) {
  std::string bytes;
  if (!path.NamesFile() || core::files::ReadFile(path.text, gallery::kMaxFileBytes, bytes)) {
    Report("failed");
    return;
  }
  gallery::Permission answer = gallery::SaveImageToGallery(
      bytes, engine::Application::productName(), kFilePattern,
      [](std::optional<std::string> error) { Report(!error || error->empty() ? "sucess" : "failed"); });
  if (answer != gallery::Permission::Granted) Report("failed");
}

void Z5PhotoManger::ScanFile(const std::vector<std::string>& paths) {
  java::Object activity = java::Activity();
  java::Object connection = java::Object::New(kMediaScanner, activity, java::Object());
  connection.CallStatic("scanFile", activity, java::StringArray(paths), java::Value(), java::Value());
  connection.Dispose();
  activity.Dispose();
}

void Z5PhotoManger::Awake() {
  Z5PhotoManger* live = instance().get();
  if (live && live != this) {
    engine::Object::DestroyImmediate(this);
    return;
  }
  instance() = engine::Ref<Z5PhotoManger>(this);
}

void Z5PhotoManger::OnDestroy() {
  if (instance().get() == this) instance() = engine::Ref<Z5PhotoManger>();
}

void Z5PhotoManger::ResetStatics() {
  instance() = engine::Ref<Z5PhotoManger>();
  handle() = lua::Function();
}

}  // namespace host
