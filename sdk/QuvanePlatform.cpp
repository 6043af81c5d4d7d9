#include "sdk/QuvanePlatform.h"

#include "sdk/TolvaFunction.h"

namespace sdk {

QuvanePlatform::QuvanePlatform() { Code(TOLVA_PLATFORM_TEST_MSG, RelaySilently(doMsgProcessTest, Strings<3>())); }

// The first web-page or panel call also makes the platform object.
JavaStatics& QuvanePlatform::GetTolvaClass() {
  static_cast<void>(Instance());
  static JavaStatics mJc{kJavaClass};
  return mJc;
}

void QuvanePlatform::OpenDevLoginPanel() { GetTolvaClass().Call("OpenDevLoginPanel"); }
void QuvanePlatform::StartQVWeb(const std::string& nickname, const std::string& setid, const std::string& redirectno,
                                const std::string& lan, const std::string& ctype, const std::string& characterid) {
  GetTolvaClass().Call("StartQVWeb", nickname, setid, redirectno, lan, ctype, characterid);
}
void QuvanePlatform::OpenMainFrame() { GetTolvaClass().Call("KilnFC_OpenMainFrame"); }
void QuvanePlatform::OpenWebFrame() { GetTolvaClass().Call("KilnFC_OpenWebFrame"); }
void QuvanePlatform::OpenFirstLoginPanel() { GetTolvaClass().Call("OpenFirstLoginPanel"); }
void QuvanePlatform::OpenLoginQVAccountPanel() { GetTolvaClass().Call("OpenLoginQVAccountPanel"); }
void QuvanePlatform::OpenCreateQVAccountPanel() { GetTolvaClass().Call("OpenCreateQVAccountPanel"); }
void QuvanePlatform::OpenModifyQVPasswordPanel() { GetTolvaClass().Call("OpenModifyQVPasswordPanel"); }
void QuvanePlatform::OpenForgotWebview() { GetTolvaClass().Call("OpenForgotWebview"); }
void QuvanePlatform::OpenGetBackPanel() { GetTolvaClass().Call("OpenGetBackPanel"); }
void QuvanePlatform::CloseAllPanell() { GetTolvaClass().Call("CloseAllPanell"); }
void QuvanePlatform::StartWebBilling(const std::string& nickname, const std::string& setid, const std::string& lan,
                                     const std::string& ctype) {
  GetTolvaClass().Call("StartWebBilling", nickname, setid, lan, ctype);
}
void QuvanePlatform::StartQVWebExtend(const std::string& nickname, const std::string& setid,
                                      const std::string& redirectno, const std::string& lan, const std::string& ctype,
                                      const std::string& characterid, int option) {
  GetTolvaClass().Call("StartQVWebExtend", nickname, setid, redirectno, lan, ctype, characterid, option);
}
void QuvanePlatform::DoPurchase(const std::string& serverID, const std::string& characterID,
                                const std::string& characterName, const std::string& itemID,
                                const std::string& itemType) {
  GetTolvaClass().Call("DoPurchase", serverID, characterID, characterName, itemID, itemType);
}
void QuvanePlatform::RequestQVOrderList(const std::string& serverID, const std::string& characterID,
                                        const std::string& characterName) {
  if (const auto& fn = TolvaFunction::links().requestQVOrderList) fn(serverID, characterID, characterName);
}
void QuvanePlatform::RequestQVOrderListMultiChar(const std::string& /*serverID*/,
                                                 const std::string& /*characterID*/) {}

}  // namespace sdk
