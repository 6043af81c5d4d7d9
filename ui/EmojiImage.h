#pragma once
// A UI graphic that draws emoji quads of one sheet with the sheet's material: the emojis
// of a rich-text label (eNormal: the placed quads of its replace infos), the cells of an
// emoji panel or one emoji over its own rectangle (ePanel: every four vertices of its
// vertex list). Initialised under a parent rectangle, it covers the parent exactly and
// shares its local coordinates.

#include <memory>
#include <vector>

#include "platform/engine/AssetTypes.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Graphic.h"
#include "ui/EmojiAsset.h"
#include "ui/EmojiReplaceInfo.h"

namespace ui {

enum class EmojiImageType { eNormal = 0, ePanel = 1 };

class EmojiImage : public engine::MaskableGraphic {
  Z5_COMPONENT(EmojiImage, engine::MaskableGraphic)
 public:
  static constexpr const char* kInitError = "EmojiImage Init Error!!!";
  static constexpr const char* kSetEmojiIndexError = "EmojiImage SetEmojiIndex Error!!!";

  EmojiImageType imageType = EmojiImageType::eNormal;
  engine::Ref<EmojiAsset> emojiAsset;
  engine::Ref<engine::Material> emojiMaterial;
  std::vector<std::shared_ptr<EmojiReplaceInfo>> emojiReplaceInfos;
  std::vector<engine::UIVertex> emojiVerts;
  engine::Ref<engine::RectTransform> parentRectTran;

  // Without a parent or a sheet: the init error, nothing else.
  void Init(engine::RectTransform* parent, EmojiAsset* asset, EmojiImageType type);
  void AddEmoji(std::shared_ptr<EmojiReplaceInfo> info);
  void ClearEmojis();
  void SetEmojisVerts(const std::vector<engine::UIVertex>& verts);
  // One emoji (a global number) over the image's own rectangle, as a panel quad.
  void SetEmojiIndex(int emojiIndex);
  // While active: the canvas renderer gets one material slot holding emojiMaterial.
  void SetMaterialDirty() override;

 protected:
  void OnPopulateMesh(engine::VertexHelper& vh) override;

 private:
  void AlignToParent();
  engine::UIVertex m_TempVerts[4];
};

}  // namespace ui
