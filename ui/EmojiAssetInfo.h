#pragma once
// One range of the emoji index: the global numbers indexStart .. indexStart + emojiCount - 1
// lie on the sheet named assetName.

#include <string>

namespace ui {

struct EmojiAssetInfo {
  int indexStart = 0;
  int emojiCount = 0;
  std::string assetName;

  // Whether the global number lies in the range (no overflow for any value).
  bool Holds(int index) const {
    const long long start = indexStart;
    return start <= index && index < start + emojiCount;
  }
};

}  // namespace ui
