#include "sdk/Panel_Tolva_PC.h"

#include <chrono>
#include <filesystem>
#include <system_error>

#include "platform/core/Files.h"
#include "platform/core/Format.h"
#include "platform/core/Utf.h"
#include "platform/engine/ImageEncode.h"
#include "platform/engine/Log.h"
#include "platform/engine/Paths.h"
#include "platform/engine/Texture.h"
#include "platform/engine/render/FrameBuffer.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UIWidgets.h"
#include "sdk/QVButton.h"
#include "sdk/TolvaFunction.h"
#include "ui/InputFieldExtend.h"

namespace sdk {

namespace {

Panel_Tolva_PC::eTolvaStatus g_status = Panel_Tolva_PC::eTolvaStatus::None;

void SetActive(const engine::Ref<engine::GameObject>& ref, bool on) {
  if (engine::GameObject* go = ref.get()) go->SetActive(on);
}

void SetText(const engine::Ref<engine::Text>& ref, std::string text) {
  if (engine::Text* t = ref.get()) t->set_text(std::move(text));
}

void SetText(const engine::Ref<ui::InputFieldExtend>& ref, std::string text) {
  if (ui::InputFieldExtend* f = ref.get()) f->set_text(std::move(text));
}

std::string TextOf(const engine::Ref<ui::InputFieldExtend>& ref) {
  ui::InputFieldExtend* f = ref.get();
  return f ? f->text() : std::string();
}

// The pressed button is the field's object; a missing button matches nothing.
bool Is(engine::GameObject* btn, const engine::Ref<engine::GameObject>& field) { return btn && btn == field.get(); }

bool HasPlayerId() { return !TolvaFunction::GetPlayerId().empty(); }

}  // namespace

engine::Ref<Panel_Tolva_PC> Panel_Tolva_PC::current;

Panel_Tolva_PC::eTolvaStatus Panel_Tolva_PC::tolvaStatus() { return g_status; }
void Panel_Tolva_PC::set_tolvaStatus(eTolvaStatus status) { g_status = status; }

void Panel_Tolva_PC::ResetStatics() {
  current = nullptr;
  g_status = eTolvaStatus::None;
}

const std::vector<Panel_Tolva_PC::ObjectField>& Panel_Tolva_PC::ObjectFields() {
  using P = Panel_Tolva_PC;
  static const std::vector<ObjectField> fields = {
      {"GroupTolva", &P::GroupTolva},
      {"GroupTolvabackGround", &P::GroupTolvabackGround},
      {"btnTolva_MainClose", &P::btnTolva_MainClose},
      {"GroupTolva_Account", &P::GroupTolva_Account},
      {"btnTolva_facebook", &P::btnTolva_facebook},
      {"btnTolva_login", &P::btnTolva_login},
      {"btnTolva_create", &P::btnTolva_create},
      {"btnTolva_back", &P::btnTolva_back},
      {"GroupTolva_Argeement", &P::GroupTolva_Argeement},
      {"btnTolva_openArgeement", &P::btnTolva_openArgeement},
      {"GroupTolva_AccountLogin", &P::GroupTolva_AccountLogin},
      {"btnTolva_AccountLogin", &P::btnTolva_AccountLogin},
      {"btnTolva_AccountBack", &P::btnTolva_AccountBack},
      {"GroupTolva_Info", &P::GroupTolva_Info},
      {"btnTolva_InfoChangePwd", &P::btnTolva_InfoChangePwd},
      {"btnTolva_InfoLogin", &P::btnTolva_InfoLogin},
      {"GroupTolva_Main", &P::GroupTolva_Main},
      {"btnTolva_MainLogin", &P::btnTolva_MainLogin},
      {"btnTolva_BindFB", &P::btnTolva_BindFB},
      {"btnTolva_ChangePwd", &P::btnTolva_ChangePwd},
      {"btnTolva_SwitchAccount", &P::btnTolva_SwitchAccount},
      {"GroupTolva_ChangePassword", &P::GroupTolva_ChangePassword},
      {"btnTolva_ChangePassword", &P::btnTolva_ChangePassword},
      {"btnTolva_ChangePasswordBack", &P::btnTolva_ChangePasswordBack},
      {"GroupTolva_Msgbox", &P::GroupTolva_Msgbox},
      {"btnTolvaMsgbox_Yes", &P::btnTolvaMsgbox_Yes},
      {"btnTolvaMsgbox_No", &P::btnTolvaMsgbox_No},
  };
  return fields;
}

const std::vector<Panel_Tolva_PC::TextField>& Panel_Tolva_PC::TextFields() {
  using P = Panel_Tolva_PC;
  static const std::vector<TextField> fields = {
      {"lbTolva_InfoAccount", &P::lbTolva_InfoAccount},
      {"lbTolva_InfoPassword", &P::lbTolva_InfoPassword},
      {"lbTolva_InfoNotice", &P::lbTolva_InfoNotice},
      {"lbTolva_MainAccount", &P::lbTolva_MainAccount},
      {"lbTolva_ChangePasswordAccount", &P::lbTolva_ChangePasswordAccount},
      {"lbTolvaMsgboxTitle", &P::lbTolvaMsgboxTitle},
      {"lbTolvaMsgboxText", &P::lbTolvaMsgboxText},
  };
  return fields;
}

const std::vector<Panel_Tolva_PC::InputField>& Panel_Tolva_PC::InputFields() {
  using P = Panel_Tolva_PC;
  static const std::vector<InputField> fields = {
      {"ipTolva_Account", &P::ipTolva_Account, false},
      {"ipTolva_Password", &P::ipTolva_Password, true},
      {"ipTolva_oldPassword", &P::ipTolva_oldPassword, true},
      {"ipTolva_newPassword", &P::ipTolva_newPassword, true},
      {"ipTolva_confirmPassword", &P::ipTolva_confirmPassword, true},
  };
  return fields;
}

void Panel_Tolva_PC::MakePasswordEntry(ui::InputFieldExtend* field) {
  if (field) field->set_contentType(ui::InputFieldExtend::ContentType::Password);
}

void Panel_Tolva_PC::ResolveReferences() {
  auto pathOf = [this](const char* name) -> const std::string* {
    auto it = referencePaths.find(name);
    return it == referencePaths.end() || it->second.empty() ? nullptr : &it->second;
  };
  for (const ObjectField& f : ObjectFields())
    if (const std::string* path = pathOf(f.name); path && !(this->*f.member))
      this->*f.member = detail::FindSceneObject(*this, *path);
  for (const TextField& f : TextFields())
    if (const std::string* path = pathOf(f.name); path && !(this->*f.member))
      if (engine::GameObject* go = detail::FindSceneObject(*this, *path))
        this->*f.member = go->GetComponentInChildren<engine::Text>(true);
  for (const InputField& f : InputFields()) {
    if (const std::string* path = pathOf(f.name); path && !(this->*f.member))
      if (engine::GameObject* go = detail::FindSceneObject(*this, *path))
        this->*f.member = go->GetComponent<ui::InputFieldExtend>();
    // However the field was set, a password field is a password entry.
    if (f.password) MakePasswordEntry((this->*f.member).get());
  }
  if (const std::string* path = pathOf("toggleTolva_checkArgeement"); path && !toggleTolva_checkArgeement)
    if (engine::GameObject* go = detail::FindSceneObject(*this, *path))
      toggleTolva_checkArgeement = go->GetComponent<engine::Toggle>();
}

void Panel_Tolva_PC::Awake() {
  ResolveReferences();
  MarkUIDirty();
}

void Panel_Tolva_PC::Start() {
  set_tolvaStatus(eTolvaStatus::None);
  current = this;
  SetActive(GroupTolva_Msgbox, false);
}

void Panel_Tolva_PC::OnDisable() { _tolvaGroup = eTolvaPanelGroup::None; }

void Panel_Tolva_PC::onClose() { gameObject()->SetActive(false); }

void Panel_Tolva_PC::SwitchTolvaGroup(eTolvaPanelGroup group) {
  _tolvaGroup = group;
  MarkUIDirty();
}

std::string Panel_Tolva_PC::MaskedPassword(const std::string& password) {
  return std::string(core::ToUtf16(password).size(), '*');
}

void Panel_Tolva_PC::MarkUIDirty() {
  for (ObjectRef* group : {&GroupTolva_Account, &GroupTolva_AccountLogin, &GroupTolva_Argeement,
                           &GroupTolva_ChangePassword, &GroupTolva_Info, &GroupTolva_Main})
    SetActive(*group, false);
  const std::string accountLine = core::Format(kAccountLine, TolvaFunction::GetPlayerId());
  SetText(lbTolva_ChangePasswordAccount, accountLine);
  SetText(lbTolva_MainAccount, accountLine);
  SetText(lbTolva_InfoAccount, accountLine);
  switch (_tolvaGroup) {
    case eTolvaPanelGroup::Account:
      SetActive(GroupTolva_Account, true);
      SetActive(btnTolva_back, HasPlayerId());
      if (!TolvaFunction::GetArgeementStatus()) SetActive(GroupTolva_Argeement, true);
      break;
    case eTolvaPanelGroup::Main:
      SetActive(GroupTolva_Main, true);
      break;
    case eTolvaPanelGroup::Info:
      SetText(lbTolva_InfoAccount, core::Format(kAccountLine, TolvaFunction::GetPlayerId()));
      SetText(lbTolva_InfoPassword, core::Format(kPasswordLine, MaskedPassword(TolvaFunction::GetPassword())));
      SetActive(GroupTolva_Info, true);
      break;
    case eTolvaPanelGroup::AccountLogin:
      SetActive(GroupTolva_AccountLogin, true);
      break;
    case eTolvaPanelGroup::ChangePassword:
      SetActive(GroupTolva_ChangePassword, true);
      break;
    case eTolvaPanelGroup::None:
      _tolvaGroup = HasPlayerId() ? eTolvaPanelGroup::Main : eTolvaPanelGroup::Account;
      MarkUIDirty();
      break;
    default:
      break;
  }
}

void Panel_Tolva_PC::coBtnTolvaPCLogin(engine::GameObject* btn) {
  if (Is(btn, btnTolva_back)) {
    SwitchTolvaGroup(eTolvaPanelGroup::Main);
  } else if (Is(btn, btnTolva_facebook)) {
    if (HasPlayerId())
      RequestShowMsgbox_YesNo(kClearLoginAsk, [](MsgboxAck ack) {
        if (ack == MsgboxAck::Yes) TolvaFunction::ClearInfoForLogin();
      });
    set_tolvaStatus(eTolvaStatus::Login_FB);
  } else if (Is(btn, btnTolva_login)) {
    SetText(ipTolva_Account, TolvaFunction::GetPlayerId());
    SetText(ipTolva_Password, TolvaFunction::GetPassword());
    SwitchTolvaGroup(eTolvaPanelGroup::AccountLogin);
  } else if (Is(btn, btnTolva_create)) {
    engine::Toggle* toggle = toggleTolva_checkArgeement.get();
    if (TolvaFunction::GetArgeementStatus() || (toggle && toggle->isOn())) {
      if (!HasPlayerId()) {
        set_tolvaStatus(eTolvaStatus::Login_Guest);
        TolvaFunction::LoginByOneClickV2();
      } else {
        RequestShowMsgbox_YesNo(kClearLoginAsk, [](MsgboxAck ack) {
          if (ack == MsgboxAck::No) return;
          TolvaFunction::ClearInfoForLogin();
          TolvaFunction::LoginByOneClickV2();
          set_tolvaStatus(eTolvaStatus::Login_Guest);
        });
      }
    } else {
      RequestShowMsgbox_Confirm(kAcceptAgreementFirst, nullptr);
    }
  }
}

void Panel_Tolva_PC::coBtnTolvaPCAccountLogin(engine::GameObject* btn) {
  if (Is(btn, btnTolva_AccountBack)) {
    SetActive(GroupTolva_Account, true);
    SetActive(GroupTolva_AccountLogin, false);
  } else if (Is(btn, btnTolva_AccountLogin)) {
    set_tolvaStatus(eTolvaStatus::Login_Account);
    TolvaFunction::LoginByPlayerIDWithPassword(TextOf(ipTolva_Account), TextOf(ipTolva_Password));
  }
}

void Panel_Tolva_PC::coBtnTolvaPCMain(engine::GameObject* btn) {
  if (Is(btn, btnTolva_MainLogin)) {
    set_tolvaStatus(eTolvaStatus::Login_Default);
    TolvaFunction::LoginByOneClickV2();
  } else if (Is(btn, btnTolva_BindFB)) {
    set_tolvaStatus(eTolvaStatus::Bind_FB);
  } else if (Is(btn, btnTolva_SwitchAccount)) {
    SwitchTolvaGroup(eTolvaPanelGroup::Account);
  } else if (Is(btn, btnTolva_ChangePwd)) {
    SetText(ipTolva_oldPassword, TolvaFunction::GetPassword());
    SetText(ipTolva_newPassword, "");
    SetText(ipTolva_confirmPassword, "");
    SwitchTolvaGroup(eTolvaPanelGroup::ChangePassword);
  }
}

void Panel_Tolva_PC::coBtnTolvaPCInfoLogin(engine::GameObject* btn) {
  if (Is(btn, btnTolva_InfoChangePwd)) SwitchTolvaGroup(eTolvaPanelGroup::ChangePassword);
  // btnTolva_InfoLogin: nothing.
}

void Panel_Tolva_PC::coBtnTolvaChangePassword(engine::GameObject* btn) {
  if (Is(btn, btnTolva_ChangePassword)) {
    if (TolvaFunction::ModifyPassword(TextOf(ipTolva_newPassword), TextOf(ipTolva_confirmPassword)))
      set_tolvaStatus(eTolvaStatus::ChangePwd);
  } else if (Is(btn, btnTolva_ChangePasswordBack)) {
    SwitchTolvaGroup(eTolvaPanelGroup::Main);
  }
}

void Panel_Tolva_PC::coBtnTolvaMsgbox(engine::GameObject* btn) {
  _msgboxReply = true;
  if (_cbFunc) {
    // A copy: the callback may open the next box, which replaces the stored one.
    MsgboxCallbackFunc cb = _cbFunc;
    cb(Is(btn, btnTolvaMsgbox_Yes) ? MsgboxAck::Yes : MsgboxAck::No);
  }
  SetActive(GroupTolva_Msgbox, false);
}

void Panel_Tolva_PC::RequestShowMsgbox(const std::string& title, const std::string& content, MsgboxCallbackFunc cbFunc,
                                       bool enableCancel) {
  _cbFunc = std::move(cbFunc);
  SetText(lbTolvaMsgboxTitle, title);
  SetText(lbTolvaMsgboxText, content);
  SetActive(GroupTolva_Msgbox, true);
  SetActive(btnTolvaMsgbox_No, enableCancel);
}

void Panel_Tolva_PC::RequestShowMsgbox_YesNo(const std::string& content, MsgboxCallbackFunc cbFunc) {
  RequestShowMsgbox(kTitle, content, std::move(cbFunc), true);
}

void Panel_Tolva_PC::RequestShowMsgbox_Confirm(const std::string& content, MsgboxCallbackFunc cbFunc) {
  RequestShowMsgbox(kTitle, content, std::move(cbFunc), false);
}

engine::Routine Panel_Tolva_PC::RequestShowMsgbox_YesNo(std::string, std::string) {
  if (_msgboxReply) {
    engine::Debug::Log(kBusyLog);
    co_return;
  }
  while (!_msgboxReply) co_await engine::NextFrame{};
  _msgboxReply = false;
}

void Panel_Tolva_PC::doTolvaProcessSuccess(const MessageArgs&) {
  const eTolvaStatus status = tolvaStatus();
  if (status == eTolvaStatus::Login_Guest)
    SwitchTolvaGroup(eTolvaPanelGroup::Info);
  else if (status != eTolvaStatus::ChangePwd)
    onClose();
  if (status == eTolvaStatus::ChangePwd)
    RequestShowMsgbox_Confirm(kPasswordChanged, [this](MsgboxAck) { SwitchTolvaGroup(eTolvaPanelGroup::Main); });
}

std::string Panel_Tolva_PC::ErrorText(const MessageArgs& args) {
  const std::string* first = args.At(0);
  const std::string code = first ? *first : std::string();
  if (code != "41004") return core::Format("錯誤代碼[{0}]", code);
  const std::string* second = args.At(1);
  const std::string detail = second ? *second : std::string();
  if (detail == "1") return "帳號不存在";
  if (detail == "2") return "帳號或密碼錯誤";
  if (detail == "3") return "帳號已暫時鎖定，請稍後再試";
  if (detail == "4") return "參數格式錯誤";
  return core::Format("錯誤代碼41004-[{0}]", detail);
}

void Panel_Tolva_PC::doTolvaProcessError(const MessageArgs& args) {
  RequestShowMsgbox_Confirm(ErrorText(args), nullptr);
}

engine::Routine Panel_Tolva_PC::coFirstGustLogin() {
  co_await coTakePhoto();
  onClose();
}

engine::Routine Panel_Tolva_PC::coTakePhoto() {
  namespace fs = std::filesystem;
  const std::string folder = engine::Paths::PersistentData() + "/ScreenShots";
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) fs::create_directories(folder, ec);
  const std::string path = folder + "/" + GetNowTimeStamp() + ".png";
  engine::Surface& screen = engine::FrameBuffer::Screen();
  engine::Texture2D* shot = engine::Texture2D::Create(screen.width(), screen.height());
  engine::ReadPixels(*shot, engine::Rect(0.0f, 0.0f, static_cast<float>(screen.width()), static_cast<float>(screen.height())),
                     0, 0);
  const std::vector<std::uint8_t> png = engine::ImageConversion::EncodeToPNG(*shot);
  engine::Object::DestroyImmediate(shot);
  if (std::error_code err = core::files::ReplaceFile(path, png)) {
    // The file would never appear: end here rather than wait for ever.
    engine::Debug::LogError("screen shot not written: " + path + ": " + err.message());
    co_return;
  }
  while (!fs::exists(path, ec)) co_await engine::NextFrame{};
}

std::string Panel_Tolva_PC::GetNowTimeStamp() {
  using namespace std::chrono;
  return std::to_string(duration_cast<seconds>(system_clock::now().time_since_epoch()).count());
}

}  // namespace sdk
