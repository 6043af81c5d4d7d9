#pragma once
// Binds script functions to engine UI events that carry one value (a truth value, a
// float, an integer, a text, base event data or a 2D vector). One adapter serves the
// process; it lives on its own scene object, kept across scene loads.
//
// Removing a binding unsubscribes it and releases its function. Destroying the adapter
// unsubscribes every binding without releasing the functions, and leaves the adapter
// cleared: every later use raises "func_pairs null".

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ui/UIEvents.h"
#include "platform/lua/Handles.h"

namespace host {

class Z5ListenerAdapter : public engine::MonoBehaviour {
  Z5_COMPONENT(Z5ListenerAdapter, engine::MonoBehaviour)
 public:
  // One binding.
  struct Z5EventPair {
    engine::Ref<engine::UIEventBase> cs_listener;  // the event
    lua::Function lua_func;                        // may be absent
    engine::ListenerId cs_closure = 0;             // the native listener on the event; 0 when none
    std::string m_type;                            // "bool", "float", "int", "string", "BaseEventData", "Vector2"
  };
  // Bindings in the order made; a slot is emptied while the adapter is cleared.
  using PairList = std::vector<std::optional<Z5EventPair>>;

  Z5ListenerAdapter();
  ~Z5ListenerAdapter() override;

  // The live adapter, made on first use on a new scene object "Z5ListenerAdapter"
  // that survives scene loads.
  static Z5ListenerAdapter* GetInstance();
  // The recorded adapter, never made here; null when there is none or it has been
  // destroyed (a destroyed object reads as null).
  static Z5ListenerAdapter* GetInstanceWithoutCreation();
  // Forgets the recorded adapter (tests, the host's reset).
  static void ResetStatics();

  // Binds `func` to `event` (one of the six value types). Throws lua::Error:
  // "func_pairs null" once cleared, "cs_listener is null" for a null event,
  // "invalid type name" for an event of another value type. Binding the same
  // function twice makes two bindings.
  void AddListener(engine::UIEventBase* event, lua::Function func);
  // Removes the first binding of this event whose function equals `func`: the native
  // listener leaves the event and the function is released. "func_pairs null" once
  // cleared.
  void RemoveListener(engine::UIEventBase* event, const lua::Function& func);
  void ReleaseSelf() {}
  // Takes `funcs` (each bound to `event` by its owner) off the live adapter, when
  // there is one and the event is alive, and releases them; `funcs` ends empty.
  // Errors are logged, never thrown (owners call this while being destroyed).
  static void ReleaseOwnedFunctions(engine::UIEventBase* event, std::vector<lua::Function>& funcs) noexcept;
  // "func_pairs null" once cleared; else nothing.
  void ReleaseSelfIfEmpty() const;

  bool IsCleared() const { return !func_pairs_.has_value(); }
  // The bindings (absent once cleared); open for inspection and tests.
  std::optional<PairList>& func_pairs() { return func_pairs_; }
  const std::optional<PairList>& func_pairs() const { return func_pairs_; }

  // The six value types' names.
  static bool IsBindableType(std::string_view typeName);

  void Awake() override;
  void OnDestroy() override;

 private:
  // Unsubscribes every binding and drops the list. A malformed binding is logged
  // ("cs_listener is null", "cs_closure is null", "invalid type name") and skipped;
  // nothing is thrown.
  void Clear() noexcept;
  void CheckNotCleared() const;
  static engine::Ref<Z5ListenerAdapter>& Instance();

  std::optional<PairList> func_pairs_{PairList{}};
};

}  // namespace host
