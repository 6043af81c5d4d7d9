#pragma once
// Small helpers of the SDK: memory release, script string literals, \u escapes,
// activation of object trees, and asset paths.

#include <string>
#include <string_view>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace sdk {

class QvUtils {
 public:
  enum class eMemFree { gc = 1, unloadUnusedAssets = 2, all = 3 };

  // gc: a forced collection; unloadUnusedAssets: the engine's unused assets unloaded;
  // all: unload, then collect. Another value does nothing.
  static void MemFree(eMemFree type);

  // `s` as a double-quoted script string literal: \" \\ \' \b \t \n \f \r, and every
  // other UTF-16 unit outside 32 to 127 as \u with four upper-case hexadecimal digits
  // (a character beyond U+FFFF as its two surrogates).
  static std::string EncodeJsString(std::string_view s);
  // Each \u with four hexadecimal digits (either case) becomes that UTF-16 unit;
  // everything else is copied. Escaped surrogate pairs join; a lone one becomes U+FFFD.
  static std::string ConvertHexStringToUnicode(std::string_view textStore);

  // true: the object, then its descendants depth first; false: the descendants
  // first, the object last. A missing object does nothing.
  static void ActivateRecursively(engine::GameObject* obj, bool state);
  static void Activate(engine::Transform* t);
  static void Deactivate(engine::Transform* t);
  static void SetActiveSelf(engine::GameObject* obj, bool state);
  // Every descendant as ActivateRecursively does, not the object itself.
  static void SetActiveChildren(engine::GameObject* obj, bool state);
  // False for a missing or destroyed object, else whether it is active in the
  // hierarchy.
  static bool GetActive(engine::GameObject* obj);

  // The part of `path` from its first "Assets" on; "" when it has none.
  static std::string GetTargetLocalPath(std::string_view path);
};

}  // namespace sdk
