#pragma once
// The SDK's own platform (agent "1"): login, binding and password outcomes, the
// additional-protocol replies, voice messages, image uploads and settings; and the
// wrapper of the static methods of the Java class "com.quvane.tolva.platform.TolvaPlatform"
// (the SDK's panels, web pages, voice, volume, system settings, image uploads and the
// additional protocols). Every message first logs "DoMessageProcess, " and its code (a
// code that is not a number as kCodeNotANumber).

#include <cstdint>
#include <string>
#include <vector>

#include "sdk/JavaHandle.h"
#include "sdk/PlatformTable.h"

namespace sdk {

class TolvaPlatform : public PlatformSingleton<TolvaPlatform> {
 public:
  using dMsgProcess = Delegate<MessageArgs>;

  static constexpr const char* kJavaClass = "com.quvane.tolva.platform.TolvaPlatform";
  static constexpr const char* kCodeNotANumber = "(not a number)";

  static constexpr const char* TOLVA_PLATFORM_TEST_MSG = "0";
  static constexpr const char* TOLVA_PLATFORM_MSG_SUCCESS = "1";
  static constexpr const char* TOLVA_PLATFORM_MSG_ERROR = "2";
  static constexpr const char* TOLVA_PLATFORM_MSG_NET_ERROR = "3";
  static constexpr const char* TOLVA_PLATFORM_MSG_BIND_SUCCESS = "4";
  static constexpr const char* TOLVA_PLATFORM_MSG_MODIFY_SUCCESS = "5";
  static constexpr const char* TOLVA_PLATFORM_MSG_PASSWORD_HAD_BEEN_MODIFIED = "6";
  static constexpr const char* TOLVA_PLATFORM_MSG_ADD_PROTOCOL = "9";
  static constexpr const char* TOLVA_PLATFORM_MSG_CLEAR_USERINFO = "10";
  static constexpr const char* TOLVA_PLATFORM_MSG_VOICE_MESSAGE_UPLOAD_RESULT = "11";
  static constexpr const char* TOLVA_PLATFORM_MSG_VOICE_PLAY_COMPLETE = "12";
  static constexpr const char* TOLVA_PLATFORM_MSG_VOICE_PLAY_ERROR = "13";
  static constexpr const char* TOLVA_PLATFORM_MSG_LOGIN_VIEW_CLOSE = "14";
  static constexpr const char* TOLVA_PLATFORM_MSG_USER_CANCEL_VOICE_PERMISSION = "15";
  static constexpr const char* TOLVA_PLATFORM_MSG_VOICE_PERMISSION_DENY = "16";
  static constexpr const char* TOLVA_PLATFORM_MSG_IMAGE_PERSONAL_UPLOAD_RESULT = "17";
  static constexpr const char* TOLVA_PLATFORM_MSG_IMAGE_MESSAGE_UPLOAD_RESULT = "18";
  static constexpr const char* TOLVA_PLATFORM_MSG_USER_RULE_NEED_UPDATE = "19";
  static constexpr const char* TOLVA_PLATFORM_MSG_GET_QV_WEB_URL = "20";
  static constexpr const char* TOLVA_PLATFORM_MSG_UNBIND_SUCCESS = "21";
  static constexpr const char* TOLVA_PLATFORM_MSG_GET_SETTINGS_COMPLETE = "22";
  static constexpr const char* TOLVA_PLATFORM_MSG_NEED_RELOGIN = "23";
  static constexpr const char* TOLVA_PLATFORM_MSG_VOICE_PERSONAL_UPLOAD_RESULT = "24";
  static constexpr const char* TOLVA_PLATFORM_MSG_VOICE_RECORD_COMPLETE = "25";

