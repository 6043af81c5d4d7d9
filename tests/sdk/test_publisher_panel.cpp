// The PC login panel: the screen it shows with and without a player id, the account
// and password lines (the password never shown), the input fields (the password ones
// masked on screen while the panel reads their text), the button handlers and their account
// calls, the message box and its callbacks, the account results, its lifecycle, the
// reply-waiting routine and its scene data.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/Paths.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UIWidgets.h"
#include "platform/java/Journal.h"
#include "platform/java/StandInKilnPluginAccount.h"
#include "sdk/LoginMgr.h"
#include "sdk/Panel_Tolva_PC.h"
#include "sdk/TolvaFunction.h"
#include "ui/InputFieldExtend.h"
#include "ui/bind_ui.h"
#include "ui/TextExtend.h"
#include "test_sdk_fixture.h"
#include "tests/fixtures/ScriptTest.h"

namespace sdk::test {
namespace {

using engine::GameObject;
using P = Panel_Tolva_PC;
using Group = P::eTolvaPanelGroup;
using Status = P::eTolvaStatus;
using Ack = P::MsgboxAck;
namespace plugin = java::StandInKilnPlugin;

class PanelTest : public PlatformTest {
 protected:
  // A panel whose references are all set: groups and buttons as plain objects, labels
  // as text labels, input fields with their labels, the agreement toggle off.
  P* MakePanel() {
    GameObject* go = GameObject::Create("Panel_Tolva_PC", true);
    go->SetActive(false);  // filled in before it wakes
    auto* p = go->AddComponent<P>();
    for (const P::ObjectField& f : P::ObjectFields()) {
      GameObject* child = GameObject::Create(f.name, true);
      child->transform()->SetParent(go->transform());
      p->*f.member = child;
    }
    for (const P::TextField& f : P::TextFields()) {
      GameObject* child = GameObject::Create(f.name, true);
      child->transform()->SetParent(go->transform());
      p->*f.member = child->AddComponent<engine::Text>();
    }
    for (const P::InputField& f : P::InputFields()) p->*f.member = MakeInputField(go, f.name);
    GameObject* toggle = GameObject::Create("toggle", true);
    toggle->transform()->SetParent(go->transform());
    p->toggleTolva_checkArgeement = toggle->AddComponent<engine::Toggle>();
    p->toggleTolva_checkArgeement->SetIsOnWithoutNotify(false);
    go->SetActive(true);  // wakes: refreshes with the references set
    Steps(1);
    java::Journal::Clear();
    return p;
  }
  // An input field below the parent, its label a child of it, the field's default settings.
  static ui::InputFieldExtend* MakeInputField(GameObject* parent, const char* name) {
    GameObject* go = GameObject::Create(name, true);
    go->transform()->SetParent(parent->transform());
    static_cast<engine::RectTransform*>(go->transform())->sizeDelta = {400, 40};
    GameObject* labelGo = GameObject::Create("Text", true);
    labelGo->transform()->SetParent(go->transform());
    static_cast<engine::RectTransform*>(labelGo->transform())->sizeDelta = {400, 40};
    auto* field = go->AddComponent<ui::InputFieldExtend>();
    field->m_TextComponent = labelGo->AddComponent<ui::TextExtend>();
    return field;
  }
  void GuestLogin() {
    TolvaFunction::LoginByOneClickV2();
    Steps(7);
    java::Journal::Clear();
    log_.Clear();
  }
  static bool Shown(const engine::Ref<GameObject>& go) { return go->activeSelf(); }
  static std::string TextOf(const engine::Ref<engine::Text>& t) { return t->text(); }
  static std::string TextOf(const engine::Ref<ui::InputFieldExtend>& f) { return f->text(); }
  // What the field's label shows.
  static std::string Shows(const engine::Ref<ui::InputFieldExtend>& f) { return f->textComponent()->text(); }
  static int Calls(const char* method) { return java::Journal::Count(plugin::kLoginMgr, method); }
  static std::string AccountLine(const std::string& id) {
    return "<color=#767676FF><b>帳號：</b></color><color=#FF532B>" + id + "</color>";
  }
  // The screens' groups that are shown, by name.
  static std::vector<std::string> Screens(P* p) {
    std::vector<std::string> out;
    for (auto [name, g] : {std::pair<const char*, engine::Ref<GameObject>*>{"Account", &p->GroupTolva_Account},
                           {"AccountLogin", &p->GroupTolva_AccountLogin},
                           {"Argeement", &p->GroupTolva_Argeement},
                           {"ChangePassword", &p->GroupTolva_ChangePassword},
                           {"Info", &p->GroupTolva_Info},
                           {"Main", &p->GroupTolva_Main}})
      if (*g && (*g)->activeSelf()) out.emplace_back(name);
    return out;
  }
};

using Names = std::vector<std::string>;

TEST_F(PanelTest, WithoutAPlayerIdItShowsTheAccountScreenAndTheAgreement) {
  P* p = MakePanel();
  EXPECT_EQ(p->_tolvaGroup, Group::Account);
  EXPECT_EQ(Screens(p), (Names{"Account", "Argeement"}));
  EXPECT_FALSE(Shown(p->btnTolva_back));
  EXPECT_EQ(TextOf(p->lbTolva_MainAccount), AccountLine(""));
  // Started: the live panel, no status, the box hidden.
  EXPECT_TRUE(P::IsExist());
  EXPECT_EQ(P::current.get(), p);
  EXPECT_EQ(P::tolvaStatus(), Status::None);
  EXPECT_FALSE(Shown(p->GroupTolva_Msgbox));
}

TEST_F(PanelTest, CreateWithoutTheAgreementAsksForItFirst) {
  P* p = MakePanel();
  p->coBtnTolvaPCLogin(p->btnTolva_create.get());
  EXPECT_TRUE(Shown(p->GroupTolva_Msgbox));
  EXPECT_EQ(TextOf(p->lbTolvaMsgboxTitle), "溫馨提醒");
  EXPECT_EQ(TextOf(p->lbTolvaMsgboxText), "請先許可使用者合約，再進行登入");
  EXPECT_FALSE(Shown(p->btnTolvaMsgbox_No));
  EXPECT_EQ(Calls("LoginByOneClickV2"), 0);
  p->coBtnTolvaMsgbox(p->btnTolvaMsgbox_Yes.get());
  EXPECT_FALSE(Shown(p->GroupTolva_Msgbox));
  EXPECT_TRUE(p->_msgboxReply);
  EXPECT_EQ(P::tolvaStatus(), Status::None);

  // With the toggle on and no player id: a guest login at once.
  p->toggleTolva_checkArgeement->SetIsOnWithoutNotify(true);
  p->coBtnTolvaPCLogin(p->btnTolva_create.get());
  EXPECT_EQ(P::tolvaStatus(), Status::Login_Guest);
  EXPECT_EQ(Calls("LoginByOneClickV2"), 1);
}

TEST_F(PanelTest, WithAPlayerIdItShowsTheMainScreenAndCreateAsksBeforeClearing) {
  GuestLogin();
  const std::string id = TolvaFunction::GetPlayerId();
  ASSERT_FALSE(id.empty());
  P* p = MakePanel();
  EXPECT_EQ(Screens(p), Names{"Main"});
  for (auto* label : {&p->lbTolva_MainAccount, &p->lbTolva_InfoAccount, &p->lbTolva_ChangePasswordAccount})
    EXPECT_EQ(TextOf(*label), AccountLine(id));
  p->coBtnTolvaPCMain(p->btnTolva_SwitchAccount.get());
  EXPECT_EQ(Screens(p), (Names{"Account", "Argeement"}));
  EXPECT_TRUE(Shown(p->btnTolva_back));

  p->toggleTolva_checkArgeement->SetIsOnWithoutNotify(true);
  p->coBtnTolvaPCLogin(p->btnTolva_create.get());
  EXPECT_TRUE(Shown(p->btnTolvaMsgbox_No));
  EXPECT_EQ(TextOf(p->lbTolvaMsgboxText), "此操作會清除您目前的相關登入資訊，是否繼續?");
  EXPECT_EQ(Calls("LoginByOneClickV2"), 0);
  p->coBtnTolvaMsgbox(p->btnTolvaMsgbox_No.get());
  EXPECT_EQ(Calls("LoginByOneClickV2"), 0);
  EXPECT_EQ(P::tolvaStatus(), Status::None);
  // Yes goes on.
  p->coBtnTolvaPCLogin(p->btnTolva_create.get());
  p->coBtnTolvaMsgbox(p->btnTolvaMsgbox_Yes.get());
  EXPECT_EQ(Calls("ClearTolvaInfoForLogin"), 1);
  EXPECT_EQ(Calls("LoginByOneClickV2"), 1);
  EXPECT_EQ(P::tolvaStatus(), Status::Login_Guest);
}

TEST_F(PanelTest, FacebookAsksOnlyWithAPlayerIdAndStartsNoLogin) {
  P* p = MakePanel();
  p->coBtnTolvaPCLogin(p->btnTolva_facebook.get());
  EXPECT_FALSE(Shown(p->GroupTolva_Msgbox));
  EXPECT_EQ(P::tolvaStatus(), Status::Login_FB);
  GuestLogin();
  p->coBtnTolvaPCLogin(p->btnTolva_facebook.get());
  EXPECT_TRUE(Shown(p->GroupTolva_Msgbox));
  p->coBtnTolvaMsgbox(p->btnTolvaMsgbox_Yes.get());
  EXPECT_EQ(Calls("ClearTolvaInfoForLogin"), 1);
  EXPECT_EQ(Calls("LoginByFacebook") + Calls("LoginByQuvaneFacebook"), 0);
}

TEST_F(PanelTest, TheInfoScreenMasksThePassword) {
  GuestLogin();
  const std::string password = TolvaFunction::GetPassword();
  ASSERT_FALSE(password.empty());
  P* p = MakePanel();
  p->SwitchTolvaGroup(Group::Info);
  EXPECT_EQ(Screens(p), Names{"Info"});
  const std::string line = TextOf(p->lbTolva_InfoPassword);
  EXPECT_EQ(line, "<color=#767676FF><b>密碼：</b></color><color=#FF532B>" + std::string(password.size(), '*') + "</color>");
  EXPECT_EQ(line.find(password), std::string::npos);
  EXPECT_FALSE(log_.Contains(password));
  // One asterisk per character, counted in UTF-16 units.
  EXPECT_EQ(P::MaskedPassword("密碼a"), "***");
  EXPECT_EQ(P::MaskedPassword(""), "");
}

TEST_F(PanelTest, AccountLoginFormSendsTheFieldsAndGoesBackWithoutChangingTheGroup) {
  GuestLogin();
  P* p = MakePanel();
  p->coBtnTolvaPCLogin(p->btnTolva_login.get());
  EXPECT_EQ(Screens(p), Names{"AccountLogin"});
  EXPECT_EQ(TextOf(p->ipTolva_Account), TolvaFunction::GetPlayerId());
  EXPECT_EQ(TextOf(p->ipTolva_Password), TolvaFunction::GetPassword());
  p->coBtnTolvaPCAccountLogin(p->btnTolva_AccountLogin.get());
  EXPECT_EQ(P::tolvaStatus(), Status::Login_Account);
  auto call = java::Journal::Last(plugin::kLoginMgr, "LoginByPlayerIDWithPassword");
  ASSERT_TRUE(call);
  EXPECT_EQ(call->Arg(0).AsString(), TolvaFunction::GetPlayerId());
  p->coBtnTolvaPCAccountLogin(p->btnTolva_AccountBack.get());
  EXPECT_EQ(Screens(p), Names{"Account"});
  EXPECT_EQ(p->_tolvaGroup, Group::AccountLogin);
}

TEST_F(PanelTest, PasswordFieldsShowAsterisksWhileThePanelReadsTheRealText) {
  GuestLogin();
  const std::string id = TolvaFunction::GetPlayerId();
  P* p = MakePanel();
  using CT = ui::InputFieldExtend::ContentType;
  for (const P::InputField& f : P::InputFields())
    EXPECT_EQ((p->*f.member)->contentType(), f.password ? CT::Password : CT::Standard) << f.name;

  // Filled by the panel: the account shown as it is, the password masked.
  p->coBtnTolvaPCLogin(p->btnTolva_login.get());
  EXPECT_EQ(Shows(p->ipTolva_Account), id);
  const std::string stored = TolvaFunction::GetPassword();
  ASSERT_FALSE(stored.empty());
  EXPECT_EQ(Shows(p->ipTolva_Password), std::string(stored.size(), '*'));

  // Typed by the player: the login and the change send the real text, which is never
  // shown nor logged (asterisks would fail the password format and send nothing).
  p->ipTolva_Password->set_text(std::string("abc12345"));
  EXPECT_EQ(Shows(p->ipTolva_Password), "********");
  p->coBtnTolvaPCAccountLogin(p->btnTolva_AccountLogin.get());
  EXPECT_EQ(Calls("LoginByPlayerIDWithPassword"), 1);
  EXPECT_TRUE(Warnings().empty());
  p->coBtnTolvaPCMain(p->btnTolva_ChangePwd.get());
  EXPECT_EQ(Shows(p->ipTolva_oldPassword), std::string(stored.size(), '*'));
  p->ipTolva_newPassword->set_text(std::string("Secret777"));
  p->ipTolva_confirmPassword->set_text(std::string("Secret777"));
  for (auto* f : {&p->ipTolva_newPassword, &p->ipTolva_confirmPassword}) EXPECT_EQ(Shows(*f), "*********");
  p->coBtnTolvaChangePassword(p->btnTolva_ChangePassword.get());
  EXPECT_EQ(plugin::LastNewPassword(), "Secret777");
  for (const std::string& secret : {stored, std::string("abc12345"), std::string("Secret777")})
    EXPECT_FALSE(log_.Contains(secret)) << secret;
}

TEST_F(PanelTest, MainScreenButtons) {
  GuestLogin();
  P* p = MakePanel();
  p->coBtnTolvaPCMain(p->btnTolva_BindFB.get());
  EXPECT_EQ(P::tolvaStatus(), Status::Bind_FB);
  EXPECT_EQ(java::Journal::Calls().size(), 0u);
  p->coBtnTolvaPCMain(p->btnTolva_MainLogin.get());
  EXPECT_EQ(P::tolvaStatus(), Status::Login_Default);
  EXPECT_EQ(Calls("LoginByOneClickV2"), 1);
  p->ipTolva_newPassword->set_text("typed");
  p->coBtnTolvaPCMain(p->btnTolva_ChangePwd.get());
  EXPECT_EQ(Screens(p), Names{"ChangePassword"});
  EXPECT_EQ(TextOf(p->ipTolva_oldPassword), TolvaFunction::GetPassword());
  EXPECT_EQ(TextOf(p->ipTolva_newPassword), "");
  EXPECT_EQ(TextOf(p->ipTolva_confirmPassword), "");
  p->coBtnTolvaChangePassword(p->btnTolva_ChangePasswordBack.get());
  EXPECT_EQ(Screens(p), Names{"Main"});
  p->coBtnTolvaPCInfoLogin(p->btnTolva_InfoChangePwd.get());
  EXPECT_EQ(Screens(p), Names{"ChangePassword"});
  p->coBtnTolvaPCInfoLogin(p->btnTolva_InfoLogin.get());
  EXPECT_EQ(Screens(p), Names{"ChangePassword"});
  p->coBtnTolvaPCLogin(p->btnTolva_back.get());
  EXPECT_EQ(Screens(p), Names{"Main"});
}

TEST_F(PanelTest, PasswordChangeSetsTheStatusOnlyWhenTheChangeIsAccepted) {
  P* p = MakePanel();
  p->ipTolva_newPassword->set_text("abc12345");
  p->ipTolva_confirmPassword->set_text("abc12345");
  p->coBtnTolvaChangePassword(p->btnTolva_ChangePassword.get());  // no login session: refused
  EXPECT_EQ(P::tolvaStatus(), Status::None);
  GuestLogin();
  p->coBtnTolvaChangePassword(p->btnTolva_ChangePassword.get());
  EXPECT_EQ(P::tolvaStatus(), Status::ChangePwd);
}

TEST_F(PanelTest, HandlersIgnoreButtonsTheyDoNotKnow) {
  P* p = MakePanel();
  P* other = MakePanel();
  P::set_tolvaStatus(Status::None);
  const Names before = Screens(p);
  using H = void (P::*)(GameObject*);
  GameObject* stranger = GameObject::Create("stranger");
  for (H h : {&P::coBtnTolvaPCLogin, &P::coBtnTolvaPCAccountLogin, &P::coBtnTolvaPCMain, &P::coBtnTolvaPCInfoLogin,
              &P::coBtnTolvaChangePassword})
    for (GameObject* btn : {stranger, static_cast<GameObject*>(nullptr), other->btnTolva_back.get()}) (p->*h)(btn);
  // Unset fields do not match a missing button either.
  p->btnTolva_back = nullptr;
  p->coBtnTolvaPCLogin(nullptr);
  EXPECT_EQ(Screens(p), before);
  EXPECT_EQ(P::tolvaStatus(), Status::None);
  EXPECT_FALSE(Shown(p->GroupTolva_Msgbox));
  EXPECT_EQ(java::Journal::Calls().size(), 0u);
}

TEST_F(PanelTest, MessageBoxCallbacksAndTheKeptCallback) {
  P* p = MakePanel();
  std::vector<Ack> acks;
  p->RequestShowMsgbox("t", "c", [&](Ack a) { acks.push_back(a); }, true);
  EXPECT_TRUE(Shown(p->btnTolvaMsgbox_No));
  EXPECT_EQ(TextOf(p->lbTolvaMsgboxTitle), "t");
  p->coBtnTolvaMsgbox(p->btnTolvaMsgbox_Yes.get());
  p->coBtnTolvaMsgbox(p->btnTolvaMsgbox_No.get());
  p->coBtnTolvaMsgbox(nullptr);
  EXPECT_EQ(acks, (std::vector<Ack>{Ack::Yes, Ack::No, Ack::No}));  // kept after use
  // The error box stores an empty callback: a press only hides the box.
  p->doTolvaProcessError(MessageArgs{"500"});
  EXPECT_TRUE(Shown(p->GroupTolva_Msgbox));
  p->coBtnTolvaMsgbox(p->btnTolvaMsgbox_Yes.get());
  EXPECT_EQ(acks.size(), 3u);
  EXPECT_FALSE(Shown(p->GroupTolva_Msgbox));
}

TEST_F(PanelTest, ErrorTexts) {
  struct Case {
    MessageArgs args;
    std::string text;
  } cases[] = {
      {MessageArgs{"500"}, "錯誤代碼[500]"},
      {MessageArgs{"41003", "1"}, "錯誤代碼[41003]"},
      {MessageArgs{"41004", "1"}, "帳號不存在"},
      {MessageArgs{"41004", "2"}, "帳號或密碼錯誤"},
      {MessageArgs{"41004", "3"}, "帳號已暫時鎖定，請稍後再試"},
      {MessageArgs{"41004", "4"}, "參數格式錯誤"},
      {MessageArgs{"41004", "5"}, "錯誤代碼41004-[5]"},
      {MessageArgs{"41004", " 1"}, "錯誤代碼41004-[ 1]"},
      {MessageArgs{"41004"}, "錯誤代碼41004-[]"},
      {MessageArgs{}, "錯誤代碼[]"},
      {MessageArgs::Absent(), "錯誤代碼[]"},
  };
  P* p = MakePanel();
  for (const Case& c : cases) {
    p->doTolvaProcessError(c.args);
    EXPECT_EQ(TextOf(p->lbTolvaMsgboxText), c.text) << c.args.Join();
    EXPECT_FALSE(Shown(p->btnTolvaMsgbox_No));
  }
}

TEST_F(PanelTest, SuccessResultsByTheStatus) {
  P* p = MakePanel();
  P::set_tolvaStatus(Status::Login_Guest);
  p->doTolvaProcessSuccess(MessageArgs{"x"});
  EXPECT_EQ(Screens(p), Names{"Info"});
  EXPECT_TRUE(p->gameObject()->activeSelf());

  P::set_tolvaStatus(Status::ChangePwd);
  p->doTolvaProcessSuccess(MessageArgs::Absent());
  EXPECT_TRUE(p->gameObject()->activeSelf());
  EXPECT_EQ(TextOf(p->lbTolvaMsgboxText), "密碼修改成功!");
  p->coBtnTolvaMsgbox(p->btnTolvaMsgbox_Yes.get());
  EXPECT_EQ(Screens(p), Names{"Main"});

  P::set_tolvaStatus(Status::Login_Account);
  p->doTolvaProcessSuccess(MessageArgs{});
  EXPECT_FALSE(p->gameObject()->activeSelf());
  EXPECT_EQ(p->_tolvaGroup, Group::None);  // disabled
}

TEST_F(PanelTest, ReEnablingDoesNotRefreshAndTheStatusOutlivesThePanel) {
  P* p = MakePanel();
  p->SwitchTolvaGroup(Group::ChangePassword);
  p->onClose();
  EXPECT_EQ(p->_tolvaGroup, Group::None);
  p->gameObject()->SetActive(true);
  EXPECT_EQ(Screens(p), Names{"ChangePassword"});
  P::set_tolvaStatus(Status::Bind_FB);
  engine::Object::DestroyImmediate(p->gameObject());
  EXPECT_FALSE(P::IsExist());
  EXPECT_EQ(P::tolvaStatus(), Status::Bind_FB);
}

TEST_F(PanelTest, TheWaitingRoutineEndsAtTheNextReply) {
  P* p = MakePanel();
  p->StartCoroutine(p->RequestShowMsgbox_YesNo("t", "c"));
  EXPECT_FALSE(Shown(p->GroupTolva_Msgbox));
  Steps(3);
  p->coBtnTolvaMsgbox(p->btnTolvaMsgbox_Yes.get());
  EXPECT_TRUE(p->_msgboxReply);
  Steps(1);
  EXPECT_FALSE(p->_msgboxReply);  // cleared by the routine
  // A reply already set: busy.
  p->_msgboxReply = true;
  p->StartCoroutine(p->RequestShowMsgbox_YesNo("t", "c"));
  EXPECT_TRUE(log_.Contains("coRequestShowMsgbox is Busy."));
  Steps(1);
  EXPECT_TRUE(p->_msgboxReply);
}

TEST_F(PanelTest, SceneDataNamesTheReferencesByPath) {
  ui::Register();  // the input field's scene data, as the player has it
  engine::SceneManager::LoadSceneFromText(R"({"objects": [
    {"name": "panel", "rect": true,
     "components": [{"type": "Panel_Tolva_PC", "fields": {
        "GroupTolva_Account": "groups/account", "GroupTolva_Main": "groups/main",
        "GroupTolva_Argeement": "groups/account/agreement",
        "GroupTolva_Msgbox": "box", "lbTolva_MainAccount": "groups/main/line",
        "btnTolva_create": "groups/account/create", "toggleTolva_checkArgeement": "groups/account/agreement/check",
        "lbTolvaMsgboxText": "box", "btnTolvaMsgbox_Yes": null,
        "ipTolva_Password": "password", "ipTolva_Account": "groups/main/line"}}],
     "children": [
       {"name": "groups", "children": [
         {"name": "account", "active": false, "children": [
           {"name": "create"},
           {"name": "agreement", "children": [{"name": "check", "rect": true, "components": [{"type": "Toggle"}]}]}]},
         {"name": "main", "active": false, "children": [{"name": "line", "rect": true, "components": [{"type": "Text"}]}]}]},
       {"name": "box", "rect": true, "components": [{"type": "Text"}]},
       {"name": "password", "rect": true, "transform": {"sizeDelta": [400, 40]},
        "components": [{"type": "InputFieldExtend", "fields": {"m_TextComponent": "Text"}}],
        "children": [{"name": "Text", "rect": true, "transform": {"sizeDelta": [400, 40]},
                      "components": [{"type": "TextExtend"}]}]}]}]})",
                                          "panel.scene", "panel");
  auto* p = GameObject::Find("panel")->GetComponent<P>();
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(p->GroupTolva_Account);
  EXPECT_EQ(Screens(p), (Names{"Account", "Argeement"}));  // found while inactive
  ASSERT_TRUE(p->lbTolva_MainAccount);
  EXPECT_EQ(TextOf(p->lbTolva_MainAccount), AccountLine(""));
  ASSERT_TRUE(p->toggleTolva_checkArgeement);
  EXPECT_FALSE(p->btnTolvaMsgbox_Yes);
  // An input field is the object's own; the scene's field becomes a password entry.
  EXPECT_FALSE(p->ipTolva_Account);
  ASSERT_TRUE(p->ipTolva_Password);
  EXPECT_EQ(p->ipTolva_Password->contentType(), ui::InputFieldExtend::ContentType::Password);
  p->ipTolva_Password->set_text(std::string("abc12345"));
  EXPECT_EQ(Shows(p->ipTolva_Password), "********");
  Steps(1);
  EXPECT_FALSE(GameObject::Find("panel/box"));  // the box hidden before the first frame
  p->toggleTolva_checkArgeement->SetIsOnWithoutNotify(false);
  p->coBtnTolvaPCLogin(p->btnTolva_create.get());
  EXPECT_EQ(TextOf(p->lbTolvaMsgboxText), "請先許可使用者合約，再進行登入");

  EXPECT_THROW(engine::SceneManager::LoadSceneFromText(
                   R"({"objects": [{"name": "bad", "components": [{"type": "Panel_Tolva_PC", "fields": {"GroupTolva": 3}}]}]})",
                   "bad.scene", "bad"),
               engine::SceneError);
}

TEST_F(PanelTest, FirstGuestLoginSavesAScreenShotThenCloses) {
  const std::filesystem::path root = testfx::ScratchDir("z5panelshot");
  engine::Paths::SetPersistentData(root.string());
  P* p = MakePanel();
  p->StartCoroutine(p->coFirstGustLogin());
  Steps(2);
  EXPECT_FALSE(p->gameObject()->activeSelf());
  std::vector<std::filesystem::path> shots;
  for (const auto& e : std::filesystem::directory_iterator(root / "ScreenShots")) shots.push_back(e.path());
  ASSERT_EQ(shots.size(), 1u);
  // Named by the whole seconds since 1970.
  EXPECT_EQ(shots[0].extension(), ".png");
  const std::string stem = shots[0].stem().string();
  ASSERT_TRUE(!stem.empty() && stem.find_first_not_of("0123456789") == std::string::npos) << stem;
  const long long now = std::stoll(P::GetNowTimeStamp());
  EXPECT_LE(now - std::stoll(stem), 5);
  const std::string bytes = testfx::ReadFile(shots[0]);
  EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  engine::Paths::SetPersistentData("");
}

}  // namespace
}  // namespace sdk::test
