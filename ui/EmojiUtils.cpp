#include "ui/EmojiUtils.h"

#include "platform/engine/Log.h"
#include "resources/Z5AssetBundleLoader.h"

namespace ui {

using resources::Z5AssetBundleLoader;

std::string EmojiUtils::s_EmojiResPath = "ui/emoji/";
std::string EmojiUtils::s_EmojiProfilerName = "emoji_profiler.asset";
std::string EmojiUtils::s_EmojiShaderName = "emoji.shader";
engine::Ref<engine::Shader> EmojiUtils::s_EmojiShader;
engine::Ref<EmojiProfiler> EmojiUtils::s_EmojiProfiler;
std::optional<core::OrderedMap<std::string, engine::Ref<EmojiAsset>>> EmojiUtils::s_LoadEmojiAssetDic;
int EmojiUtils::s_FramePerSecond = 8;
std::unordered_set<std::string> EmojiUtils::s_MissingSheets;

namespace {

// How the engine's log prints an object: its name, or "Null".
std::string Describe(const engine::Object* o) { return o ? o->name() + " (" + o->TypeName() + ")" : "Null"; }

// An asset of type T from the loader; an object of another kind gives its reference back.
template <class T>
T* LoadAs(const std::string& path) {
  Z5AssetBundleLoader* loader = Z5AssetBundleLoader::Instance();
  if (!loader) return nullptr;
  engine::Object* o = loader->LoadAsset(path);
  T* typed = dynamic_cast<T*>(o);
  if (o && !typed) loader->UnLoadAsset(path);
  return typed;
}

}  // namespace

void EmojiUtils::ResetStatics() {
  s_EmojiResPath = "ui/emoji/";
  s_EmojiProfilerName = "emoji_profiler.asset";
  s_EmojiShaderName = "emoji.shader";
  s_EmojiShader.reset();
  s_EmojiProfiler.reset();
  s_LoadEmojiAssetDic.reset();
  s_MissingSheets.clear();
  s_FramePerSecond = 8;
}

void EmojiUtils::Init() {
  if (!s_EmojiShader) s_EmojiShader = LoadAs<engine::Shader>(ShaderPath());
  if (!s_EmojiProfiler) s_EmojiProfiler = LoadAs<EmojiProfiler>(ProfilerPath());
  if (!s_EmojiShader || !s_EmojiProfiler) {
    engine::Debug::LogError(Describe(s_EmojiShader.get()));
    engine::Debug::LogError(Describe(s_EmojiProfiler.get()));
    engine::Debug::LogError(kInitError);
  }
  if (!s_LoadEmojiAssetDic) s_LoadEmojiAssetDic.emplace();
}

void EmojiUtils::Release() {
  Z5AssetBundleLoader* loader = Z5AssetBundleLoader::Instance();
  if (s_EmojiShader && loader) loader->UnLoadAsset(ShaderPath());
  if (s_EmojiProfiler && loader) loader->UnLoadAsset(ProfilerPath());
  s_EmojiShader.reset();
  s_EmojiProfiler.reset();
  if (s_LoadEmojiAssetDic) {
    // Each cached sheet took one reference when it was loaded.
    auto sheets = std::move(*s_LoadEmojiAssetDic);
    s_LoadEmojiAssetDic.reset();
    s_MissingSheets.clear();
    for (auto& [name, sheet] : sheets) {
      if (EmojiAsset* a = sheet.get()) {
        a->Release();
        if (loader) loader->UnLoadAsset(SheetPath(name));
      }
    }
  }
}

EmojiAsset* EmojiUtils::LoadEmojiAsset(const std::string& emojiName) {
  EmojiAsset* sheet = LoadAs<EmojiAsset>(SheetPath(emojiName));
  if (!sheet) {
    engine::Debug::LogError("LoadEmojiAsset " + emojiName + " Error!!!");
    return nullptr;
  }
  engine::Material* m = engine::Material::Create(sheet->assetName, s_EmojiShader.get());
  m->SetFloat(kFramePerSecondProperty, static_cast<float>(s_FramePerSecond));
  m->set_mainTexture(sheet->emojiTexture.get());
  sheet->emojiMat = m;
  return sheet;
}

EmojiAsset* EmojiUtils::GetEmojiAsset(const std::string& emojiName) {
  if (!s_LoadEmojiAssetDic) return nullptr;
  if (auto it = s_LoadEmojiAssetDic->find(emojiName); it != s_LoadEmojiAssetDic->end()) {
    if (EmojiAsset* cached = it->second.get()) return cached;
    if (s_MissingSheets.contains(emojiName)) return nullptr;
    // Unloaded since it was cached: its reference went with its bundle.
  }
  EmojiAsset* sheet = LoadEmojiAsset(emojiName);
  s_LoadEmojiAssetDic->insert_or_assign(emojiName, engine::Ref<EmojiAsset>(sheet));
  if (sheet)
    s_MissingSheets.erase(emojiName);
  else
    s_MissingSheets.insert(emojiName);
  return sheet;
}

std::pair<EmojiAsset*, std::shared_ptr<EmojiInfo>> EmojiUtils::GetEmojiAsset(int index) {
  EmojiProfiler* profiler = s_EmojiProfiler.get();
  if (!profiler) return {nullptr, nullptr};
  std::shared_ptr<EmojiAssetInfo> range = profiler->GetEmojiAssetInfo(index);
  if (!range) return {nullptr, nullptr};
  EmojiAsset* sheet = GetEmojiAsset(range->assetName);
  if (!sheet) return {nullptr, nullptr};
  return {sheet, sheet->GetEmojiInfo(index)};
}

void EmojiUtils::SetEmojiFramePerSecond(int frameCount) {
  s_FramePerSecond = frameCount;
  if (!s_LoadEmojiAssetDic) return;
  for (auto& [name, sheet] : *s_LoadEmojiAssetDic)
    if (EmojiAsset* a = sheet.get())
      if (engine::Material* m = a->emojiMat.get()) m->SetFloat(kFramePerSecondProperty, static_cast<float>(frameCount));
}

}  // namespace ui
