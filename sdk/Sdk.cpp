#include "sdk/Sdk.h"

#include "host/Hooks.h"
#include "host/Z6IOSUtil.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/lua/Runtime.h"
#include "sdk/AgentRegistry.h"
#include "sdk/ApplePlatform.h"
#include "sdk/ExtendedPlatform.h"
#include "sdk/FacebookPlatform.h"
#include "sdk/GooglePlatform.h"
#include "sdk/IOSPlatform.h"
#include "sdk/InstagramPlatform.h"
#include "sdk/MIDasIOSPay.h"
#include "sdk/MobileMailPlatform.h"
#include "sdk/Panel_Tolva_PC.h"
#include "sdk/PermissionManager.h"
#include "sdk/QVTSDKMessageListener.h"
#include "sdk/RealTimeVoicePlatform.h"
#include "sdk/Statics.h"
#include "sdk/TelephoneVerifyPlatform.h"
#include "sdk/Tolva.h"
#include "sdk/TolvaFunction.h"
#include "sdk/TolvaSDKControl.h"
#include "sdk/TolvaPlatform.h"
#include "sdk/TwitterPlatform.h"

namespace sdk {

namespace {
// The agent table: one line per platform class.
void RegisterAgents() {
  AgentRegistry::Add<PermissionManager>(Tolva::PERMISSIONMANARGER_AGENT);
  AgentRegistry::Add<ExtendedPlatform>(Tolva::PLATFORM_EXTENDED_AGENT);
  AgentRegistry::Add<TolvaPlatform>(Tolva::PLATFORM_TOLVA_AGENT);
  AgentRegistry::Add<ApplePlatform>(Tolva::PLATFORM_APPLE_AGENT);
  AgentRegistry::Add<GooglePlatform>(Tolva::PLATFORM_GOOGLE_AGENT);
  AgentRegistry::Add<IOSPlatform>(Tolva::PLATFORM_IOS_AGENT);
  AgentRegistry::Add<FacebookPlatform>(Tolva::PLATFORM_FACEBOOK_AGENT);
  AgentRegistry::Add<TwitterPlatform>(Tolva::PLATFORM_TWITTER_AGENT);
  AgentRegistry::Add<InstagramPlatform>(Tolva::PLATFORM_INSTAGRAM_AGENT);
  AgentRegistry::Add<TelephoneVerifyPlatform>(Tolva::PALTFORM_TELEPHONE_VERIFY_AGENT);
  AgentRegistry::Add<MobileMailPlatform>(Tolva::PLATFORM_MOBILEMAIL_AGENT);
  AgentRegistry::Add<RealTimeVoicePlatform>(Tolva::PLATFORM_REAL_TIME_VOICE_AGENT);
}

// The account functions' links to the platforms made beside them (TolvaFunction::Links):
// one line per link; the social, phone and mail platforms fill theirs and the facade's
// requests themselves. Run by Register and after every ResetStatics, so the running
// program and each test start wired.
void LinkPlatforms() {
  TolvaFunction::Links& l = TolvaFunction::links();
  l.isBindGoogle = [] { return GooglePlatform::IsBindGoogle(); };
  l.requestQVOrderList = [](const std::string& serverID, const std::string& characterID,
                            const std::string& characterName) {
    GooglePlatform::Instance().RequestQVOrderList(serverID, characterID, characterName);
  };
  FacebookPlatform::RegisterLinks();
  TelephoneVerifyPlatform::RegisterLinks();
  MobileMailPlatform::RegisterLinks();
}

// The facade component, and the host's hooks into it: the start-up storage check and
// the iOS payment messages.
void RegisterFacade() {
  engine::ComponentRegistry::Register<TolvaSDKControl>("TolvaSDKControl");
  host::hooks::SetStoragePermissionCheck([] {
    try {
      return TolvaSDKControl::CheckReadWritePermissionStatus();
    } catch (const std::exception& e) {
      // Not granted: the host then asks for the permissions.
      engine::Debug::LogError(std::string("storage permission check failed: ") + e.what());
      return false;
    }
  });
  host::Z6IOSUtil::SetMidasHandler(
      [](const std::string& message) { MIDasIOSPay::Instance().handleMidasSdkCallBack(message); });
}
}  // namespace

void Register() {
  engine::ComponentRegistry::Register<QVTSDKMessageListener>("QVTSDKMessageListener");
  engine::ComponentRegistry::Register<Tolva>("Tolva");
  Tolva::RegisterMessages();
  RegisterAgents();
  LinkPlatforms();
  lua::Bindings::Add("sdk", &BindSdk);
  RegisterFacade();
  RegisterPublisherButtons();
}

void ResetStatics() {
  statics::ResetAll();
  Tolva::ResetStatics();
  ExtendedPlatform::OneStorePassMessage = nullptr;
  Panel_Tolva_PC::ResetStatics();
  LinkPlatforms();
}

}  // namespace sdk
