#pragma once
// Push-notification tags and aliases through the developer's Java push wrapper
// "com.quillfengame.umengpush.UMPushSDK". Each call passes the wrapper a new listener
// proxy holding the native callback given (or none); the Java side answers through the
// proxy later, from its own thread. A proxy never runs its callback there: it posts
// the call to the engine's main thread, where it runs at the start of the next frame.
// Alias calls are handed to the activity's "runOnUiThread" and run on the Android
// interface thread.
//
// The Java class handle and the current activity are opened by the first call (again
// by a later call when that failed). Java failures of a call are logged as errors.

#include <functional>
#include <string>
#include <vector>

#include "platform/java/Java.h"

namespace host {

class UMPush {
 public:
  static constexpr int SUCCESS = 200;
  static constexpr int ERROR = 0;

  using TokenDelegate = std::function<void(int status, const std::string& token)>;
  using RemainDelegate = std::function<void(int status, int remain)>;
  using TagsDelegate = std::function<void(const std::vector<std::string>& tags)>;
  using AliasDelegate = std::function<void(int status)>;
  using TagDelegate = std::function<void(const std::string& tag)>;  // not used

  static void AddTag(const std::string& tag, RemainDelegate callback = {});
  static void DeleteTag(const std::string& tag, RemainDelegate callback = {});
  static void GetTags(TagsDelegate callback = {});
  static void GetDeviceToken(TokenDelegate callback);
  static void AddAlias(const std::string& alias, const std::string& type, AliasDelegate callback);
  static void SetAlias(const std::string& alias, const std::string& type, AliasDelegate callback);
  static void DeleteAlias(const std::string& alias, const std::string& type, AliasDelegate callback);

  // "a,b,,c" gives a, b, "" and c: every "," splits, empty pieces are kept.
  static std::vector<std::string> SplitTags(const std::string& text);

  // The listener proxies, one Java interface each. A proxy without a callback ignores
  // the answer; other methods of the interface answer null.
  class AndroidTokenListener : public java::Proxy {
   public:
    explicit AndroidTokenListener(TokenDelegate callback);
  };
  class AndroidRemainListener : public java::Proxy {
   public:
    explicit AndroidRemainListener(RemainDelegate callback);
  };
  class AndroidTagsListener : public java::Proxy {
   public:
    explicit AndroidTagsListener(TagsDelegate callback);
  };
  class AndroidAliasListener : public java::Proxy {
   public:
    explicit AndroidAliasListener(AliasDelegate callback);
  };

  static constexpr const char* kJavaClass = "com.quillfengame.umengpush.UMPushSDK";

  // Forgets the Java handles (tests).
  static void ResetStatics();
};

}  // namespace host
