#pragma once
// The stand-in of the publisher SDK's Java plugin: every class of the plugin under its
// Java name, obtained the way the real plugin hands it out, accepting the calls in the
// stand-in's call table, and answering through the SDK's one result road: a text to
// the engine object "TolvaObject", method "MsgReceiver" (java::SendToHost, so it is
// delivered on the main thread at the start of a frame).
//
// How the classes are obtained (kHandle of each class in Classes()):
//   NewWithListener  new object with (activity, a "...KilnPlugin$Listner" proxy)
//   Instance         the object of the class's static "Instance"() (one per process)
//   New              new object, no constructor arguments
//   Static           static methods only
//
// What the plugin answers is a scenario: rules "when method M of class C is called,
// send these messages after N frames". A message text may hold "{0}", "{1}", ... for
// the call's arguments (a String[] argument joined by "###"). The default scenario is a
// player who is granted permissions, logs in and buys, binds the account through
// Facebook (with a pending game request) and binds a phone with the code sent to it;
// tests set their own. A rule
// fires only for a call that the call table accepts.
//
// Every call is journaled by the registry. Outside Android (java::Platform::SetAndroid
// (false)) no class can be found and no object made, so no call reaches the plugin.

#include <optional>
#include <string>
#include <vector>

#include "platform/java/Registry.h"
#include "platform/java/Value.h"

namespace java {

namespace StandInKilnPlugin {

inline constexpr const char* kReceiverObject = "TolvaObject";
inline constexpr const char* kReceiverMethod = "MsgReceiver";

inline constexpr const char* kKilnPlugin = "com.quvane.tolva.kiln.KilnPlugin";
inline constexpr const char* kListenerInterface = "com.quvane.tolva.kiln.KilnPlugin$Listner";
inline constexpr const char* kPermissionManager = "com.quvane.tolva.core.common.PermissionManager";
inline constexpr const char* kWaitProgress = "com.quvane.tolva.core.common.utils.WaitProgress";
inline constexpr const char* kQvTools = "com.quvane.tolva.core.common.utils.QvTools";
inline constexpr const char* kLoginMgr = "com.quvane.tolva.core.LoginMgr";
inline constexpr const char* kQuvanePlatform = "com.quvane.tolva.platform.QuvanePlatform";
inline constexpr const char* kTolvaPlatform = "com.quvane.tolva.platform.TolvaPlatform";
inline constexpr const char* kGooglePlatform = "com.quvane.tolva.platform.GooglePlatform";
inline constexpr const char* kOneStorePlatform = "com.quvane.qvonestoreinterface.OneStore.OneStorePlatform";
inline constexpr const char* kFacebookPlatform = "com.quvane.tolva.platform.FacebookPlatform";
inline constexpr const char* kTwitterPlatform = "com.quvane.tolva.platform.TwitterPlatform";
inline constexpr const char* kInstagramPlatform = "com.quvane.tolva.platform.InstagramPlatform";
inline constexpr const char* kMobileMailPlatform = "com.quvane.tolva.platform.MobileMailPlatform";
inline constexpr const char* kTelephoneVerifyPlatform = "com.quvane.tolva.platform.TelephoneVerifyPlatform";
inline constexpr const char* kRealTimeVoicePlatform = "com.quvane.tolva.platform.RealTimeVoicePlatform";

enum class Handle { NewWithListener, Instance, New, Static };

struct PluginClass {
  const char* name;
  Handle handle;
};
// The plugin's classes, in the plugin's table order.
const std::vector<PluginClass>& Classes();

// One accepted call: a static method for Static classes, an instance method for the
// others. The stand-in answers `body(args)` when set, else `result`.
struct PluginCall {
  std::string className;
  std::string method;
  Signature signature;
  Value result;
  StaticFn body;
};
// The call table: the calls the SDK bridge makes.
const std::vector<PluginCall>& Calls();
// Adds (or, for the same class, method and signature, replaces) a call; kept across
// Registry::Reset. Until ResetExtraCalls.
void Accept(PluginCall call);
void ResetExtraCalls();

struct Reply {
  int frames = 0;  // frames begun before the message is sent (0: at once)
  std::string message;
};
struct Rule {
  std::string className;
  std::string method;
  std::vector<Reply> replies;
};
using Scenario = std::vector<Rule>;

Scenario DefaultScenario();
Scenario CurrentScenario();
void SetScenario(Scenario scenario);
void ResetScenario();  // the default again

// Registers the plugin classes as a registry definer (they come back after every
// Registry::Reset). Once; later calls do nothing.
void Install();

// What the plugin object was made with, most recent first; empty before.
int PluginCount();
Object LastActivity();
Object LastListener();
// The plugin's floating button: calls "onButtonClicked" on the last listener, on the
// calling thread (a Java thread on the phone). False without a listener.
bool PressButton();
// The messages sent so far, in order (tests and the player's log).
std::vector<std::string> SentMessages();
void ResetRecords();

// "{0}" ... in `text` replaced by the call's arguments.
std::string Expand(const std::string& text, const Args& args);

// Sends `message` once `frames` more frames have begun (0: at once), recorded among
// SentMessages: the road of answers that a call's body computes.
void SendLater(int frames, std::string message);

}  // namespace StandInKilnPlugin

}  // namespace java
