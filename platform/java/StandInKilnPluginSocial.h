#pragma once
// The social and account-service side of the plugin stand-in
// (StandInKilnPluginSocial.cpp): the calls of Facebook, Twitter and Instagram, of the
// e-mail accounts and of phone verification; and the default scenario's steps for them.
//
// Default road:
//   Facebook   a binding through Facebook (LoginMgr.BindByFacebook) logs in to Facebook
//              ("Login" with the Facebook user id), grants the permissions ("Request_
//              Pemissions" with the game's Facebook user id) and reads the pending game
//              requests ("Send_Request_Data" with one request); GetGameRequestList
//              reads them again; sending a request answers its id
//   Phone      StartTelephoneBind sends a code (send-code result 0, then a status with
//              the code valid for kCodeSeconds); DoTelephoneBind accepts the code (bind
//              result 1, then a status saying bound)
//   Mail       every request succeeds ("Login", "CreateAccount", "ModifyPassword",
//              "ForgotPassword", "BindEmailAccount", "UnBindEmailAccount" with code 1)
// No message carries a password, a code or a token.
//
// Passwords and verification codes given to the plugin are secret arguments (printed
// "***" by the journal). The mail and phone state starts empty with every
// Registry::Reset.

#include <optional>
#include <string>
#include <vector>

#include "platform/java/StandInKilnPlugin.h"

namespace java::StandInKilnPlugin {

inline constexpr const char* kFacebookUserId = "fb-200000001";
inline constexpr const char* kGameFacebookUserId = "fb-game-300000001";
inline constexpr const char* kFacebookDisplayName = "Stand-in Player";
inline constexpr const char* kFriendUserId = "fb-200000002";
inline constexpr const char* kFriendName = "Demo Friend";
// The pending game requests: one, from the friend to the player.
inline constexpr const char* kGameRequestList =
    R"({"data":[{"id":"req-400000001","application":{"name":"Demo","id":"1234"},)"
    R"("to":{"id":"fb-200000001","name":"Stand-in Player"},"from":{"id":"fb-200000002","name":"Demo Friend"},)"
    R"("message":"Come and play","created_time":"2024-05-01T08:00:00+0000"}]})";
inline constexpr const char* kSentGameRequestId = "req-400000002";
inline constexpr int kCodeSeconds = 300;

// The mail account the plugin keeps ("" before one is given) and whether it is bound.
std::string MailAccount();
bool MailBound();
// The verification code entered last ("" before).
std::string LastVerifyCode();

// --- The stand-in's own hooks (StandInKilnPlugin.cpp) ---
// The social, mail and phone calls, defined beside the call table after every
// Registry::Reset.
const std::vector<PluginCall>& SocialCalls();
// The default scenario's social, mail and phone steps.
Scenario SocialScenario();
// Runs in the plugin's definer after every Registry::Reset: secret argument positions,
// and an empty mail state.
void DefineSocial();

}  // namespace java::StandInKilnPlugin
