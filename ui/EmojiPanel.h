#pragma once
// An emoji picker: groups of emojis (ranges of a sheet's local entries) laid out row by
// row in a grid, one EmojiImage per sheet drawing the cells; a click reports the global
// number of the emoji in the clicked cell (-1 for none) to a native and a script
// callback. The panel itself draws nothing.
//
// Groups are kept by sheet name in the order added, where a group added after a removal
// takes the place of the group removed last (the slot order of a hash table with a free
// list); layout and clicks visit them in that order.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/UIEventSystem.h"
#include "platform/lua/Handles.h"
#include "ui/EmojiGroupInfo.h"
#include "ui/EmojiImage.h"

namespace ui {

class EmojiPanel : public engine::MaskableGraphic, public engine::IPointerClickHandler {
  Z5_COMPONENT(EmojiPanel, engine::MaskableGraphic)
 public:
  using ClickCallback = std::function<void(int)>;

  // The groups by sheet name, in slot order.
  class GroupTable {
   public:
    std::shared_ptr<EmojiGroupInfo> Find(const std::string& name) const;
    void Add(const std::string& name, std::shared_ptr<EmojiGroupInfo> group);
    bool Remove(const std::string& name);
    // Live groups in slot order.
    std::vector<std::pair<std::string, std::shared_ptr<EmojiGroupInfo>>> Ordered() const;
    size_t size() const;

   private:
    struct Slot {
      std::string name;
      std::shared_ptr<EmojiGroupInfo> group;  // null: free
    };
    std::vector<Slot> slots_;
    std::vector<size_t> free_;  // freed slots, the last freed on top
  };

  GroupTable emojiGroups;
  // One image per sheet (by the sheet's instance id).
  std::vector<std::pair<engine::Ref<EmojiAsset>, engine::Ref<EmojiImage>>> emojiImages;
  int xGridCount = 0, yGridCount = 0;
  float xStart = 0.0f, yStart = 0.0f;
  float xSpace = 0.0f, ySpace = 0.0f;
  float emojiGridSizeX = 0.0f, emojiGridSizeY = 0.0f;
  ClickCallback emojiClickCallback;
  lua::Function emojiClickLuaCallback;

  // A group of that name has its range replaced; else a new group of the sheet that
  // EmojiUtils::LoadEmojiAsset gives is added.
  void AddEmojiGroup(const std::string& emojiName, int startIndex, int emojiCount);
  void RemoveEmojiGroup(const std::string& emojiName);
  void SetLayoutParams(int xCount, int yCount, float xStart, float yStart, float xSpace, float ySpace,
                       float emojiSizeX, float emojiSizeY);
  void SetClickCallback(ClickCallback emojiClick) { emojiClickCallback = std::move(emojiClick); }
  void SetClickCallback(lua::Function luaCallback) { emojiClickLuaCallback = std::move(luaCallback); }
  // Lays every group out. A group whose range runs outside its sheet's emoji list (or
  // whose sheet is missing) throws std::out_of_range; the groups before it keep their quads.
  void UpdatePanel();
  // The image of the group's sheet (made when missing) gets the group's quads.
  void ShowEmojiImage(const std::shared_ptr<EmojiGroupInfo>& group);

  // The global number of the clicked cell, or -1; null when the point does not map.
  std::optional<int> EmojiAt(engine::Vector2 screenPosition);
  void OnPointerClick(engine::PointerEventData& eventData) override;

 protected:
  void OnPopulateMesh(engine::VertexHelper& vh) override { vh.Clear(); }

 private:
  EmojiImage* ImageFor(EmojiAsset* sheet);
};

}  // namespace ui
