#include "ui/EmojiPanel.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/RectTransformUtility.h"
#include "ui/EmojiUtils.h"

namespace ui {

// ---- groups ----

std::shared_ptr<EmojiGroupInfo> EmojiPanel::GroupTable::Find(const std::string& name) const {
  for (const Slot& s : slots_)
    if (s.group && s.name == name) return s.group;
  return nullptr;
}

void EmojiPanel::GroupTable::Add(const std::string& name, std::shared_ptr<EmojiGroupInfo> group) {
  if (!group) return;
  if (!free_.empty()) {
    Slot& s = slots_[free_.back()];
    free_.pop_back();
    s.name = name;
    s.group = std::move(group);
    return;
  }
  slots_.push_back({name, std::move(group)});
}

bool EmojiPanel::GroupTable::Remove(const std::string& name) {
  for (size_t i = 0; i < slots_.size(); ++i) {
    if (!slots_[i].group || slots_[i].name != name) continue;
    slots_[i].group.reset();
    slots_[i].name.clear();
    free_.push_back(i);
    return true;
  }
  return false;
}

std::vector<std::pair<std::string, std::shared_ptr<EmojiGroupInfo>>> EmojiPanel::GroupTable::Ordered() const {
  std::vector<std::pair<std::string, std::shared_ptr<EmojiGroupInfo>>> out;
  for (const Slot& s : slots_)
    if (s.group) out.emplace_back(s.name, s.group);
  return out;
}

size_t EmojiPanel::GroupTable::size() const { return slots_.size() - free_.size(); }

// ---- script surface ----

void EmojiPanel::AddEmojiGroup(const std::string& emojiName, int startIndex, int emojiCount) {
  if (std::shared_ptr<EmojiGroupInfo> g = emojiGroups.Find(emojiName)) {
    g->startIndex = startIndex;
    g->emojiCount = emojiCount;
    return;
  }
  auto g = std::make_shared<EmojiGroupInfo>();
  g->emojiAsset = EmojiUtils::LoadEmojiAsset(emojiName);
  g->startIndex = startIndex;
  g->emojiCount = emojiCount;
  emojiGroups.Add(emojiName, std::move(g));
}

void EmojiPanel::RemoveEmojiGroup(const std::string& emojiName) { emojiGroups.Remove(emojiName); }

void EmojiPanel::SetLayoutParams(int xCount, int yCount, float xStartValue, float yStartValue, float xSpaceValue,
                                 float ySpaceValue, float emojiSizeX, float emojiSizeY) {
  xGridCount = xCount;
  yGridCount = yCount;
  xStart = xStartValue;
  yStart = yStartValue;
  xSpace = xSpaceValue;
  ySpace = ySpaceValue;
  emojiGridSizeX = emojiSizeX;
  emojiGridSizeY = emojiSizeY;
}

void EmojiPanel::UpdatePanel() {
  const engine::Rect r = GetPixelAdjustedRect();
  int col = 0, row = 0;
  for (auto& [name, g] : emojiGroups.Ordered()) {
    EmojiAsset* sheet = g->emojiAsset.get();
    const long long end = static_cast<long long>(g->startIndex) + g->emojiCount;
    if (g->startIndex < 0 || g->emojiCount < 0 ||
        (g->emojiCount > 0 && (!sheet || end > static_cast<long long>(sheet->emojiInfoList.size()))))
      throw std::out_of_range("EmojiPanel.UpdatePanel: the group '" + name +
                              "' runs outside its sheet's emoji list");
    std::vector<engine::UIVertex> verts(static_cast<size_t>(g->emojiCount) * 4);
    const int startGrid = col + row * xGridCount;
    for (int j = 0; j < g->emojiCount; ++j) {
      std::shared_ptr<EmojiInfo> info = sheet->GetLocalEmojiInfo(g->startIndex + j);
      if (!info)
        throw std::out_of_range("EmojiPanel.UpdatePanel: the group '" + name + "' has an empty emoji entry");
      const float cx = r.x + xStart + static_cast<float>(col) * (emojiGridSizeX + xSpace);
      const float cy = -r.y - yStart - static_cast<float>(row) * (emojiGridSizeY + ySpace);
      const engine::Vector3 corners[4] = {{cx, cy, 1.0f},
                                          {cx + emojiGridSizeX, cy, 1.0f},
                                          {cx + emojiGridSizeX, cy - emojiGridSizeY, 1.0f},
                                          {cx, cy - emojiGridSizeY, 1.0f}};
      for (int c = 0; c < 4; ++c) {
        engine::UIVertex& v = verts[static_cast<size_t>(j) * 4 + static_cast<size_t>(c)];
        v.position = corners[c];
        info->Paint(v, c);
      }
      if (++col == xGridCount) {
        col = 0;
        ++row;
      }
    }
    g->emojiVerts = std::move(verts);
    g->startGridIndex = startGrid;
    g->endGridIndex = startGrid + g->emojiCount;
    ShowEmojiImage(g);
  }
}

EmojiImage* EmojiPanel::ImageFor(EmojiAsset* sheet) {
  std::erase_if(emojiImages, [](const auto& e) { return !e.first || !e.second; });
  for (auto& [asset, image] : emojiImages)
    if (asset.get() == sheet) return image.get();
  engine::RectTransform* rt = rectTransform();
  if (!rt) return nullptr;
  engine::GameObject* go = engine::GameObject::Create(sheet->assetName, true);
  EmojiImage* image = go->AddComponent<EmojiImage>();
  image->raycastTarget = false;
  image->Init(rt, sheet, EmojiImageType::ePanel);
  emojiImages.emplace_back(sheet, image);
  return image;
}

void EmojiPanel::ShowEmojiImage(const std::shared_ptr<EmojiGroupInfo>& group) {
  if (!group || !group->emojiAsset) return;
  EmojiImage* image = ImageFor(group->emojiAsset.get());
  if (!image) return;
  image->SetEmojisVerts(group->emojiVerts);
  image->SetMaterialDirty();
}

// ---- clicks ----

std::optional<int> EmojiPanel::EmojiAt(engine::Vector2 screenPosition) {
  engine::RectTransform* rt = rectTransform();
  engine::Vector2 p;
  if (!rt || !engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, screenPosition, p))
    return std::nullopt;
  const engine::Rect rect = rt->rect();
  const double w = rect.width, h = rect.height;
  if (!(w > 0.0) || !(h > 0.0) || xGridCount <= 0 || yGridCount <= 0) return -1;
  const double col = std::floor(xGridCount * (p.x + w / 2.0) / w);
  const double d = std::ceil(yGridCount * (p.y + h / 2.0) / h);
  const double cellValue = col + static_cast<double>(xGridCount) * (yGridCount - d);
  if (!std::isfinite(cellValue) || cellValue < std::numeric_limits<int>::min() ||
      cellValue > std::numeric_limits<int>::max())
    return -1;
  const int cell = static_cast<int>(cellValue);
  for (auto& [name, g] : emojiGroups.Ordered()) {
    if (cell < g->startGridIndex || cell >= g->endGridIndex) continue;
    EmojiAsset* sheet = g->emojiAsset.get();
    if (!sheet) continue;
    const long long n = static_cast<long long>(sheet->startIndex) + g->startIndex + (cell - g->startGridIndex);
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) return -1;
    return static_cast<int>(n);
  }
  return -1;
}

void EmojiPanel::OnPointerClick(engine::PointerEventData& eventData) {
  std::optional<int> n = EmojiAt(eventData.position);
  if (!n) return;
  ClickCallback native = emojiClickCallback;
  lua::Function script = emojiClickLuaCallback;
  if (native) native(*n);
  if (script) script.Call(*n);
}

}  // namespace ui
