#pragma once
// The receiver of the SDK's result messages, on the object "TolvaObject". It starts
// the SDK's Java plugin when it is created, and dispatches every message
//   agent "@@@" code ["@@@" arg1 "###" arg2 ...]
// by agent (AgentRegistry) to a platform class, whose table picks the handler by code.
// A message that does not parse, names an unknown agent or code, or carries
// arguments a handler cannot read ends without effect; nothing escapes MsgReceiver.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/java/Value.h"
#include "sdk/MessageArgs.h"

namespace sdk {

class Tolva : public engine::MonoBehaviour {
  Z5_COMPONENT(Tolva, engine::MonoBehaviour)
 public:
  static constexpr const char* PERMISSIONMANARGER_AGENT = "0";
  static constexpr const char* PLATFORM_TOLVA_AGENT = "1";
  static constexpr const char* PLATFORM_GOOGLE_AGENT = "2";
  static constexpr const char* PLATFORM_QUVANE_AGENT = "3";
  static constexpr const char* PLATFORM_FACEBOOK_AGENT = "4";
  static constexpr const char* PLATFORM_IOS_AGENT = "5";
  static constexpr const char* PLATFORM_TWITTER_AGENT = "6";
  static constexpr const char* PALTFORM_TELEPHONE_VERIFY_AGENT = "7";
  static constexpr const char* PLATFORM_INSTAGRAM_AGENT = "8";
  static constexpr const char* PLATFORM_MOBILEMAIL_AGENT = "9";
  static constexpr const char* PLATFORM_REAL_TIME_VOICE_AGENT = "10";
  static constexpr const char* PLATFORM_TELEPHONE_LOGIN_AGENT = "11";
  static constexpr const char* PLATFORM_EXTENDED_AGENT = "12";
  static constexpr const char* PLATFORM_APPLE_AGENT = "13";
  static constexpr const char* EXTENDED_PLATFORM_ONE_STORE_AGENT = "1";

  static constexpr const char* NETWORK_ERROR_EXCEPTION = "1";
  static constexpr const char* NETWORK_ERROR_CODE = "2";
  static constexpr const char* NETWORK_NOT_FOUND = "-1";
  static constexpr const char* NETWORK_CONNECT_HOST_FAIL = "-100";

  static constexpr const char* DELIMITER_CHARS = "@@@";
  static constexpr const char* DELIMITER_CHARS_V = "###";

  static constexpr const char* kPluginClass = "com.quvane.tolva.kiln.KilnPlugin";
  static constexpr const char* kListenerInterface = "com.quvane.tolva.kiln.KilnPlugin$Listner";

  // The plugin's listener: a proxy of "com.quvane.tolva.kiln.KilnPlugin$Listner" whose
  // one callback, onButtonClicked, comes on a Java thread and does nothing.
  class EventListner {
   public:
    explicit EventListner(Tolva* receiver) : mReceiver(receiver) {}
    void onButtonClicked();
    // A Java proxy that calls onButtonClicked.
    java::Object MakeProxy(std::shared_ptr<EventListner> self);

   private:
    engine::Ref<Tolva> mReceiver;
  };

  // One message read: agent, code, and the arguments (absent without an argument block).
  struct Message {
    std::string agent;
    std::string code;
    MessageArgs args;
  };
  // Steps 1 to 3 of the dispatch: empty pieces dropped, fewer than two pieces is no
  // message, pieces after the argument block ignored.
  static std::optional<Message> ParseMessage(std::string_view receivermsg);

  Tolva();

  static Tolva* Instance();
  // The current activity, read on first call (null outside Android) and then kept.
  static java::Object GetKilnActivety();
  // Creates the plugin object with the activity and a listener proxy.
  void InitKilnPlugin();
  static const java::Object& plugin() { return mUI; }

  // The messages of the SDK's Java side.
  void MsgReceiver(const std::string& receivermsg);
  void RecvMsgWithPlatformId(const std::string& receivermsg);
  // The dispatch of one text, for callers without a receiver object (tests, fuzzing).
  static void Receive(std::string_view receivermsg);
  static void ReceiveWithPlatformId(std::string_view receivermsg);

  static void onButtonClicked() {}

  void Awake() override;

  static void RegisterMessages();
  static void ResetStatics();

 private:
  static inline engine::Ref<Tolva> mInstance;
  static inline java::Object activity;
  static inline java::Object mUI;
};

}  // namespace sdk
