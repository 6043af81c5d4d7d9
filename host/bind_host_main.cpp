// Script surfaces of the host component, the loading panel, the log overlay and the
// Java bridge. One wrapper per class; each converts arguments and forwards.

#include <optional>
#include <string>
#include <vector>

#include "host/Host.h"
#include "host/OutLog.h"
#include "host/Z5AndroidInterface.h"
#include "host/Z5AndroidReceiver.h"
#include "host/Z5AndroidSender.h"
#include "host/Z5GameMain.h"
#include "host/Z5UILuaScriptLoadingProgress.h"
#include "platform/core/Numbers.h"
#include "platform/lua/Lua.h"

namespace host {

namespace {

// A value's text as the overlay shows it.
std::string TextOf(const lua::Value& v) {
  using T = lua::Value::Type;
  switch (v.type()) {
    case T::Nil:
      return "";
    case T::Boolean:
      return core::FormatBool(v.AsBool());
    case T::Integer:
      return core::FormatInt(v.AsInteger());
    case T::Number:
      return core::FormatDouble(v.AsNumber());
    case T::String:
      return v.AsString();
    default:
      return v.TypeName();
  }
}

std::vector<java::Value> JavaValues(const std::vector<lua::Value>& values) {
  std::vector<java::Value> out;
  out.reserve(values.size());
  for (const auto& v : values) out.push_back(Z5AndroidInterface::ToJava(v));
  return out;
}

void BindGameMain(lua::Registrar& r) {
  using H = Z5GameMain;
  r.Class<H>("Z5GameMain")
      .Base<engine::MonoBehaviour>()
      .StaticMethod("GetInstance", [] { return H::GetInstance(); })
      .Method("HideSplash", [](H& h) { h.HideSplash(lua::Function()); })
      .Method("HideSplash", [](H& h, lua::Function f) { h.HideSplash(f); })
      .Method("Delay", [](H& h, float seconds, lua::Function f) { h.Delay(seconds, std::move(f)); })
      .Method("DelayX",
              [](H& h, float seconds, std::function<void()> cb) { h.DelayX(seconds, std::move(cb)); })
      .Method("PlayMovie",
              [](H& h, engine::GameObject* canvas, std::string path, bool loop, bool canSkip, lua::Function onEnd,
                 int aspect) { h.PlayMovie(canvas, path, loop, canSkip, std::move(onEnd), aspect); })
      .Method("PlayMovieRenderTexture",
              [](H& h, engine::GameObject* target, std::string path, bool loop, lua::Function onEnd, int aspect) {
                h.PlayMovieRenderTexture(target, path, loop, std::move(onEnd), aspect);
              })
      .StaticMethod("RegisterPauseAndResumeFunc",
                    [](H* h, lua::Function pause, lua::Function resume) {
                      H::RegisterPauseAndResumeFunc(h, std::move(pause), std::move(resume));
                    })
      .StaticMethod("GC_Collect", [] { H::GC_Collect(); })
      .StaticMethod("GetIsObb", [] { return H::GetIsObb(); })
      .StaticMethod("PauseEditor", [] { H::PauseEditor(); })
      .StaticMethod("ResumeEditor", [] { H::ResumeEditor(); })
      .StaticProperty("MovieAndSplashStage", [] { return H::MovieAndSplashStage(); },
                      [](int stage) { H::SetMovieAndSplashStage(stage); });
}

void BindLoadingPanel(lua::Registrar& r) {
  using P = Z5UILuaScriptLoadingProgress;
  r.Class<P>("Z5UILuaScriptLoadingProgress")
      .Base<engine::MonoBehaviour>()
      .StaticMethod("GetInstance", [] { return P::GetInstance(); })
      .StaticMethod("DestroyInstance", [] { P::DestroyInstance(); })
      .Method("SetText", [](P& p, std::string text) { p.SetText(text); })
      .Method("SetProgress", [](P& p, float value) { p.SetProgress(value); });
}

void BindOutLog(lua::Registrar& r) {
  r.Class<OutLog>("OutLog")
      .Base<engine::MonoBehaviour>()
      .StaticMethod("Log", [](lua::Args values) {
        std::vector<std::string> texts;
        texts.reserve(values.size());
        for (const auto& v : values) texts.push_back(TextOf(v));
        OutLog::Log(texts);
      });
}

void BindJavaBridge(lua::Registrar& r) {
  r.Class<Z5AndroidSender>("Z5AndroidSender")
      .StaticMethod("GetInstance", [] { return &Z5AndroidSender::GetInstance(); })
      .StaticMethod("DisposeStatic", [] { Z5AndroidSender::DisposeStatic(); })
      .Method("CallJavaFunction",
              [](Z5AndroidSender& s, std::string name) { s.CallJavaFunction(name, std::nullopt); })
      .Method("CallJavaFunction",
              [](Z5AndroidSender& s, std::string name, std::optional<std::vector<lua::Value>> values) {
                if (!values) {
                  s.CallJavaFunction(name, std::nullopt);
                  return;
                }
                if (values->size() > Z5AndroidSender::kMaxParams) {
                  s.CallJavaFunction(name, std::vector<java::Value>(values->size()));  // raises
                  return;
                }
                s.CallJavaFunction(name, JavaValues(*values));
              })
      .Method("Dispose", [](Z5AndroidSender& s) { s.Dispose(); });

  using R = Z5AndroidReceiver;
  r.Class<R>("Z5AndroidReceiver")
      .Base<engine::MonoBehaviour>()
      .StaticMethod("GetInstance", [] { return R::GetInstance(); })
      .StaticMethod("AddAndroidCallback",
                    [](std::string name, std::function<void()> cb) { R::AddAndroidCallback(name, std::move(cb)); })
      .StaticMethod("RemoveAndroidCallback", [](std::string name) { R::RemoveAndroidCallback(name); })
      .Method("CalledFromAndroid", [](R& rc, std::string message) { rc.CalledFromAndroid(message); })
      .Method("CalledFromAndroidTwo", [](R& rc, std::string name) { rc.CalledFromAndroidTwo(name); })
      .Property("onAndroidCall", [](const R& rc) { return rc.onAndroidCall(); },
                [](R& rc, std::shared_ptr<Z5CommonEvent> t) { rc.set_onAndroidCall(std::move(t)); });

  using I = Z5AndroidInterface;
  r.Class<I>("Z5AndroidInterface")
      .Constructor<>()
      .StaticMethod("CallJavaFunction",
                    [](std::string name, lua::Args values) {
                      if (values.size() > Z5AndroidSender::kMaxParams) {
                        I::CallJavaFunction(name, std::vector<java::Value>(values.size()));  // raises
                        return;
                      }
                      I::CallJavaFunction(name, JavaValues(values));
                    })
      .StaticMethod("RegisterJavaCallback", [](lua::Function f) { I::RegisterJavaCallback(std::move(f)); })
      .StaticMethod("RegisterJavaCallback", [](lua::Function f, std::optional<std::string> key) {
        I::RegisterJavaCallback(std::move(f), key);
      })
      .StaticMethod("RemoveJavaCallback", [](lua::Function f) { I::RemoveJavaCallback(f); })
      .StaticMethod("GetJavaListener", [] { return I::GetJavaListener(); })
      .StaticMethod("DisposeAll", [] { I::DisposeAll(); })
      .StaticMethod("DebugLog", [](std::string text) { I::DebugLog(text); });
}

}  // namespace

void BindHostMain(lua::Registrar& r) {
  BindGameMain(r);
  BindLoadingPanel(r);
  BindOutLog(r);
  BindJavaBridge(r);
}

}  // namespace host
