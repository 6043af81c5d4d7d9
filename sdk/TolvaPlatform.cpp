#include "sdk/TolvaPlatform.h"

#include <limits>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/core/Format.h"
#include "platform/engine/Log.h"
#include "platform/java/Value.h"
#include "sdk/TolvaAdditionalProtocols.h"

namespace sdk {

namespace {
// The reply number of an additional-protocol result: the integer "reply" of a JSON
// object.
std::optional<int> ReplyOf(const MessageArgs& args) {
  std::optional<nlohmann::json> j = args.JsonAt(0);
  if (!j || !j->is_object()) return std::nullopt;
  auto it = j->find("reply");
  if (it == j->end() || !it->is_number_integer()) return std::nullopt;
  if (it->is_number_unsigned()) {
    const auto v = it->get<std::uint64_t>();
    if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
    return static_cast<int>(v);
  }
  const auto v = it->get<std::int64_t>();
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(v);
}
}  // namespace

TolvaPlatform::TolvaPlatform() {
  Code(TOLVA_PLATFORM_TEST_MSG, Relay(doMsgProcessDelegateTest));
  // The warning of this code names the field with a "delegate" prefix.
  Code(TOLVA_PLATFORM_MSG_SUCCESS,
       Relay(doMsgProcessDelegateSuccess, Whole(), "TolvaPlatform.delegatedoMsgProcessDelegateSuccess"));
  Code(TOLVA_PLATFORM_MSG_ERROR, Relay(doMsgProcessDelegateError));
  Code(TOLVA_PLATFORM_MSG_NET_ERROR, Relay(doMsgProcessDelegateNetError));
  Code(TOLVA_PLATFORM_MSG_BIND_SUCCESS, Relay(doMsgProcessDelegateBindSuccess));
  Code(TOLVA_PLATFORM_MSG_MODIFY_SUCCESS, Relay(doMsgProcessDelegateModifySuccess));
  Code(TOLVA_PLATFORM_MSG_PASSWORD_HAD_BEEN_MODIFIED, Relay(doMsgProcessDelegatePasswordHadBeenModified));
  Code(TOLVA_PLATFORM_MSG_ADD_PROTOCOL, Do(&TolvaPlatform::MsgProcessAdditionalProtocol));
  Code(TOLVA_PLATFORM_MSG_CLEAR_USERINFO, Relay(doMsgProcessDelegateClearUserInfo));
  Code(TOLVA_PLATFORM_MSG_VOICE_MESSAGE_UPLOAD_RESULT,
       ByOutcome(0, {{1, Relay(doMsgProcessVoiceMessageUploadSuccess)}}, Relay(doMsgProcessVoiceMessageUploadFail)));
  Code(TOLVA_PLATFORM_MSG_VOICE_PLAY_COMPLETE, Relay(doMsgProcessVoicePlayComplete));
  Code(TOLVA_PLATFORM_MSG_VOICE_PLAY_ERROR, Relay(doMsgProcessVoicePlayError));
  Code(TOLVA_PLATFORM_MSG_LOGIN_VIEW_CLOSE, Relay(doMsgProcessLoginViewClose));
  Code(TOLVA_PLATFORM_MSG_USER_CANCEL_VOICE_PERMISSION, Relay(doMsgProcessUserCancelVoicePermission));
  Code(TOLVA_PLATFORM_MSG_VOICE_PERMISSION_DENY, Relay(doMsgProcessVoicePermissionDeny));
  Code(TOLVA_PLATFORM_MSG_IMAGE_PERSONAL_UPLOAD_RESULT,
       ByOutcome(0, {{1, Relay(doMsgProcessImagePersonalUploadSuccess, Only({1}))}},
                 Relay(doMsgProcessImagePersonalUploadFail)));
  Code(TOLVA_PLATFORM_MSG_IMAGE_MESSAGE_UPLOAD_RESULT,
       ByOutcome(0, {{1, Relay(doMsgProcessImageMessageUploadSuccess, Only({1, 2}))}},
                 Relay(doMsgProcessImageMessageUploadFail)));
  Code(TOLVA_PLATFORM_MSG_USER_RULE_NEED_UPDATE, Relay(doMsgProcessUserRuleNeedsUpdate));
  Code(TOLVA_PLATFORM_MSG_GET_QV_WEB_URL, Relay(doMsgProcessGetQVWebURL));
  Code(TOLVA_PLATFORM_MSG_UNBIND_SUCCESS, Relay(doMsgProcessDelegateUnBindSuccess));
  Code(TOLVA_PLATFORM_MSG_GET_SETTINGS_COMPLETE, Relay(doMsgProcessDelegateGetSettingComplete));
  Code(TOLVA_PLATFORM_MSG_NEED_RELOGIN, Relay(doMsgProcessDelegateNeedRelogin));
  Code(TOLVA_PLATFORM_MSG_VOICE_PERSONAL_UPLOAD_RESULT,
       ByOutcome(0, {{1, Relay(doMsgProcessVoicePersonalUploadSuccess)}}, Relay(doMsgProcessVoicePersonalUploadFail)));
  Code(TOLVA_PLATFORM_MSG_VOICE_RECORD_COMPLETE, Relay(doMsgProcessVoiceRecordComplete));
}

bool TolvaPlatform::DoMessageProcess(const std::string& msg, const MessageArgs& args) {
  // A code that is no number is not shown: a malformed message may carry anything there.
  engine::Debug::Log(core::Format("DoMessageProcess, {0}", IsCodeNumber(msg) ? msg : std::string(kCodeNotANumber)));
  return PlatformSingleton::DoMessageProcess(msg, args);
}

void TolvaPlatform::MsgProcessAdditionalProtocol(const MessageArgs& args) {
  std::optional<int> reply = ReplyOf(args);
  if (!reply) return;
  TolvaAdditionalProtocols::ReplyDispatcher(*reply, args);
}

JavaStatics& TolvaPlatform::GetTolvaClass() {
  static JavaStatics mJc{kJavaClass};
  return mJc;
}

// --- Requests ---

void TolvaPlatform::OpenLoginAccountPanel() { GetTolvaClass().Call("OpenLoginAccountPanel"); }
void TolvaPlatform::OpenUserCenterPanel() { GetTolvaClass().Call("OpenUserCenterPanel"); }
void TolvaPlatform::ModifyPassword(const std::string& newpass, const std::string& confirmnewpass) {
  GetTolvaClass().Call("ModifyTolvaPassword", java::Value::Secret(newpass), java::Value::Secret(confirmnewpass));
}

void TolvaPlatform::AdditionalTolvaProtocol(int addition_cmd, const std::vector<std::string>& args) {
  GetTolvaClass().Call("AdditionalTolvaProtocol", addition_cmd, args);
}
void TolvaPlatform::AdditionalGameProtocol(int addition_cmd, const std::vector<std::string>& args) {
  GetTolvaClass().Call("AdditionalGameProtocol", addition_cmd, args);
}
void TolvaPlatform::AdditionalApiProtocol(int addition_cmd, const std::vector<std::string>& args) {
  GetTolvaClass().Call("AdditionalApiProtocol", addition_cmd, args);
}

void TolvaPlatform::UseSystemData(bool enable) { GetTolvaClass().Call("UseSystemData", enable); }
void TolvaPlatform::WebBillingTest_SendTradeData() { GetTolvaClass().Call("WebBillingTest_SendTradeData"); }

void TolvaPlatform::OpenPrivacyPanel() { GetTolvaClass().Call("OpenPrivacyPanel"); }
void TolvaPlatform::OpenReadmePanel() { GetTolvaClass().Call("OpenReadmePanel"); }
void TolvaPlatform::OpenModifyPasswordPanel() { GetTolvaClass().Call("OpenModifyPasswordPanel"); }
void TolvaPlatform::OpenLoginPasswordPanel() { GetTolvaClass().Call("OpenLoginPasswordPanel"); }
void TolvaPlatform::OpenTelephoneVertifyPanel() { GetTolvaClass().Call("OpenTelephoneVertifyPanel"); }
void TolvaPlatform::OpenPlatformBindingPanel() { GetTolvaClass().Call("OpenPlatformBindingPanel"); }
void TolvaPlatform::OpenFanPagePanel() { GetTolvaClass().Call("OpenFanPagePanel"); }
void TolvaPlatform::OpenNewsPanel() { GetTolvaClass().Call("OpenNewsPanel"); }
void TolvaPlatform::OpenFaqPanel() { GetTolvaClass().Call("OpenFaqPanel"); }

void TolvaPlatform::OpenURL(const std::string& url, bool useTitleBar, const std::string& title) {
  GetTolvaClass().Call("OpenURL", url, useTitleBar, title);
}
void TolvaPlatform::OpenURLWithFullScreen(const std::string& url, bool useTitleBar, const std::string& title) {
  GetTolvaClass().Call("OpenURLwithFullScreen", url, useTitleBar, title);
}

void TolvaPlatform::RecordStart_SyncLock(int sec, bool autoUpload) {
  GetTolvaClass().Call("RecordStart_SyncLock", sec, autoUpload);
}
void TolvaPlatform::RecordStart_SyncLock(bool autoUpload) { GetTolvaClass().Call("RecordStart_SyncLock", autoUpload); }
void TolvaPlatform::RecordPersonalVoiceStart_SyncLock(const std::string& serverID, const std::string& characterID,
                                                      int voiceKey, int sec, bool autoUpload) {
  GetTolvaClass().Call("RecordPersonalVoiceStart_SyncLock", serverID, characterID, voiceKey, sec, autoUpload);
}
void TolvaPlatform::RecordPersonalVoiceStart_SyncLock(const std::string& serverID, const std::string& characterID,
                                                      int voiceKey, bool autoUpload) {
  GetTolvaClass().Call("RecordPersonalVoiceStart_SyncLock", serverID, characterID, voiceKey, autoUpload);
}
void TolvaPlatform::RecordStop_SyncLock() { GetTolvaClass().Call("RecordStop_SyncLock"); }
void TolvaPlatform::RecordCancel_SyncLock() { GetTolvaClass().Call("RecordCancel_SyncLock"); }
void TolvaPlatform::PlayTemporaryVoice() { GetTolvaClass().Call("PlayTemporaryVoice"); }
void TolvaPlatform::StopTemporaryVoice() { GetTolvaClass().Call("StopTemporaryVoice"); }
void TolvaPlatform::UploadTemporaryVoice() { GetTolvaClass().Call("UploadTemporaryVoice"); }
void TolvaPlatform::GiveUpTemporaryVoice() { GetTolvaClass().Call("GiveUpTemporaryVoice"); }
bool TolvaPlatform::IsPlayingTemporaryVoice() { return GetTolvaClass().Call<bool>("IsPlayingTemporaryVoice"); }
void TolvaPlatform::AdjustVolumeShowUI() { GetTolvaClass().Call("AdjustVolumeShowUI"); }
void TolvaPlatform::CloseVolumeUI() { engine::Debug::Log("CloseVolumeUI, IOS Only."); }
void TolvaPlatform::DownloadAndPlayFile(const std::string& downloadKey) {
  GetTolvaClass().Call("DownloadAndPlayFile", downloadKey);
}
void TolvaPlatform::StopPlayingFile(const std::string& downloadKey) {
  GetTolvaClass().Call("StopPlayingFile", downloadKey);
}
bool TolvaPlatform::IsPlayingFile(const std::string& downloadKey) {
  return GetTolvaClass().Call<bool>("IsPlayingFile", downloadKey);
}
void TolvaPlatform::StopAllPlayingFiles() { GetTolvaClass().Call("StopAllPlayingFiles"); }
void TolvaPlatform::SetEnableMultiVoicePlayer(bool enabled) {
  GetTolvaClass().Call("SetEnableMultiVoicePlayer", enabled);
}

void TolvaPlatform::SetValue_SystemSetting(const std::string& key, const std::string& value) {
  GetTolvaClass().Call("SetValue_SystemSetting", key, value);
}
std::string TolvaPlatform::GetValue_SystemSetting(const std::string& key) {
  return GetTolvaClass().Call<std::string>("GetValue_SystemSetting", key);
}
int TolvaPlatform::GetMAXVolume() { return GetTolvaClass().Call<int>("GetMAXVolume"); }
int TolvaPlatform::GetVolume() { return GetTolvaClass().Call<int>("GetVolume"); }
void TolvaPlatform::SetVolume(int v) { GetTolvaClass().Call("SetVolume", v); }
void TolvaPlatform::SetVoiceVolume(int v) { GetTolvaClass().Call("SetVoiceVolume", v); }

void TolvaPlatform::UploadHeadIcon(const std::string& serverID, const std::string& characterID,
                                   const std::vector<std::uint8_t>& imageData) {
  GetTolvaClass().Call("UploadPersonalImage", "HeadIcon", serverID, characterID, imageData);
}
void TolvaPlatform::UploadRecentImage(const std::string& serverID, const std::string& characterID,
                                      const std::vector<std::uint8_t>& imageData) {
  GetTolvaClass().Call("UploadPersonalImage", "RecentImage", serverID, characterID, imageData);
}
void TolvaPlatform::UploadMessageImage(const std::vector<std::uint8_t>& largeImage,
                                       const std::vector<std::uint8_t>& smallImage) {
  GetTolvaClass().Call("UploadMessageImage", largeImage, smallImage);
}
std::string TolvaPlatform::GetEnvironment() { return GetTolvaClass().Call<std::string>("GetEnvironment"); }

}  // namespace sdk
