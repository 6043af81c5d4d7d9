#include "host/Host.h"

#include "host/Hooks.h"
#include "host/CallLuaFunc.h"
#include "host/OutLog.h"
#include "host/Z5AndroidReceiver.h"
#include "host/Z5AndroidSender.h"
#include "host/Z5CallSelfAndroid.h"
#include "host/Z5GameMain.h"
#include "host/Z5InputManager.h"
#include "host/Z5ListenerAdapter.h"
#include "host/Z5Platform.h"
#include "host/Z5UILuaScriptLoadingProgress.h"
#include "host/Z5Util.h"
#include "host/Z6IOSUtil.h"
#include "host/ShareManager.h"
#include "host/UMPush.h"
#include "host/Z5MediaPlayer.h"
#include "host/Z5PhotoManger.h"
#include "host/Z5ShareManager.h"
#include "host/bind_host.h"
#include "platform/engine/Scene.h"
#include "platform/lua/Runtime.h"

namespace host {

void Register() {
  hooks::RegisterPlaceholders();
  engine::ComponentRegistry::Register<Z5GameMain>("Z5GameMain");
  engine::ComponentRegistry::Register<Z5AndroidReceiver>("Z5AndroidReceiver");
  engine::ComponentRegistry::Register<OutLog>("OutLog");
  engine::ComponentRegistry::Register<Z5UILuaScriptLoadingProgress>("Z5UILuaScriptLoadingProgress");
  Z5AndroidReceiver::RegisterMessages();
  RegisterCallbackFormComponents();
  RegisterDeviceComponents();
  RegisterDeviceServiceComponents();
  RegisterTouchComponents();
  lua::Bindings::Add("engine", &BindEngine);
  lua::Bindings::Add("host", [](lua::Registrar& r) {
    BindCallbackForms(r);
    BindHostMain(r);
    BindDevice(r);
    BindDeviceServices(r);
    BindTouch(r);
    BindSceneHelpers(r);
  });
}

void ResetStatics() {
  Z5GameMain::ResetStatics();
  Z5AndroidReceiver::ResetStatics();
  Z5AndroidSender::DisposeStatic();
  Z5UILuaScriptLoadingProgress::ResetStatics();
  Z5ListenerAdapter::ResetStatics();
  CallLuaFunc::RemoveAllLuaFunc();
  Z5CallSelfAndroid::ResetStatics();
  Z5Platform::ResetStatics();
  Z6IOSUtil::ResetStatics();
  Z5PhotoManger::ResetStatics();
  Z5MediaPlayer::ResetStatics();
  ShareManager::ResetStatics();
  Z5ShareManager::ResetStatics();
  UMPush::ResetStatics();
  Z5InputManager::ResetStatics();
  Z5Util::ResetStatics();
  hooks::Reset();
  OutLog::Clear();
}

}  // namespace host
