#include "host/UMPush.h"

#include <utility>

#include "platform/engine/Log.h"
#include "platform/engine/Messages.h"

namespace host {

namespace {

struct Handles {
  java::Class UMPushSDK;
  java::Object activity;
};

Handles& handles() {
  static Handles h;
  return h;
}

// The class handle and the activity, opened together on first use.
Handles& Open() {
  Handles& h = handles();
  if (!h.UMPushSDK || !h.activity) {
    java::Class sdk = java::Class::Find(UMPush::kJavaClass);
    java::Object activity = java::Activity();
    h.UMPushSDK = std::move(sdk);
    h.activity = std::move(activity);
  }
  return h;
}

template <class F>
void Guarded(F&& call) {
  try {
    call();
  } catch (const java::Exception& e) {
    engine::Debug::LogError(e.what());
  }
}

// Runs the callback on the main thread with the answer's values.
template <class D, class... A>
void Post(const D& callback, A... values) {
  engine::MainThread::Post([callback, values...] { callback(values...); });
}

void Alias(const char* method, const std::string& alias, const std::string& type, UMPush::AliasDelegate callback) {
  Guarded([&] {
    Handles& h = Open();
    java::Class sdk = h.UMPushSDK;
    java::Proxy runnable("java.lang.Runnable",
                         [sdk, method, alias, type, callback = std::move(callback)](const std::string& name,
                                                                                    const java::Args&) -> java::Value {
                           if (name == "run")
                             sdk.CallStatic(method, alias, type, java::Object(UMPush::AndroidAliasListener(callback)));
                           return {};
                         });
    h.activity.Call("runOnUiThread", java::Object(runnable));
  });
}

}  // namespace

UMPush::AndroidTokenListener::AndroidTokenListener(TokenDelegate callback)
    : java::Proxy("com.quillfengame.umengpush.TokenListener",
                  [callback = std::move(callback)](const std::string& method, const java::Args& args) -> java::Value {
                    if (method == "OnDeviceToken" && callback) {
                      if (args.size() != 2) throw java::Exception("java.lang.IllegalArgumentException", method);
                      Post(callback, args[0].AsInt(), args[1].AsString());
                    }
                    return {};
                  }) {}

UMPush::AndroidRemainListener::AndroidRemainListener(RemainDelegate callback)
    : java::Proxy("com.quillfengame.umengpush.RemainListener",
                  [callback = std::move(callback)](const std::string& method, const java::Args& args) -> java::Value {
                    if (method == "OnRemain" && callback) {
                      if (args.size() != 2) throw java::Exception("java.lang.IllegalArgumentException", method);
                      Post(callback, args[0].AsInt(), args[1].AsInt());
                    }
                    return {};
                  }) {}

UMPush::AndroidTagsListener::AndroidTagsListener(TagsDelegate callback)
    : java::Proxy("com.quillfengame.umengpush.TagsListener",
                  [callback = std::move(callback)](const std::string& method, const java::Args& args) -> java::Value {
                    if (method == "OnTag" && callback) {
                      if (args.size() != 1) throw java::Exception("java.lang.IllegalArgumentException", method);
                      Post(callback, SplitTags(args[0].AsString()));
                    }
                    return {};
                  }) {}

UMPush::AndroidAliasListener::AndroidAliasListener(AliasDelegate callback)
    : java::Proxy("com.quillfengame.umengpush.AliasListener",
                  [callback = std::move(callback)](const std::string& method, const java::Args& args) -> java::Value {
                    if (method == "OnAlias" && callback) {
                      if (args.size() != 1) throw java::Exception("java.lang.IllegalArgumentException", method);
                      Post(callback, args[0].AsInt());
                    }
                    return {};
                  }) {}

std::vector<std::string> UMPush::SplitTags(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    size_t comma = text.find(',', start);
    if (comma == std::string::npos) {
      out.push_back(text.substr(start));
      return out;
    }
    out.push_back(text.substr(start, comma - start));
    start = comma + 1;
  }
}

void UMPush::AddTag(const std::string& tag, RemainDelegate callback) {
  Guarded(
      [&] { Open().UMPushSDK.CallStatic("AddTag", tag, java::Object(AndroidRemainListener(std::move(callback)))); });
}

void UMPush::DeleteTag(const std::string& tag, RemainDelegate callback) {
  Guarded(
      [&] { Open().UMPushSDK.CallStatic("DeleteTag", tag, java::Object(AndroidRemainListener(std::move(callback)))); });
}

void UMPush::GetTags(TagsDelegate callback) {
  Guarded([&] { Open().UMPushSDK.CallStatic("ListTag", java::Object(AndroidTagsListener(std::move(callback)))); });
}

void UMPush::GetDeviceToken(TokenDelegate callback) {
  Guarded(
      [&] { Open().UMPushSDK.CallStatic("GetDeviceToken", java::Object(AndroidTokenListener(std::move(callback)))); });
}

void UMPush::AddAlias(const std::string& alias, const std::string& type, AliasDelegate callback) {
  Alias("AddAlias", alias, type, std::move(callback));
}

void UMPush::SetAlias(const std::string& alias, const std::string& type, AliasDelegate callback) {
  Alias("SetAlias", alias, type, std::move(callback));
}

void UMPush::DeleteAlias(const std::string& alias, const std::string& type, AliasDelegate callback) {
  Alias("DeleteAlias", alias, type, std::move(callback));
}

void UMPush::ResetStatics() { handles() = Handles{}; }

}  // namespace host
