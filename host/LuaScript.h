#pragma once
// A component that binds a script table to a scene object: the table's functions
// run on the component's lifecycle callbacks and the UI system's pointer events,
// each with the table first (then the pointer event data).

#include "platform/engine/Component.h"
#include "platform/engine/ui/UIEventSystem.h"
#include "platform/lua/Handles.h"

namespace host {

class LuaScript : public engine::MonoBehaviour,
                  public engine::IPointerEnterHandler,
                  public engine::IPointerExitHandler,
                  public engine::IPointerDownHandler,
                  public engine::IPointerUpHandler,
                  public engine::IBeginDragHandler,
                  public engine::IEndDragHandler,
                  public engine::IDragHandler,
                  public engine::IDropHandler {
  Z5_COMPONENT(LuaScript, engine::MonoBehaviour)
 public:
  // Stores the table and the thirteen functions (each may be absent); setting again
  // replaces them without releasing the earlier ones.
  void SetLuaObject(lua::Table table, lua::Function start, lua::Function onDestroy, lua::Function update,
                    lua::Function lateUpdate, lua::Function fixedUpdate, lua::Function onPointerEnter,
                    lua::Function onPointerExit, lua::Function onPointerDown, lua::Function onPointerUp,
                    lua::Function onBeginDrag, lua::Function onEndDrag, lua::Function onDrag,
                    lua::Function onDrop);
  // Clear the frame functions (not released).
  void DeleteUpdate() { update = {}; }
  void DeleteLateUpdate() { lateUpdate = {}; }

  void Start() override;
  void OnDestroy() override;
  void Update() override;
  void LateUpdate() override;
  void FixedUpdate() override;

  void OnPointerEnter(engine::PointerEventData& eventData) override;
  void OnPointerExit(engine::PointerEventData& eventData) override;
  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnDrop(engine::PointerEventData& eventData) override;

  lua::Table luaObj;
  lua::Function start, onDestroy, update, lateUpdate, fixedUpdate;
  lua::Function onPointerEnter, onPointerExit, onPointerDown, onPointerUp;
  lua::Function onBeginDrag, onEndDrag, onDrag, onDrop;

 private:
  // Calls `f` with the table first, when `f` is present. `f` is copied: a relay may
  // call SetLuaObject and replace it while it runs.
  template <class... A>
  void Relay(const lua::Function& f, A&&... args) const;
};

}  // namespace host
