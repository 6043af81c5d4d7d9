#include "ui/SdfSpriteAssetContainer.h"

namespace ui {

int SdfSpriteAssetContainer::GetIndexByName(const std::string& name) const {
  auto it = indexDic.find(name);
  return it == indexDic.end() ? -1 : it->second;
}

}  // namespace ui
