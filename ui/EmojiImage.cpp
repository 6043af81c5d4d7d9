#include "ui/EmojiImage.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "ui/EmojiUtils.h"

namespace ui {

void EmojiImage::Init(engine::RectTransform* parent, EmojiAsset* asset, EmojiImageType type) {
  if (!parent || !asset) {
    engine::Debug::LogError(kInitError);
    return;
  }
  transform()->SetParent(parent, false);
  parentRectTran = parent;
  AlignToParent();
  imageType = type;
  emojiAsset = asset;
  emojiMaterial = asset->emojiMat;
  SetMaterialDirty();
}

void EmojiImage::AlignToParent() {
  engine::RectTransform* rt = rectTransform();
  engine::RectTransform* parent = parentRectTran.get();
  if (!rt || !parent) return;
  rt->pivot = parent->pivot;
  rt->anchorMin = {0.0f, 0.0f};
  rt->anchorMax = {1.0f, 1.0f};
  rt->sizeDelta = {0.0f, 0.0f};
  rt->set_localPosition({0.0f, 0.0f, 0.0f});
  rt->set_localRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  rt->set_localScale({1.0f, 1.0f, 1.0f});
}

void EmojiImage::AddEmoji(std::shared_ptr<EmojiReplaceInfo> info) {
  if (info) emojiReplaceInfos.push_back(std::move(info));
}

void EmojiImage::ClearEmojis() {
  emojiReplaceInfos.clear();
  emojiVerts.clear();
}

void EmojiImage::SetEmojisVerts(const std::vector<engine::UIVertex>& verts) {
  emojiVerts = verts;
  SetVerticesDirty();
}

void EmojiImage::SetEmojiIndex(int emojiIndex) {
  auto [sheet, info] = EmojiUtils::GetEmojiAsset(emojiIndex);
  emojiAsset = sheet;
  if (!sheet || !info) {
    engine::Debug::LogError(kSetEmojiIndexError);
    return;
  }
  emojiMaterial = sheet->emojiMat;
  SetMaterialDirty();
  const engine::Rect r = GetPixelAdjustedRect();
  const engine::Vector3 corners[4] = {{r.x, -r.y, 1.0f},
                                      {r.x + r.width, -r.y, 1.0f},
                                      {r.x + r.width, -r.y - r.height, 1.0f},
                                      {r.x, -r.y - r.height, 1.0f}};
  std::vector<engine::UIVertex> verts(4);
  for (int j = 0; j < 4; ++j) {
    verts[static_cast<size_t>(j)].position = corners[j];
    info->Paint(verts[static_cast<size_t>(j)], j);
  }
  imageType = EmojiImageType::ePanel;
  SetEmojisVerts(verts);
}

void EmojiImage::SetMaterialDirty() {
  if (!IsActive()) return;
  engine::CanvasRenderer* cr = canvasRenderer();
  if (!cr) return;
  cr->set_materialCount(1);
  cr->SetMaterial(emojiMaterial.get(), 0);
}

void EmojiImage::OnPopulateMesh(engine::VertexHelper& vh) {
  vh.Clear();
  if (imageType == EmojiImageType::eNormal) {
    for (const std::shared_ptr<EmojiReplaceInfo>& e : emojiReplaceInfos) {
      if (!e || e->replaceVertices.size() < 4) continue;  // left unplaced by its label
      for (int j = 0; j < 4; ++j) m_TempVerts[j] = e->replaceVertices[static_cast<size_t>(j)];
      vh.AddUIVertexQuad(m_TempVerts);
    }
  } else if (imageType == EmojiImageType::ePanel) {
    for (size_t q = 0; q + 4 <= emojiVerts.size(); q += 4) {
      for (size_t j = 0; j < 4; ++j) m_TempVerts[j] = emojiVerts[q + j];
      vh.AddUIVertexQuad(m_TempVerts);
    }
  }
}

}  // namespace ui
