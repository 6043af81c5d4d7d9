#pragma once
// The account side of the plugin stand-in: the login manager (the object of the static
// Instance() of "com.quvane.tolva.core.LoginMgr"), the SDK's own platform class and
// the publisher-account class, with the player's account as the phone keeps it.
//
// The device has one guest account (kGuestPlayerId). A one-click login (or the login
// panel, where the stand-in player picks the guest login) makes it on first use: a new
// account; later logins (one-click again, the stored hash account, player id and
// password) are a returning account. The login information stays stored until
// ClearTolvaInfoForLogin, so a fast login after the first finds it. Every login answers
// "1@@@1@@@<player id>"; no message carries a password, session or key.
//
// Passwords given to the plugin are secret arguments (printed "***" by the journal);
// the secret getters answer secret values. The account state starts empty with every
// Registry::Reset (a fresh phone).

#include <optional>
#include <string>
#include <vector>

#include "platform/java/StandInKilnPlugin.h"

namespace java::StandInKilnPlugin {

inline constexpr const char* kGuestPlayerId = "100000001";
inline constexpr const char* kLoginReply = "1@@@1@@@100000001";

struct Account {
  std::string playerId;
  std::string password;  // the one-click password
  std::string session;
  std::string passKey;
  std::string accessToken;
};

// The device's guest account, as the plugin makes it.
Account GuestAccount();
// The login information kept on the phone (a returning player when set).
std::optional<Account> StoredAccount();
void SetStoredAccount(std::optional<Account> account);
// The logged-in account and whether the login made it.
std::optional<Account> CurrentAccount();
bool CurrentIsNew();
// What "GetBindPlatformListString" answers: the platforms bound so far as a JSON object
// ("{}" at first), or this text (null for nullopt) once set.
void SetBindPlatformListText(std::optional<std::string> text);
// Whether the account is bound to the platform ("Facebook", "GooglePlay", ...).
bool IsBound(const std::string& platform);
// What the plugin was told: the service URL, the last password change ("" before).
std::string ServiceUrl();
std::string LastNewPassword();

// --- The stand-in's own hooks (StandInKilnPlugin.cpp) ---
// The account-side calls of the call table.
std::vector<PluginCall> AccountCalls();
// The default scenario's login steps.
Scenario AccountScenario();
// Runs in the plugin's definer after every Registry::Reset: secret argument positions,
// and an empty account state.
void DefineAccount();

}  // namespace java::StandInKilnPlugin
