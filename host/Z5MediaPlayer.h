#pragma once
// Relays the begin and end of the phone's media player to two stored script functions.
// The native side may also send the two callbacks as messages to the component's object.

#include <string>

#include "platform/engine/Component.h"
#include "platform/lua/Handles.h"

namespace host {

class Z5MediaPlayer : public engine::MonoBehaviour {
  Z5_COMPONENT(Z5MediaPlayer, engine::MonoBehaviour)
 public:
  static void SetMediaPlayerBeginHandle(lua::Function fn);
  static void SetMediaPlayerEndHandle(lua::Function fn);
  // Call the matching function with the file name, when it is set.
  static void MediaPlayerBeginCallback(const std::string& fileName);
  static void MediaPlayerEndCallback(const std::string& fileName);

  static const lua::Function& playerBeginHandle();
  static const lua::Function& playerEndHandle();

  static void RegisterMessages();
  // Both functions cleared (tests).
  static void ResetStatics();

 private:
  void OnBeginMessage(const std::string& fileName) { MediaPlayerBeginCallback(fileName); }
  void OnEndMessage(const std::string& fileName) { MediaPlayerEndCallback(fileName); }
};

}  // namespace host
