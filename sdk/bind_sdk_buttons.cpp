// Script surface and scene registration of the publisher's floating buttons and the PC
// login panel. Scene data names the referenced objects by path (below the component's
// object first, then in the scene), resolved when the component starts (the buttons)
// or is created (the panel).

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Scene.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UIWidgets.h"
#include "platform/lua/Class.h"
#include "sdk/Panel_Tolva_PC.h"
#include "sdk/QVButton.h"
#include "sdk/QVButtonAndMainMenu.h"
#include "sdk/Sdk.h"
#include "ui/InputFieldExtend.h"

namespace sdk {

namespace {

using engine::GameObject;
using ScriptArray = std::optional<std::vector<std::string>>;
MessageArgs ArgsOf(const ScriptArray& a) { return a ? MessageArgs(*a) : MessageArgs::Absent(); }

void BindButton(lua::Registrar& r) {
  using B = QVButton;
  r.Class<B>("QVButton")
      .Base<engine::MonoBehaviour>()
      .Field("bDrag", &B::bDrag)
      .Field("r", &B::r)
      .Field("iconsize_w", &B::iconsize_w)
      .Field("iconsize_h", &B::iconsize_h)
      .Property("qvbutton", [](const B& b) { return b.qvbutton.get(); }, [](B& b, GameObject* go) { b.qvbutton = go; })
      .Field("startx", &B::startx)
      .Field("starty", &B::starty)
      .Field("endx", &B::endx)
      .Field("endy", &B::endy)
      .Method("OnPointDown", [](B& b) { b.OnPointDown(); })
      .Method("OnDrag", [](B& b) { b.OnDrag(); })
      .Method("OnPointUp", [](B& b) { b.OnPointUp(); })
      .Method("OnClick", [](B& b) { b.OnClick(); })
      .Method("OpenMainFrame", [](B& b) { b.OpenMainFrame(); });
}

void BindMenu(lua::Registrar& r) {
  using S = QVButtonAndMainMenu::ButtonStruct;
  r.Class<S>("ButtonStruct")
      .Constructor<>()
      .Property("obj", [](const S& s) { return s.obj.get(); }, [](S& s, GameObject* go) { s.obj = go; })
      .Field("enable", &S::enable)
      .Field("x", &S::x)
      .Field("y", &S::y);

  using M = QVButtonAndMainMenu;
  using Ref = engine::Ref<GameObject> M::*;
  auto b = r.Class<M>("QVButtonAndMainMenu");
  b.Base<engine::MonoBehaviour>()
      // The nested value type: QVButtonAndMainMenu.ButtonStruct() makes one.
      .StaticMethod("ButtonStruct", [] { return S{}; })
      .Field("bDrag", &M::bDrag)
      .Field("bDragClose", &M::bDragClose)
      .Field("r", &M::r)
      .Field("nCurrentWidth", &M::nCurrentWidth)
      .Field("iconsize_w", &M::iconsize_w)
      .Field("iconsize_h", &M::iconsize_h)
      .Field("startx", &M::startx)
      .Field("starty", &M::starty)
      .Field("endx", &M::endx)
      .Field("endy", &M::endy)
      .Field("qvbutstate", &M::qvbutstate)
      .Field("QVButtonList", &M::QVButtonList);
  for (auto [name, member] : {std::pair<const char*, Ref>{"qvbutton", &M::qvbutton},
                              {"qvBackground", &M::qvBackground},
                              {"openicon", &M::openicon},
                              {"normalicon", &M::normalicon}})
    b.Property(name, [member](const M& m) { return (m.*member).get(); },
               [member](M& m, GameObject* go) { m.*member = go; });
  using Op = void (M::*)();
  for (auto [name, op] : {std::pair<const char*, Op>{"ReSize", &M::ReSize},
                          {"OpenMainFrame", &M::OpenMainFrame},
                          {"CloseMainFrame", &M::CloseMainFrame},
                          {"ShowQVOption", &M::ShowQVOption},
                          {"HideQVOption", &M::HideQVOption},
                          {"OnPointDown", &M::OnPointDown},
                          {"OnDrag", &M::OnDrag},
                          {"OnPointUp", &M::OnPointUp},
                          {"OnClick", &M::OnClick},
                          {"OnLoginClick", &M::OnLoginClick},
                          {"OnWeb1Click", &M::OnWeb1Click},
                          {"OnWeb2Click", &M::OnWeb2Click},
                          {"OnWeb3Click", &M::OnWeb3Click},
                          {"OnHideQVClick", &M::OnHideQVClick}})
    b.Method(name, [op](M& m) { (m.*op)(); });
}

void BindPanel(lua::Registrar& r) {
  using P = Panel_Tolva_PC;
  using Status = P::eTolvaStatus;
  using Group = P::eTolvaPanelGroup;
  using Ack = P::MsgboxAck;
  auto b = r.Class<P>("Panel_Tolva_PC");
  b.Base<engine::MonoBehaviour>()
      .Enum("eTolvaStatus", {{"None", 0},
                             {"ChangePwd", 1},
                             {"Login_FB", 2},
                             {"Login_Guest", 3},
                             {"Login_Account", 4},
                             {"Login_Default", 5},
                             {"Bind_FB", 6}})
      .Enum("eTolvaPanelGroup",
            {{"None", 0}, {"Account", 1}, {"Main", 2}, {"Info", 3}, {"AccountLogin", 4}, {"ChangePassword", 5}})
      .Enum("MsgboxAck", {{"Yes", 0}, {"No", 1}, {"Close", 2}})
      .StaticProperty("current", [] { return P::current.get(); })
      .StaticProperty("IsExist", [] { return P::IsExist(); })
      .StaticProperty("tolvaStatus", [] { return static_cast<int>(P::tolvaStatus()); },
                      [](int s) { P::set_tolvaStatus(static_cast<Status>(s)); })
      .Property("_tolvaGroup", [](const P& p) { return static_cast<int>(p._tolvaGroup); },
                [](P& p, int g) { p._tolvaGroup = static_cast<Group>(g); })
      .Field("_msgboxReply", &P::_msgboxReply)
      .Property("_cbFunc", [](const P& p) { return p._cbFunc; },
                [](P& p, std::function<void(Ack)> fn) { p._cbFunc = std::move(fn); })
      .Property("toggleTolva_checkArgeement", [](const P& p) { return p.toggleTolva_checkArgeement.get(); },
                [](P& p, engine::Toggle* t) { p.toggleTolva_checkArgeement = t; });
  for (const P::ObjectField& f : P::ObjectFields())
    b.Property(f.name, [m = f.member](const P& p) { return (p.*m).get(); }, [m = f.member](P& p, GameObject* go) { p.*m = go; });
  for (const P::TextField& f : P::TextFields())
    b.Property(f.name, [m = f.member](const P& p) { return (p.*m).get(); },
               [m = f.member](P& p, engine::Text* t) { p.*m = t; });
  for (const P::InputField& f : P::InputFields())
    b.Property(f.name, [m = f.member](const P& p) { return (p.*m).get(); },
               [m = f.member, password = f.password](P& p, ui::InputFieldExtend* field) {
                 p.*m = field;
                 if (password) P::MakePasswordEntry(field);
               });

  using Handler = void (P::*)(GameObject*);
  for (auto [name, handler] : {std::pair<const char*, Handler>{"coBtnTolvaPCLogin", &P::coBtnTolvaPCLogin},
                               {"coBtnTolvaPCAccountLogin", &P::coBtnTolvaPCAccountLogin},
                               {"coBtnTolvaPCMain", &P::coBtnTolvaPCMain},
                               {"coBtnTolvaPCInfoLogin", &P::coBtnTolvaPCInfoLogin},
                               {"coBtnTolvaChangePassword", &P::coBtnTolvaChangePassword},
                               {"coBtnTolvaMsgbox", &P::coBtnTolvaMsgbox},
                               {"coBtnOpenArgeement", &P::coBtnOpenArgeement}})
    b.Method(name, [handler](P& p, GameObject* btn) { (p.*handler)(btn); });
  b.Method("onClose", [](P& p) { p.onClose(); })
      .Method("SetFoucusBtn", [](P& p) { p.SetFoucusBtn(); })
      .Method("InitEventListener", [](P& p) { p.InitEventListener(); })
      .Method("MarkUIDirty", [](P& p) { p.MarkUIDirty(); })
      .Method("SetTolvaActionStatus", [](P& p, int s) { p.SetTolvaActionStatus(static_cast<Status>(s)); })
      .Method("SwitchTolvaGroup", [](P& p, int g) { p.SwitchTolvaGroup(static_cast<Group>(g)); })
      .Method("RequestShowMsgbox",
              [](P& p, std::string title, std::string content, std::function<void(Ack)> cb, bool enableCancel) {
                p.RequestShowMsgbox(title, content, std::move(cb), enableCancel);
              })
      .Method("RequestShowMsgbox_YesNo",
              [](P& p, std::string content, std::function<void(Ack)> cb) { p.RequestShowMsgbox_YesNo(content, std::move(cb)); })
      // The routine form (two texts): started on the panel.
      .Method("RequestShowMsgbox_YesNo",
              [](P& p, std::string title, std::string content) { p.StartCoroutine(p.RequestShowMsgbox_YesNo(title, content)); })
      .Method("RequestShowMsgbox_Confirm",
              [](P& p, std::string content, std::function<void(Ack)> cb) { p.RequestShowMsgbox_Confirm(content, std::move(cb)); })
      .Method("doTolvaProcessSuccess", [](P& p, ScriptArray a) { p.doTolvaProcessSuccess(ArgsOf(a)); })
      .Method("doTolvaProcessError", [](P& p, ScriptArray a) { p.doTolvaProcessError(ArgsOf(a)); })
      .Method("coFirstGustLogin", [](P& p) { p.StartCoroutine(p.coFirstGustLogin()); })
      .Method("coTakePhoto", [](P& p) { p.StartCoroutine(p.coTakePhoto()); })
      // Called on the class or on a panel.
      .StaticMethod("GetNowTimeStamp", [] { return P::GetNowTimeStamp(); })
      .Method("GetNowTimeStamp", [](P&) { return P::GetNowTimeStamp(); });
}

// An object path, or null (no object).
std::string PathValue(const nlohmann::json& v, const std::string& field) {
  if (v.is_null()) return {};
  return engine::ComponentRegistry::Convert<std::string>(v, field);
}

}  // namespace

void BindPublisherButtons(lua::Registrar& r) {
  BindButton(r);
  BindMenu(r);
  BindPanel(r);
}

void RegisterPublisherButtons() {
  using R = engine::ComponentRegistry;
  R::Register<QVButton>("QVButton")
      .Field("r", &QVButton::r)
      .Field("iconsize_w", &QVButton::iconsize_w)
      .Field("iconsize_h", &QVButton::iconsize_h)
      .Field("qvbutton", [](QVButton& b, const nlohmann::json& v) { b.qvbuttonPath = PathValue(v, "qvbutton"); });

  using M = QVButtonAndMainMenu;
  R::Register<M>("QVButtonAndMainMenu")
      .Field("r", &M::r)
      .Field("iconsize_w", &M::iconsize_w)
      .Field("iconsize_h", &M::iconsize_h)
      .Field("qvbutton", [](M& m, const nlohmann::json& v) { m.qvbuttonPath = PathValue(v, "qvbutton"); })
      .Field("qvBackground", [](M& m, const nlohmann::json& v) { m.qvBackgroundPath = PathValue(v, "qvBackground"); })
      .Field("openicon", [](M& m, const nlohmann::json& v) { m.openiconPath = PathValue(v, "openicon"); })
      .Field("normalicon", [](M& m, const nlohmann::json& v) { m.normaliconPath = PathValue(v, "normalicon"); })
      // [{"obj": path or null, "enable": bool, "x": int, "y": int}, ...]
      .Field("QVButtonList", [](M& m, const nlohmann::json& v) {
        if (!v.is_array()) throw engine::FieldError("field 'QVButtonList' expects an array of option buttons");
        std::vector<M::ButtonStruct> list;
        for (const auto& e : v) {
          if (!e.is_object()) throw engine::FieldError("field 'QVButtonList' expects objects, got " + e.dump());
          M::ButtonStruct s;
          for (const auto& [key, value] : e.items()) {
            if (key == "obj")
              s.objPath = PathValue(value, "QVButtonList.obj");
            else if (key == "enable")
              s.enable = R::Convert<bool>(value, "QVButtonList.enable");
            else if (key == "x")
              s.x = R::Convert<int>(value, "QVButtonList.x");
            else if (key == "y")
              s.y = R::Convert<int>(value, "QVButtonList.y");
            else
              throw engine::FieldError("field 'QVButtonList': unknown key '" + key + "'");
          }
          list.push_back(std::move(s));
        }
        m.QVButtonList = std::move(list);
      });

  using P = Panel_Tolva_PC;
  auto panel = R::Register<P>("Panel_Tolva_PC");
  std::vector<std::string> names;
  for (const P::ObjectField& f : P::ObjectFields()) names.emplace_back(f.name);
  for (const P::TextField& f : P::TextFields()) names.emplace_back(f.name);
  for (const P::InputField& f : P::InputFields()) names.emplace_back(f.name);
  names.emplace_back("toggleTolva_checkArgeement");
  for (const std::string& name : names)
    panel.Field(name, [name](P& p, const nlohmann::json& v) { p.referencePaths[name] = PathValue(v, name); });
}

}  // namespace sdk
