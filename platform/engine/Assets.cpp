#include "platform/engine/Assets.h"

#include <algorithm>
#include <vector>

#include "platform/engine/Texture.h"

namespace engine {

namespace {
struct Store {
  std::vector<std::unique_ptr<Object>> assets;
  int unloadCount = 0;
  int collectCount = 0;
};
// Never destroyed: assets' destructors reach other files' statics, whose order of
// destruction at exit is not defined.
Store& store() {
  static auto* s = new Store();
  return *s;
}

void FreeDestroyedAssets() {
  auto& a = store().assets;
  // Moved out first: an asset's destructor may not touch the store while it is edited.
  std::vector<std::unique_ptr<Object>> dead;
  for (auto& p : a)
    if (p->IsDestroyed()) dead.push_back(std::move(p));
  std::erase_if(a, [](const std::unique_ptr<Object>& p) { return !p; });
  dead.clear();
}
}  // namespace

namespace Assets {

Object* Adopt(std::unique_ptr<Object> asset) {
  if (!asset) return nullptr;
  Object* raw = asset.get();
  store().assets.push_back(std::move(asset));
  return raw;
}

int LiveCount() {
  int n = 0;
  for (auto& p : store().assets)
    if (!p->IsDestroyed()) ++n;
  return n;
}

void Reset() {
  detail::ResetRenderTexturePool();
  for (auto& p : store().assets)
    if (!p->IsDestroyed()) ObjectAccess::MarkDestroyed(p.get());
  FreeDestroyedAssets();
  store().unloadCount = 0;
  store().collectCount = 0;
}

}  // namespace Assets

namespace Resources {
void UnloadUnusedAssets() {
  ++store().unloadCount;
  FreeDestroyedAssets();
}
int UnloadUnusedAssetsCount() { return store().unloadCount; }
}  // namespace Resources

namespace GC {
void Collect() { ++store().collectCount; }
int CollectCount() { return store().collectCount; }
}  // namespace GC

}  // namespace engine
