#pragma once
// The social-sharing entry point of the scripts. Sharing is not wired to any share
// service: every send does nothing, and the stored function is never called.

#include <string>

#include "platform/lua/Handles.h"

namespace host {

class ShareManager {
 public:
  // The one share manager, made on first use.
  static ShareManager& Instance();

  void init() {}
  void SetLuaCallBack(lua::Function fn) { callbackFun = std::move(fn); }

  void SendToWeixin() {}
  void SendToQQ() {}
  void SendToWeixinWithPhoto() {}
  void SendToQQWithPhoto() {}
  void SendToWXGameFriend() {}
  // Does nothing; answers true.
  bool SendToQQGameFriend(int action) { return true; }

  lua::Function callbackFun;

  // Forgets the function (tests).
  static void ResetStatics();
};

}  // namespace host
