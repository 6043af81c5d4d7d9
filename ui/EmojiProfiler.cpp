#include "ui/EmojiProfiler.h"

#include <nlohmann/json.hpp>

#include "platform/engine/Assets.h"
#include "ui/EmojiFields.h"

namespace ui {

std::shared_ptr<EmojiAssetInfo> EmojiProfiler::GetEmojiAssetInfo(int index) const {
  const size_t count = emojiAssetCount > 0 ? static_cast<size_t>(emojiAssetCount) : 0;
  for (size_t i = 0; i < count && i < allEmojiAssetInfos.size(); ++i) {
    const std::shared_ptr<EmojiAssetInfo>& info = allEmojiAssetInfos[i];
    if (info && info->Holds(index)) return info;
  }
  return nullptr;
}

EmojiProfiler* EmojiProfiler::Create() { return engine::Assets::Make<EmojiProfiler>(); }

void EmojiProfiler::RegisterDataType() {
  engine::DataAssetRegistry::Register(kTypeName, [](const nlohmann::json& f, std::string&) -> engine::ScriptableObject* {
    namespace ef = emojifields;
    EmojiProfiler* p = Create();
    p->emojiAssetCount = ef::Int(f, "emojiAssetCount");
    if (auto it = f.find("allEmojiAssetInfos"); it != f.end() && it->is_array()) {
      for (const nlohmann::json& r : *it) {
        auto info = std::make_shared<EmojiAssetInfo>();
        if (r.is_object()) {
          info->indexStart = ef::Int(r, "indexStart");
          info->emojiCount = ef::Int(r, "emojiCount");
          info->assetName = ef::Text(r, "assetName");
        }
        p->allEmojiAssetInfos.push_back(std::move(info));
      }
    }
    return p;
  });
}

}  // namespace ui
