#pragma once
// The SDK's publisher-account class: static methods of the Java class
// "com.quvane.tolva.platform.QuvanePlatform" (account panels, main and web frames, web
// billing, the publisher's web pages). Its agent ("3") is not routed by the receiver,
// so its code table is never consulted.

#include <string>

#include "sdk/JavaHandle.h"
#include "sdk/PlatformTable.h"

namespace sdk {

class QuvanePlatform : public PlatformSingleton<QuvanePlatform> {
 public:
  static constexpr const char* kJavaClass = "com.quvane.tolva.platform.QuvanePlatform";
  static constexpr const char* TOLVA_PLATFORM_TEST_MSG = "1";
  static constexpr int OptionAutoOpenURL = 0;
  static constexpr int OptionPassURL = 1;

  // Called with the first three arguments of code "1", when set.
  static inline Delegate<std::string, std::string, std::string> doMsgProcessTest{"QuvanePlatform.doMsgProcessTest"};

  QuvanePlatform();

  static void OpenDevLoginPanel();
  static void StartQVWeb(const std::string& nickname, const std::string& setid, const std::string& redirectno,
                         const std::string& lan, const std::string& ctype, const std::string& characterid);
  static void OpenMainFrame();
  static void OpenWebFrame();
  static void OpenFirstLoginPanel();
  static void OpenLoginQVAccountPanel();
  static void OpenCreateQVAccountPanel();
  static void OpenModifyQVPasswordPanel();
  static void OpenForgotWebview();
  static void OpenGetBackPanel();
  static void CloseAllPanell();
  static void StartWebBilling(const std::string& nickname, const std::string& setid, const std::string& lan,
                              const std::string& ctype);
  static void StartQVWebExtend(const std::string& nickname, const std::string& setid, const std::string& redirectno,
                               const std::string& lan, const std::string& ctype, const std::string& characterid,
                               int option);
  static void DoPurchase(const std::string& serverID, const std::string& characterID,
                         const std::string& characterName, const std::string& itemID, const std::string& itemType);
  // No Java call: the Google platform's order list (TolvaFunction::Links).
  static void RequestQVOrderList(const std::string& serverID, const std::string& characterID,
                                 const std::string& characterName);
  static void RequestQVOrderListMultiChar(const std::string& serverID, const std::string& characterID);

  static JavaStatics& GetTolvaClass();
};

}  // namespace sdk
