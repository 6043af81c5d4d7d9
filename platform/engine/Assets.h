#pragma once
// The store that owns assets made in code (textures, render textures, audio and
// animation clips), the engine's unload of unused assets and the forced collection.
//
// An asset lives until it is destroyed (Object::Destroy / DestroyImmediate, or its own
// release); a destroyed asset reads null through every Ref at once, and its memory goes
// at the next Resources::UnloadUnusedAssets or Assets::Reset.

#include <memory>
#include <type_traits>
#include <utility>

#include "platform/engine/Object.h"

namespace engine {

namespace Assets {
// Takes ownership of a new asset and returns it.
Object* Adopt(std::unique_ptr<Object> asset);
template <class T, class... A>
T* Make(A&&... args) {
  static_assert(std::is_base_of_v<Object, T>);
  return static_cast<T*>(Adopt(std::make_unique<T>(std::forward<A>(args)...)));
}
// Live assets held by the store.
int LiveCount();
// Destroys every asset and frees them; clears the temporary render textures, and the
// unload and collection counters (tests).
void Reset();
}  // namespace Assets

namespace Resources {
// Frees the memory of destroyed assets and counts the call.
void UnloadUnusedAssets();
int UnloadUnusedAssetsCount();
}  // namespace Resources

namespace GC {
// The forced full collection: counted (the script runtime collects on its own).
void Collect();
int CollectCount();
}  // namespace GC

}  // namespace engine
