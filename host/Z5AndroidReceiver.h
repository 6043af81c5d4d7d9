#pragma once
// The scene component the Java side sends its messages to: "CalledFromAndroid" passes
// a text to every script listener of its listener table, "CalledFromAndroidTwo" runs
// the one-shot native callback registered under a name.

#include <functional>
#include <memory>
#include <string>

#include "host/Z5CommonEvent.h"
#include "platform/engine/Component.h"

namespace host {

class Z5AndroidReceiver : public engine::MonoBehaviour {
  Z5_COMPONENT(Z5AndroidReceiver, engine::MonoBehaviour)
 public:
  Z5AndroidReceiver();

  // The current receiver, or null (a destroyed receiver counts as absent).
  static Z5AndroidReceiver* GetInstance();

  // One-shot native callbacks by name, shared by every receiver, for the process.
  static void AddAndroidCallback(const std::string& name, std::function<void()> callback);
  static void RemoveAndroidCallback(const std::string& name);
  static bool HasAndroidCallback(const std::string& name);
  static void ClearAndroidCallbacks();  // tests

  // The Java-facing methods (engine messages with one text).
  void CalledFromAndroid(const std::string& message);
  void CalledFromAndroidTwo(const std::string& name);

  // The listener table; null once detached (destroyed, or taken over by a newer
  // receiver).
  const std::shared_ptr<Z5CommonEvent>& onAndroidCall() const { return on_android_call; }
  void set_onAndroidCall(std::shared_ptr<Z5CommonEvent> table) { on_android_call = std::move(table); }

  void Awake() override;
  void OnDestroy() override;

  static void RegisterMessages();
  static void ResetStatics();  // tests: no current receiver, no callbacks

 private:
  void checkInstance();
  void DetachTable();

  std::shared_ptr<Z5CommonEvent> on_android_call;
};

}  // namespace host
