#include "platform/java/StandInKilnPlugin.h"

#include <atomic>
#include <cstddef>
#include <map>
#include <mutex>
#include <utility>

#include "platform/engine/Messages.h"
#include "platform/java/Host.h"
#include "platform/java/Proxy.h"
#include "platform/java/StandInDevice.h"
#include "platform/java/StandInKilnPluginAccount.h"
#include "platform/java/StandInKilnPluginSocial.h"
#include "platform/java/StandInKilnPluginStore.h"
#include "platform/java/StandInKilnPluginVoice.h"

namespace java {

namespace StandInKilnPlugin {

namespace {

using K = Kind;

struct State {
  std::mutex mutex;
  Scenario scenario = DefaultScenario();
  std::vector<PluginCall> extra;
  std::map<std::string, Object> instances;  // objects of static Instance()
  int plugins = 0;
  Object activity;
  Object listener;
  std::vector<std::string> sent;
  int sdkLanguage = 0;
};

State& state() {
  static State s;
  return s;
}

std::atomic<bool> g_installed{false};

void Send(const std::string& message) {
  {
    std::lock_guard lock(state().mutex);
    state().sent.push_back(message);
  }
  SendToHost(kReceiverObject, kReceiverMethod, message);
}

// Sends once `frames` more frames have begun.
void SendAfter(int frames, std::string message) {
  if (frames <= 0) {
    Send(message);
    return;
  }
  engine::MainThread::Post(
      [frames, message = std::move(message)]() mutable { SendAfter(frames - 1, std::move(message)); });
}

// Runs the scenario's rules for a call that was accepted.
void Fire(const std::string& className, const std::string& method, const Args& args) {
  std::vector<Reply> replies;
  {
    std::lock_guard lock(state().mutex);
    for (const Rule& r : state().scenario)
      if (r.className == className && r.method == method)
        replies.insert(replies.end(), r.replies.begin(), r.replies.end());
  }
  for (const Reply& r : replies) SendAfter(r.frames, Expand(r.message, args));
}

Handle HandleOf(const std::string& className) {
  for (const PluginClass& c : Classes())
    if (className == c.name) return c.handle;
  return Handle::Static;
}

Object InstanceOf(const std::string& className) {
  std::lock_guard lock(state().mutex);
  Object& o = state().instances[className];
  if (!o) o = Object::Make(className);
  return o;
}

void DefineCall(const PluginCall& call) {
  ClassDef c = Registry::Define(call.className);
  auto answer = [call](const Args& args) -> Value {
    Value r = call.body ? call.body(args) : call.result;
    Fire(call.className, call.method, args);
    return r;
  };
  if (HandleOf(call.className) == Handle::Static) {
    c.Static(call.method, call.signature, answer);
  } else {
    c.Method(call.method, call.signature, [answer](const Object&, const Args& args) { return answer(args); });
  }
}

void Define() {
  {
    std::lock_guard lock(state().mutex);
    state().instances.clear();
  }
  for (const PluginClass& pc : Classes()) {
    ClassDef c = Registry::Define(pc.name);
    const std::string name = pc.name;
    switch (pc.handle) {
      case Handle::NewWithListener:
        c.Constructor({K::Object, K::Object}, [](const Object&, const Args& args) {
          std::lock_guard lock(state().mutex);
          ++state().plugins;
          state().activity = args[0].AsObject();
          state().listener = args[1].AsObject();
        });
        break;
      case Handle::Instance:
        c.Static("Instance", {}, [name](const Args&) { return Value(InstanceOf(name)); });
        break;
      case Handle::New:
        c.Constructor({}, [](const Object&, const Args&) {});
        break;
      case Handle::Static:
        break;
    }
  }
  DefineAccount();
  for (const PluginCall& call : Calls()) DefineCall(call);
  for (const PluginCall& call : StoreCalls()) DefineCall(call);
  DefineSocial();
  for (const PluginCall& call : SocialCalls()) DefineCall(call);
  DefineVoice();
  for (const PluginCall& call : VoiceCalls()) DefineCall(call);
  std::vector<PluginCall> extra;
  {
    std::lock_guard lock(state().mutex);
    extra = state().extra;
  }
  for (const PluginCall& call : extra) DefineCall(call);
}

std::string ArgText(const Value& v) {
  if (v.kind() == Kind::Strings) {
    std::string out;
    for (const auto& s : v.AsStrings()) out += (out.empty() ? "" : "###") + s;
    return out;
  }
  if (v.kind() == Kind::String) return v.AsString();
  if (v.kind() == Kind::Bool) return v.AsBool() ? "true" : "false";
  if (v.kind() == Kind::Int) return std::to_string(v.AsInt());
  if (v.kind() == Kind::Long) return std::to_string(v.AsLong());
  return v.ToString();
}

}  // namespace

const std::vector<PluginClass>& Classes() {
  static const std::vector<PluginClass> classes = {
      {kKilnPlugin, Handle::NewWithListener},
      {kPermissionManager, Handle::Instance},
      {kWaitProgress, Handle::Instance},
      {kQvTools, Handle::Static},
      {kLoginMgr, Handle::Instance},
      {kQuvanePlatform, Handle::Static},
      {kTolvaPlatform, Handle::Static},
      {kGooglePlatform, Handle::Static},
      {kOneStorePlatform, Handle::Instance},
      {kFacebookPlatform, Handle::Static},
      {kTwitterPlatform, Handle::Static},
      {kInstagramPlatform, Handle::Static},
      {kMobileMailPlatform, Handle::Static},
      {kTelephoneVerifyPlatform, Handle::New},
      {kRealTimeVoicePlatform, Handle::Static},
  };
  return classes;
}

const std::vector<PluginCall>& Calls() {
  static const std::vector<PluginCall> calls = [] {
    std::vector<PluginCall> all = {
      // Permissions (instance methods of the Instance() object).
      {kPermissionManager, "RequestPermission", {K::String}, {}, {}},
      {kPermissionManager, "RequestPermissions", {K::Strings}, {}, {}},
      {kPermissionManager, "CheckPermission", {K::String}, {},
       [](const Args& a) { return Value(StandInDevice::PermissionState(a[0].AsString()) == 0); }},
      {kPermissionManager, "OpenPermissionSetting", {}, {}, {}},
      // The wait panel.
      {kWaitProgress, "SetProgressMessage", {K::String}, {}, {}},
      {kWaitProgress, "ShowProgress", {}, {}, {}},
      {kWaitProgress, "DismissProgress", {}, {}, {}},
      // Tools (static).
      {kQvTools, "SafeToast", {K::String}, {}, {}},
      {kQvTools, "SetSDKLanguage", {K::Int}, {},
       [](const Args& a) {
         std::lock_guard lock(state().mutex);
         state().sdkLanguage = a[0].AsInt();
         return Value();
       }},
      {kQvTools, "GetSDKLanguage", {}, {},
       [](const Args&) {
         std::lock_guard lock(state().mutex);
         return Value(state().sdkLanguage);
       }},
      {kQvTools, "CheckNetworkConnection", {}, Value(true), {}},
      {kQvTools, "GetNetworkType", {}, Value("WIFI"), {}},
      {kQvTools, "CopyToClipboard", {K::String, K::String, K::String}, {}, {}},
      {kQvTools, "GetDeviceLanguage", {}, Value("en"), {}},
      {kQvTools, "GetDeviceLanguageAfterMapping", {}, Value(0), {}},
      {kQvTools, "GetFacebookAndroidKeyHashes", {}, Value("ZmFrZS1rZXktaGFzaA=="), {}},
      {kQvTools, "RestartKiln", {}, {}, {}},
    };
    for (PluginCall& c : AccountCalls()) all.push_back(std::move(c));
    return all;
  }();
  return calls;
}

void Accept(PluginCall call) {
  {
    std::lock_guard lock(state().mutex);
    auto& extra = state().extra;
    std::erase_if(extra, [&](const PluginCall& c) {
      return c.className == call.className && c.method == call.method && c.signature == call.signature;
    });
    extra.push_back(call);
  }
  DefineCall(call);
}

void ResetExtraCalls() {
  std::lock_guard lock(state().mutex);
  state().extra.clear();
}

Scenario DefaultScenario() {
  Scenario scenario = {
      {kPermissionManager, "RequestPermission", {{2, "0@@@1@@@{0}"}}},
      {kPermissionManager, "RequestPermissions", {{2, "0@@@1@@@{0}"}}},
  };
  for (Rule& r : AccountScenario()) scenario.push_back(std::move(r));
  for (Rule& r : StoreScenario()) scenario.push_back(std::move(r));
  for (Rule& r : SocialScenario()) scenario.push_back(std::move(r));
  return scenario;
}

Scenario CurrentScenario() {
  std::lock_guard lock(state().mutex);
  return state().scenario;
}

void SetScenario(Scenario scenario) {
  std::lock_guard lock(state().mutex);
  state().scenario = std::move(scenario);
}

void ResetScenario() { SetScenario(DefaultScenario()); }

void Install() {
  if (g_installed.exchange(true)) return;
  Registry::AddDefiner(&Define);
}

int PluginCount() {
  std::lock_guard lock(state().mutex);
  return state().plugins;
}

Object LastActivity() {
  std::lock_guard lock(state().mutex);
  return state().activity;
}

Object LastListener() {
  std::lock_guard lock(state().mutex);
  return state().listener;
}

bool PressButton() {
  Object listener = LastListener();
  if (!listener || !listener.IsProxy()) return false;
  Proxy::InvokeOn(listener, "onButtonClicked");
  return true;
}

std::vector<std::string> SentMessages() {
  std::lock_guard lock(state().mutex);
  return state().sent;
}

void ResetRecords() {
  std::lock_guard lock(state().mutex);
  state().plugins = 0;
  state().activity = nullptr;
  state().listener = nullptr;
  state().sent.clear();
  state().sdkLanguage = 0;
}

std::string Expand(const std::string& text, const Args& args) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == '{') {
      std::size_t close = text.find('}', i + 1);
      if (close != std::string::npos && close > i + 1 && close - i <= 4) {
        bool digits = true;
        std::size_t n = 0;
        for (std::size_t j = i + 1; j < close; ++j) {
          if (text[j] < '0' || text[j] > '9') digits = false;
          else n = n * 10 + static_cast<std::size_t>(text[j] - '0');
        }
        if (digits) {
          if (n < args.size()) out += ArgText(args[n]);
          i = close + 1;
          continue;
        }
      }
    }
    out += text[i++];
  }
  return out;
}

void SendLater(int frames, std::string message) { SendAfter(frames, std::move(message)); }

}  // namespace StandInKilnPlugin

}  // namespace java
