// Script surface and scene registration of the name boards (Z6NameBoard), their click
// receiver (Z6NameBoardResponder) and the floating text (Z6HeadFloatAnimation), with the
// canvas scaler's reference resolution that the boards' placement reads.

#include "world/bind_nameboards.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/Hooks.h"
#include "platform/engine/AnimationCurve.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/ui/UIFields.h"
#include "platform/engine/ui/UIWidgets.h"
#include "platform/engine/ui/WidgetFields.h"
#include "platform/lua/Lua.h"
#include "world/Z6HeadFloatAnimation.h"
#include "world/Z6NameBoard.h"
#include "world/Z6NameBoardResponder.h"

namespace world {

namespace {

using engine::Vector2;
using engine::Vector3;

void BindBoard(lua::Registrar& r) {
  using B = Z6NameBoard;
  r.Class<B>("Z6NameBoard")
      .Base<engine::MonoBehaviour>()
      .Enum("WidgetType", {{"NAME", B::NAME}, {"HP", B::HP}, {"BUBBLE", B::BUBBLE}})
      .Enum("WidgetActiveMask", {{"Default", B::Default}, {"Distance", B::Distance}, {"Dead", B::Dead}})
      .Method("AddWidgetContainer",
              [](B& b, int widgetsId, engine::Transform* mount, float hideConfig) {
                b.AddWidgetContainer(widgetsId, mount, hideConfig);
              })
      .Method("RemoveWidgetContainer", [](B& b, int widgetsId) { b.RemoveWidgetContainer(widgetsId); })
      .Method("AddWidgetByType", [](B& b, int widgetsId, int typeId, engine::GameObject* widget) {
        b.AddWidgetByType(widgetsId, typeId, widget);
      })
      .Method("RemoveWidgetByType", [](B& b, int widgetsId, int typeId) { b.RemoveWidgetByType(widgetsId, typeId); })
      .Method("SetWidgetActive",
              [](B& b, int widgetsId, bool bActive, int maskId) { b.SetWidgetActive(widgetsId, bActive, maskId); })
      .Method("GetWidgetsActive", [](const B& b, int widgetsId) { return b.GetWidgetsActive(widgetsId); })
      .Method("SetWidgetScale", [](B& b, float scale) { b.SetWidgetScale(scale); })
      .Method("UpdateHeadBarPos", [](B& b) { b.UpdateHeadBarPos(); })
      .Method("SetNameBoardCamera", [](B& b, engine::Camera* camera) { b.SetNameBoardCamera(camera); })
      .Field("scaleFactor", &B::scaleFactor)
      // The rest of the board's state, for reading.
      .Property("mainCamera", [](const B& b) { return b.mainCamera.get(); })
      .Property("curCameraPos", [](const B& b) { return b.curCameraPos; })
      .Property("curCameraForward", [](const B& b) { return b.curCameraForward; })
      .Property("widgetScale", [](const B& b) { return b.widgetScale; })
      .Property("uiSize", [](const B& b) { return b.uiSize; })
      .Property("widgetsIdList", [](const B& b) { return b.widgetsIdList; });

  using R = Z6NameBoardResponder;
  r.Class<R>("Z6NameBoardResponder")
      .Base<ui::ResponseRaycast>()
      .Method("SetOnClick", [](R& x, lua::Function func) { x.SetOnClick(std::move(func)); })
      .Method("OnPointerDown", [](R& x, engine::PointerEventData& d) { x.OnPointerDown(d); });
}

void BindFloatingText(lua::Registrar& r) {
  using A = Z6HeadFloatAnimation;
  using Curve = std::shared_ptr<engine::AnimationCurve>;
  auto curve = [](Curve A::*member) {
    return std::make_pair([member](const A& a) { return a.*member; },
                          [member](A& a, Curve c) { a.*member = c ? c : std::make_shared<engine::AnimationCurve>(); });
  };
  auto [getMoveCurve, setMoveCurve] = curve(&A::moveCurve);
  auto [getScaleCurve, setScaleCurve] = curve(&A::scaleCurve);
  r.Class<A>("Z6HeadFloatAnimation")
      .Base<engine::MonoBehaviour>()
      .Method("RunAnimation",
              [](A& a, const Vector3& mountPos, std::optional<std::string> text, const Vector2& referenceResolution) {
                a.RunAnimation(mountPos, text.value_or(std::string()), referenceResolution);
              })
      .Method("GetDuration", [](const A& a) { return a.GetDuration(); })
      .Field("moveUpdate", &A::moveUpdate)
      .Field("scaleUpdate", &A::scaleUpdate)
      .Field("colorUpdate", &A::colorUpdate)
      .Field("moveDuration", &A::moveDuration)
      .Field("moveDelay", &A::moveDelay)
      .Field("scaleDuration", &A::scaleDuration)
      .Field("scaleDelay", &A::scaleDelay)
      .Property("moveCurve", getMoveCurve, setMoveCurve)
      .Property("scaleCurve", getScaleCurve, setScaleCurve)
      .Field("moveTo", &A::moveTo)
      .Field("scaleFrom", &A::scaleFrom);

  // What the boards' placement reads of the canvas scaler.
  using S = engine::CanvasScaler;
  r.Class<S>("CanvasScaler")
      .Base<engine::UIBehaviour>()
      .Property("referenceResolution", [](const S& s) { return s.referenceResolution; },
                [](S& s, const Vector2& v) { s.referenceResolution = v; });
}

// [[time, value], [time, value, inTangent, outTangent], ...]
std::shared_ptr<engine::AnimationCurve> CurveValue(const nlohmann::json& v, const std::string& field) {
  using Reg = engine::ComponentRegistry;
  if (!v.is_array())
    throw engine::FieldError("field '" + field + "' expects an array of keys [time, value(, in, out)]");
  std::vector<engine::Keyframe> keys;
  for (auto& k : v) {
    auto n = Reg::Convert<std::vector<float>>(k, field);
    if (n.size() == 2)
      keys.emplace_back(n[0], n[1]);
    else if (n.size() == 4)
      keys.emplace_back(n[0], n[1], n[2], n[3]);
    else
      throw engine::FieldError("field '" + field + "' expects keys [time, value] or [time, value, in, out]");
  }
  return std::make_shared<engine::AnimationCurve>(std::move(keys));
}

void RegisterComponents() {
  using Reg = engine::ComponentRegistry;
  namespace f = engine::fields;
  Reg::Register<Z6NameBoard>("Z6NameBoard");
  {
    auto b = Reg::Register<Z6NameBoardResponder>("Z6NameBoardResponder");
    f::GraphicFields(b);
  }
  using A = Z6HeadFloatAnimation;
  Reg::Register<A>("Z6HeadFloatAnimation")
      .Field("moveUpdate", &A::moveUpdate)
      .Field("scaleUpdate", &A::scaleUpdate)
      .Field("colorUpdate", &A::colorUpdate)
      .Field("moveDuration", &A::moveDuration)
      .Field("moveDelay", &A::moveDelay)
      .Field("scaleDuration", &A::scaleDuration)
      .Field("scaleDelay", &A::scaleDelay)
      .Field("moveCurve", [](A& a, const nlohmann::json& v) { a.moveCurve = CurveValue(v, "moveCurve"); })
      .Field("scaleCurve", [](A& a, const nlohmann::json& v) { a.scaleCurve = CurveValue(v, "scaleCurve"); })
      .Field("moveTo", [](A& a, const nlohmann::json& v) { a.moveTo = f::Vector3Value(v, "moveTo"); })
      .Field("scaleFrom", [](A& a, const nlohmann::json& v) { a.scaleFrom = f::Vector3Value(v, "scaleFrom"); });
}

}  // namespace

void BindNameBoards(lua::Registrar& r) {
  BindBoard(r);
  BindFloatingText(r);
}

void RegisterNameBoards() {
  RegisterComponents();
  host::hooks::SetCountsAsWorld(
      [](engine::GameObject* go) { return go->GetComponent<Z6NameBoardResponder>() != nullptr; });
}

}  // namespace world
