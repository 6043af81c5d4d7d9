#pragma once
// The emoji service (static): loads the emoji shader and the emoji index through the
// bundle loader, loads and caches emoji sheets by name (each load with a new material of
// the emoji shader), maps a global emoji number to its sheet and entry, and sets the
// animation speed of every cached sheet.
//
// The sheet map lives from the first Init to Release; between Release and the next Init
// there is none and every lookup finds nothing. A sheet that fails to load is kept as
// missing (its emojis are never found) until Release; one that the bundle loader has
// unloaded since (its reset on a soft restart) is loaded again. Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>

#include "platform/core/OrderedMap.h"
#include "platform/engine/AssetTypes.h"
#include "ui/EmojiAsset.h"
#include "ui/EmojiProfiler.h"

namespace ui {

class EmojiUtils {
 public:
  static constexpr const char* kInitError = "EmojiUtils Init Error!!!";
  static constexpr const char* kFramePerSecondProperty = "_FramePerSecond";

  static std::string s_EmojiResPath;       // "ui/emoji/"
  static std::string s_EmojiProfilerName;  // "emoji_profiler.asset"
  static std::string s_EmojiShaderName;    // "emoji.shader"
  static engine::Ref<engine::Shader> s_EmojiShader;
  static engine::Ref<EmojiProfiler> s_EmojiProfiler;
  // Sheet name to sheet (a null sheet: failed to load, or unloaded since); absent after
  // Release.
  static std::optional<core::OrderedMap<std::string, engine::Ref<EmojiAsset>>> s_LoadEmojiAssetDic;
  static int s_FramePerSecond;  // 8

  // Loads what is missing of the shader and the index; logs both and the init error when
  // either is still missing. Makes the sheet map when there is none.
  static void Init();
  // Gives back the shader, the index and every cached sheet to the bundle loader; the
  // sheets forget their texture and material; the map is dropped.
  static void Release();
  // "ui/emoji/<name>.asset" through the bundle loader, with a new material of the emoji
  // shader ("_FramePerSecond", main texture the sheet's); null, with the error
  // "LoadEmojiAsset <name> Error!!!", when it is not a sheet.
  static EmojiAsset* LoadEmojiAsset(const std::string& emojiName);
  // The cached sheet of that name, loaded on first use.
  static EmojiAsset* GetEmojiAsset(const std::string& emojiName);
  // The sheet and entry of a global emoji number (both null when no range holds it).
  static std::pair<EmojiAsset*, std::shared_ptr<EmojiInfo>> GetEmojiAsset(int index);
  static void SetEmojiFramePerSecond(int frameCount);

  static void ResetStatics();

 private:
  static std::string ShaderPath() { return s_EmojiResPath + s_EmojiShaderName; }
  static std::string ProfilerPath() { return s_EmojiResPath + s_EmojiProfilerName; }
  static std::string SheetPath(const std::string& name) { return s_EmojiResPath + name + ".asset"; }
  // Names of the map's sheets that failed to load.
  static std::unordered_set<std::string> s_MissingSheets;
};

}  // namespace ui