  // --- Result delegates ---
  static inline dMsgProcess doMsgProcessDelegateSuccess{"TolvaPlatform.doMsgProcessDelegateSuccess"};
  static inline dMsgProcess doMsgProcessDelegateError{"TolvaPlatform.doMsgProcessDelegateError"};
  static inline dMsgProcess doMsgProcessDelegateTest{"TolvaPlatform.doMsgProcessDelegateTest"};
  static inline dMsgProcess doMsgProcessDelegateNetError{"TolvaPlatform.doMsgProcessDelegateNetError"};
  static inline dMsgProcess doMsgProcessDelegateBindSuccess{"TolvaPlatform.doMsgProcessDelegateBindSuccess"};
  static inline dMsgProcess doMsgProcessDelegateModifySuccess{"TolvaPlatform.doMsgProcessDelegateModifySuccess"};
  static inline dMsgProcess doMsgProcessDelegatePasswordHadBeenModified{
      "TolvaPlatform.doMsgProcessDelegatePasswordHadBeenModified"};
  static inline dMsgProcess doMsgProcessDelegateClearUserInfo{"TolvaPlatform.doMsgProcessDelegateClearUserInfo"};
  static inline dMsgProcess doMsgProcessVoiceMessageUploadSuccess{"TolvaPlatform.doMsgProcessVoiceMessageUploadSuccess"};
  static inline dMsgProcess doMsgProcessVoiceMessageUploadFail{"TolvaPlatform.doMsgProcessVoiceMessageUploadFail"};
  static inline dMsgProcess doMsgProcessVoicePersonalUploadSuccess{
      "TolvaPlatform.doMsgProcessVoicePersonalUploadSuccess"};
  static inline dMsgProcess doMsgProcessVoicePersonalUploadFail{"TolvaPlatform.doMsgProcessVoicePersonalUploadFail"};
  static inline dMsgProcess doMsgProcessVoiceRecordComplete{"TolvaPlatform.doMsgProcessVoiceRecordComplete"};
  static inline dMsgProcess doMsgProcessVoicePlayComplete{"TolvaPlatform.doMsgProcessVoicePlayComplete"};
  static inline dMsgProcess doMsgProcessVoicePlayError{"TolvaPlatform.doMsgProcessVoicePlayError"};
  static inline dMsgProcess doMsgProcessGetQVWebURL{"TolvaPlatform.doMsgProcessGetQVWebURL"};
  static inline dMsgProcess doMsgProcessLoginViewClose{"TolvaPlatform.doMsgProcessLoginViewClose"};
  static inline dMsgProcess doMsgProcessUserCancelVoicePermission{"TolvaPlatform.doMsgProcessUserCancelVoicePermission"};
  static inline dMsgProcess doMsgProcessVoicePermissionDeny{"TolvaPlatform.doMsgProcessVoicePermissionDeny"};
  static inline dMsgProcess doMsgProcessImagePersonalUploadSuccess{
      "TolvaPlatform.doMsgProcessImagePersonalUploadSuccess"};
  static inline dMsgProcess doMsgProcessImagePersonalUploadFail{"TolvaPlatform.doMsgProcessImagePersonalUploadFail"};
  static inline dMsgProcess doMsgProcessImageMessageUploadSuccess{"TolvaPlatform.doMsgProcessImageMessageUploadSuccess"};
  static inline dMsgProcess doMsgProcessImageMessageUploadFail{"TolvaPlatform.doMsgProcessImageMessageUploadFail"};
  static inline dMsgProcess doMsgProcessUserRuleNeedsUpdate{"TolvaPlatform.doMsgProcessUserRuleNeedsUpdate"};
  static inline dMsgProcess doMsgProcessDelegateUnBindSuccess{"TolvaPlatform.doMsgProcessDelegateUnBindSuccess"};
  static inline dMsgProcess doMsgProcessDelegateGetSettingComplete{
      "TolvaPlatform.doMsgProcessDelegateGetSettingComplete"};
  static inline dMsgProcess doMsgProcessDelegateNeedRelogin{"TolvaPlatform.doMsgProcessDelegateNeedRelogin"};

  TolvaPlatform();

  // Logs "DoMessageProcess, <code>", then runs the code's handler; false without one.
  bool DoMessageProcess(const std::string& msg, const MessageArgs& args);

  // The handler of code "9": the reply number read from the first argument's JSON.
  static void MsgProcessAdditionalProtocol(const MessageArgs& args);

  // --- Requests (static Java calls; none waits for an outcome) ---
  static void OpenLoginAccountPanel();
  static void OpenUserCenterPanel();
  // Both passwords are secrets.
  static void ModifyPassword(const std::string& newpass, const std::string& confirmnewpass);

  // Reached through Instance() (the additional protocols).
  void AdditionalTolvaProtocol(int addition_cmd, const std::vector<std::string>& args);
  void AdditionalGameProtocol(int addition_cmd, const std::vector<std::string>& args);
  void AdditionalApiProtocol(int addition_cmd, const std::vector<std::string>& args);

  static void UseSystemData(bool enable);
  static void WebBillingTest_SendTradeData();

  static void OpenPrivacyPanel();
  static void OpenReadmePanel();
  static void OpenModifyPasswordPanel();
  static void OpenLoginPasswordPanel();
  static void OpenTelephoneVertifyPanel();
  static void OpenPlatformBindingPanel();
  static void OpenFanPagePanel();
  static void OpenNewsPanel();
  static void OpenFaqPanel();

  static void OpenURL(const std::string& url, bool useTitleBar, const std::string& title);
  static void OpenURLWithFullScreen(const std::string& url, bool useTitleBar, const std::string& title);

  static void RecordStart_SyncLock(int sec, bool autoUpload);
  static void RecordStart_SyncLock(bool autoUpload);
  static void RecordPersonalVoiceStart_SyncLock(const std::string& serverID, const std::string& characterID,
                                                int voiceKey, int sec, bool autoUpload);
  static void RecordPersonalVoiceStart_SyncLock(const std::string& serverID, const std::string& characterID,
                                                int voiceKey, bool autoUpload);
  static void RecordStop_SyncLock();
  static void RecordCancel_SyncLock();
  static void PlayTemporaryVoice();
  static void StopTemporaryVoice();
  static void UploadTemporaryVoice();
  static void GiveUpTemporaryVoice();
  static bool IsPlayingTemporaryVoice();
  static void AdjustVolumeShowUI();
  // iOS only: logs "CloseVolumeUI, IOS Only." and calls nothing.
  static void CloseVolumeUI();
  static void DownloadAndPlayFile(const std::string& downloadKey);
  static void StopPlayingFile(const std::string& downloadKey);
  static bool IsPlayingFile(const std::string& downloadKey);
  static void StopAllPlayingFiles();
  static void SetEnableMultiVoicePlayer(bool enabled);

  static void SetValue_SystemSetting(const std::string& key, const std::string& value);
  static std::string GetValue_SystemSetting(const std::string& key);
  static int GetMAXVolume();
  static int GetVolume();
  static void SetVolume(int v);
  static void SetVoiceVolume(int v);

  static void UploadHeadIcon(const std::string& serverID, const std::string& characterID,
                             const std::vector<std::uint8_t>& imageData);
  static void UploadRecentImage(const std::string& serverID, const std::string& characterID,
                                const std::vector<std::uint8_t>& imageData);
  static void UploadMessageImage(const std::vector<std::uint8_t>& largeImage,
                                 const std::vector<std::uint8_t>& smallImage);
  static std::string GetEnvironment();

  // The Java class's handle, opened on first use and kept.
  static JavaStatics& GetTolvaClass();
};

}  // namespace sdk
