#pragma once
// The publisher SDK's login panel for PC builds: an account screen (guest and account
// log-in), a main screen, an info screen after a guest log-in, an account-login form, a
// password-change form and a message box. Every account action goes to TolvaFunction.
// The scene data places it and binds the button handlers to the buttons' clicks; each
// handler takes the pressed button's object and does nothing for one it does not know.
//
// The input fields are the program's input fields (read and written through their
// text); the panel makes its password fields password entries, masked on screen. The
// stored password shown on the info screen is masked, one asterisk per character.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "sdk/MessageArgs.h"

namespace engine {
class Text;
class Toggle;
}  // namespace engine

namespace ui {
class InputFieldExtend;
}  // namespace ui

namespace sdk {

class Panel_Tolva_PC : public engine::MonoBehaviour {
  Z5_COMPONENT(Panel_Tolva_PC, engine::MonoBehaviour)
 public:
  enum class eTolvaStatus { None = 0, ChangePwd = 1, Login_FB = 2, Login_Guest = 3, Login_Account = 4, Login_Default = 5, Bind_FB = 6 };
  enum class eTolvaPanelGroup { None = 0, Account = 1, Main = 2, Info = 3, AccountLogin = 4, ChangePassword = 5 };
  enum class MsgboxAck { Yes = 0, No = 1, Close = 2 };
  using MsgboxCallbackFunc = std::function<void(MsgboxAck)>;

  static constexpr const char* kTitle = "溫馨提醒";
  static constexpr const char* kClearLoginAsk = "此操作會清除您目前的相關登入資訊，是否繼續?";
  static constexpr const char* kAcceptAgreementFirst = "請先許可使用者合約，再進行登入";
  static constexpr const char* kPasswordChanged = "密碼修改成功!";
  static constexpr const char* kAccountLine = "<color=#767676FF><b>帳號：</b></color><color=#FF532B>{0}</color>";
  static constexpr const char* kPasswordLine = "<color=#767676FF><b>密碼：</b></color><color=#FF532B>{0}</color>";
  static constexpr const char* kBusyLog = "coRequestShowMsgbox is Busy.";

  // The live panel, set before its first frame.
  static engine::Ref<Panel_Tolva_PC> current;
  static bool IsExist() { return current.get() != nullptr; }
  static eTolvaStatus tolvaStatus();
  static void set_tolvaStatus(eTolvaStatus status);

  // Scene references.
  using ObjectRef = engine::Ref<engine::GameObject>;
  using TextRef = engine::Ref<engine::Text>;
  using InputRef = engine::Ref<ui::InputFieldExtend>;
  ObjectRef GroupTolva, GroupTolvabackGround, btnTolva_MainClose;
  ObjectRef GroupTolva_Account, btnTolva_facebook, btnTolva_login, btnTolva_create, btnTolva_back;
  ObjectRef GroupTolva_Argeement, btnTolva_openArgeement;
  engine::Ref<engine::Toggle> toggleTolva_checkArgeement;
  ObjectRef GroupTolva_AccountLogin;
  InputRef ipTolva_Account, ipTolva_Password;
  ObjectRef btnTolva_AccountLogin, btnTolva_AccountBack;
  ObjectRef GroupTolva_Info;
  TextRef lbTolva_InfoAccount, lbTolva_InfoPassword, lbTolva_InfoNotice;
  ObjectRef btnTolva_InfoChangePwd, btnTolva_InfoLogin;
  ObjectRef GroupTolva_Main;
  TextRef lbTolva_MainAccount;
  ObjectRef btnTolva_MainLogin, btnTolva_BindFB, btnTolva_ChangePwd, btnTolva_SwitchAccount;
  ObjectRef GroupTolva_ChangePassword;
  TextRef lbTolva_ChangePasswordAccount;
  InputRef ipTolva_oldPassword, ipTolva_newPassword, ipTolva_confirmPassword;
  ObjectRef btnTolva_ChangePassword, btnTolva_ChangePasswordBack;
  ObjectRef GroupTolva_Msgbox;
  TextRef lbTolvaMsgboxTitle, lbTolvaMsgboxText;
  ObjectRef btnTolvaMsgbox_Yes, btnTolvaMsgbox_No;

  // Scene data: reference name -> object path, resolved when the panel is created.
  std::map<std::string, std::string, std::less<>> referencePaths;

  eTolvaPanelGroup _tolvaGroup = eTolvaPanelGroup::None;
  bool _msgboxReply = false;
  MsgboxCallbackFunc _cbFunc;

  void Awake() override;
  void Start() override;
  void OnDisable() override;

  void coBtnTolvaPCLogin(engine::GameObject* btn);
  void coBtnTolvaPCAccountLogin(engine::GameObject* btn);
  void coBtnTolvaPCMain(engine::GameObject* btn);
  void coBtnTolvaPCInfoLogin(engine::GameObject* btn);
  void coBtnTolvaChangePassword(engine::GameObject* btn);
  void coBtnTolvaMsgbox(engine::GameObject* btn);
  void coBtnOpenArgeement(engine::GameObject*) {}
  void onClose();

  void SetFoucusBtn() {}
  void InitEventListener() {}
  void SetTolvaActionStatus(eTolvaStatus status) { set_tolvaStatus(status); }
  void SwitchTolvaGroup(eTolvaPanelGroup group);
  void MarkUIDirty();

  void RequestShowMsgbox(const std::string& title, const std::string& content, MsgboxCallbackFunc cbFunc,
                         bool enableCancel);
  void RequestShowMsgbox_YesNo(const std::string& content, MsgboxCallbackFunc cbFunc);
  void RequestShowMsgbox_Confirm(const std::string& content, MsgboxCallbackFunc cbFunc);
  // The routine form: waits for a message-box reply without showing a box.
  engine::Routine RequestShowMsgbox_YesNo(std::string title, std::string content);

  void doTolvaProcessSuccess(const MessageArgs& args);
  void doTolvaProcessError(const MessageArgs& args);
  // The text of the error box for the result's first two arguments.
  static std::string ErrorText(const MessageArgs& args);

  engine::Routine coFirstGustLogin();
  engine::Routine coTakePhoto();
  static std::string GetNowTimeStamp();

  // The password line's value: one asterisk per character of the stored password.
  static std::string MaskedPassword(const std::string& password);

  // Every scene reference by its field name, for the scene data and the script surface.
  struct ObjectField {
    const char* name;
    ObjectRef Panel_Tolva_PC::*member;
  };
  struct TextField {
    const char* name;
    TextRef Panel_Tolva_PC::*member;
  };
  struct InputField {
    const char* name;
    InputRef Panel_Tolva_PC::*member;
    bool password;
  };
  static const std::vector<ObjectField>& ObjectFields();
  static const std::vector<TextField>& TextFields();
  static const std::vector<InputField>& InputFields();
  // Makes the field a password entry (masked on screen); a null field is left alone.
  static void MakePasswordEntry(ui::InputFieldExtend* field);

  static void ResetStatics();

 private:
  void ResolveReferences();
};

}  // namespace sdk
