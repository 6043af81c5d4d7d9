#include "ui/EmojiAsset.h"

#include <nlohmann/json.hpp>

#include "platform/engine/AssetBundle.h"
#include "platform/engine/Assets.h"
#include "ui/EmojiFields.h"

namespace ui {

std::shared_ptr<EmojiInfo> EmojiAsset::GetEmojiInfo(int index) const {
  const long long local = static_cast<long long>(index) - startIndex;
  if (local < 0 || local >= emojiCount) return nullptr;
  return GetLocalEmojiInfo(static_cast<int>(local));
}

std::shared_ptr<EmojiInfo> EmojiAsset::GetLocalEmojiInfo(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= emojiInfoList.size()) return nullptr;
  return emojiInfoList[static_cast<size_t>(index)];
}

void EmojiAsset::Release() {
  emojiTexture.reset();
  emojiMat.reset();
}

EmojiAsset* EmojiAsset::Create() { return engine::Assets::Make<EmojiAsset>(); }

void EmojiAsset::RegisterDataType() {
  engine::DataAssetRegistry::Register(kTypeName, [](const nlohmann::json& f, std::string&) -> engine::ScriptableObject* {
    namespace ef = emojifields;
    EmojiAsset* a = Create();
    a->assetName = ef::Text(f, "assetName");
    a->startIndex = ef::Int(f, "startIndex");
    a->emojiCount = ef::Int(f, "emojiCount");
    if (std::string texture = ef::Text(f, "emojiTexture"); !texture.empty())
      a->emojiTexture = dynamic_cast<engine::Texture2D*>(engine::AssetBundle::FindAsset(texture));
    if (auto it = f.find("emojiInfoList"); it != f.end() && it->is_array()) {
      for (const nlohmann::json& e : *it) {
        auto info = std::make_shared<EmojiInfo>();
        if (e.is_object()) {
          info->emojiIndex = ef::Int(e, "emojiIndex");
          info->emojiType = ef::Int(e, "emojiType") == 1 ? EmojiType::e_MultiDynamitic : EmojiType::e_SingleStatic;
          if (auto uv = e.find("uv"); uv != e.end() && uv->is_array())
            for (size_t c = 0; c < 4 && c < uv->size(); ++c) info->uv[c] = ef::Pair((*uv)[c]);
          if (auto size = e.find("size"); size != e.end()) info->size = ef::Pair(*size);
          info->frameCount = ef::Int(e, "frameCount", 1);
        }
        a->emojiInfoList.push_back(std::move(info));
      }
    }
    return a;
  });
}

}  // namespace ui
