#pragma once
// Relays all 17 event kinds of the UI event system to per-kind listener tables for
// scripts. A kind's table is made by the first AddListener for it, named
// "<instance id>_<kind name>" (so its unnamed keys read "<id>_BeginDrag_func_0"); an
// event of a kind without a table does nothing. Listeners get (event data, this trigger,
// nil).

#include <memory>
#include <string>
#include <unordered_map>

#include "platform/engine/Component.h"
#include "platform/engine/ui/UIEventSystem.h"
#include "ui/Z5UIEvent.h"

namespace ui {

class Z5UIEventTrigger : public engine::MonoBehaviour,
                         public engine::IPointerEnterHandler,
                         public engine::IPointerExitHandler,
                         public engine::IPointerDownHandler,
                         public engine::IPointerUpHandler,
                         public engine::IPointerClickHandler,
                         public engine::IBeginDragHandler,
                         public engine::IInitializePotentialDragHandler,
                         public engine::IDragHandler,
                         public engine::IEndDragHandler,
                         public engine::IDropHandler,
                         public engine::IScrollHandler,
                         public engine::IUpdateSelectedHandler,
                         public engine::ISelectHandler,
                         public engine::IDeselectHandler,
                         public engine::IMoveHandler,
                         public engine::ISubmitHandler,
                         public engine::ICancelHandler {
  Z5_COMPONENT(Z5UIEventTrigger, engine::MonoBehaviour)
 public:
  using Kind = engine::EventTriggerType;

  ~Z5UIEventTrigger() override;

  // A taken key throws lua::Error (the table unchanged).
  void AddListener(Kind kind, lua::Function func, const std::string& key);
  void AddListener(Kind kind, lua::Function func);
  // Nothing for a kind without a table.
  void RemoveListener(Kind kind, const std::string& key);
  void RemoveListener(Kind kind, const lua::Function& func);
  void RemoveAllListeners(Kind kind);

  // The kind's table, made when missing.
  std::shared_ptr<Z5UIEvent> getZ5UIListener(Kind kind);
  // The kind's table when it has one (null otherwise), and the number of tables.
  std::shared_ptr<Z5UIEvent> FindListener(Kind kind) const;
  size_t TableCount() const { return m_listeners.size(); }

  void OnPointerEnter(engine::PointerEventData& e) override { Relay(Kind::PointerEnter, e); }
  void OnPointerExit(engine::PointerEventData& e) override { Relay(Kind::PointerExit, e); }
  void OnPointerDown(engine::PointerEventData& e) override { Relay(Kind::PointerDown, e); }
  void OnPointerUp(engine::PointerEventData& e) override { Relay(Kind::PointerUp, e); }
  void OnPointerClick(engine::PointerEventData& e) override { Relay(Kind::PointerClick, e); }
  void OnDrag(engine::PointerEventData& e) override { Relay(Kind::Drag, e); }
  void OnDrop(engine::PointerEventData& e) override { Relay(Kind::Drop, e); }
  void OnScroll(engine::PointerEventData& e) override { Relay(Kind::Scroll, e); }
  void OnUpdateSelected(engine::BaseEventData& e) override { Relay(Kind::UpdateSelected, e); }
  void OnSelect(engine::BaseEventData& e) override { Relay(Kind::Select, e); }
  void OnDeselect(engine::BaseEventData& e) override { Relay(Kind::Deselect, e); }
  void OnMove(engine::AxisEventData& e) override { Relay(Kind::Move, e); }
  void OnInitializePotentialDrag(engine::PointerEventData& e) override { Relay(Kind::InitializePotentialDrag, e); }
  void OnBeginDrag(engine::PointerEventData& e) override { Relay(Kind::BeginDrag, e); }
  void OnEndDrag(engine::PointerEventData& e) override { Relay(Kind::EndDrag, e); }
  void OnSubmit(engine::BaseEventData& e) override { Relay(Kind::Submit, e); }
  void OnCancel(engine::BaseEventData& e) override { Relay(Kind::Cancel, e); }

  void OnDestroy() override;

 private:
  void Relay(Kind kind, engine::BaseEventData& e);
  void Clear();

  std::unordered_map<int, std::shared_ptr<Z5UIEvent>> m_listeners;
  bool cleared_ = false;
};

}  // namespace ui
