#pragma once
// Saves an image file into the phone's gallery through the device-gallery plugin and
// reports "sucess" or "failed" to a stored script function. One live component: a
// second one is destroyed when it is created.

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/lua/Handles.h"
#include "platform/lua/Stack.h"

namespace host {

class Z5PhotoManger : public engine::MonoBehaviour {
  Z5_COMPONENT(Z5PhotoManger, engine::MonoBehaviour)
 public:
  using TextCallback = std::function<void(const std::string&)>;

  // The first live component, or null.
  static Z5PhotoManger* Instance();
  static void SetSaveResultHandle(lua::Function fn);
  static const lua::Function& saveResultHandle();

  // Reads the file and asks the plugin to save its bytes into the album named after the
  // product name, as "Img {0}.png". When the plugin reports back, saveResultHandle gets
  // "sucess" (no error) or "failed"; a file that cannot be read, a save the plugin does
  // not start (its permission refused) report "failed" at once.
  void SaveToAlbum(const lua::Path& path);

  // Asks Android's media scanner to scan the files (no MIME types, no callback).
  static void ScanFile(const std::vector<std::string>& paths);

  // Native callbacks scripts may set; nothing calls them.
  TextCallback CallBack_PickImage_With_Base64;
  TextCallback CallBack_ImageSavedToAlbum;

  static constexpr const char* kFilePattern = "Img {0}.png";

  void Awake() override;
  void OnDestroy() override;
  // No instance and no handle (tests).
  static void ResetStatics();
};

}  // namespace host
