// The mesh of a 2,000-character label (mixed Latin and CJK, with rich tags) built
// through the extended text label, against FreeType's own glyph loading and advance of
// the same characters in the same program. Glyph metrics stay cached across rebuilds,
// so the label's figure is its layout and mesh work; FreeType's is a load per character.

#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

#include "platform/core/Utf.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/CanvasUpdateRegistry.h"
#include "platform/engine/ui/UIWidgets.h"
#include "ui/TextExtend.h"

namespace {

constexpr const char* kFontFile = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
constexpr int kGenerationSize = 32;

// 2,000 UTF-16 units: sentences of Latin and CJK, some in colour, bold or a larger size.
std::string LabelText() {
  const char* pieces[] = {"The quick brown fox jumps. ", "天地玄黃，宇宙洪荒。", "<color=#ffcc00>金色</color>",
                          "<b>bold words</b> ", "日月盈昃，辰宿列張。", "<size=40>大</size>", "Numbers 12345, ",
                          "寒來暑往，秋收冬藏。"};
  std::u16string text;
  for (size_t i = 0; text.size() < 2000; ++i) text += core::ToUtf16(pieces[i % 8]);
  return core::SafeUtf16Cut(core::ToUtf8(text), 2000);
}

struct Scene {
  ui::TextExtend* label = nullptr;
  std::string text = LabelText();

  Scene() {
    engine::Engine::Reset();
    engine::Screen::SetResolution(1920, 1080);
    engine::GameObject* canvas = engine::GameObject::Create("canvas", true);
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject* go = engine::GameObject::Create("label", true);
    go->transform()->SetParent(canvas->transform(), false);
    static_cast<engine::RectTransform*>(go->transform())->sizeDelta = {900, 1000};
    label = go->AddComponent<ui::TextExtend>();
    label->set_font(engine::Font::LoadFromFile(kFontFile));
    label->set_realFontSize(24);
    label->set_fontSizeType(ui::FontSizeType::FontSize_32);
    label->set_verticalOverflow(engine::VerticalWrapMode::Overflow);
    label->set_text(text);
    engine::CanvasUpdateRegistry::PerformUpdate();  // the first build fills the metrics cache
  }
};

void BM_LabelMesh(benchmark::State& state) {
  Scene scene;
  if (!scene.label->font()) {
    state.SkipWithError("the CJK font of scripts/setup is not installed");
    return;
  }
  for (auto _ : state) {
    scene.label->cachedTextGenerator().Invalidate();  // lay out again, as for a new text
    scene.label->SetVerticesDirty();
    engine::CanvasUpdateRegistry::PerformUpdate();
    benchmark::DoNotOptimize(scene.label->canvasRenderer()->vertices().data());
  }
  state.counters["vertices"] = static_cast<double>(scene.label->canvasRenderer()->vertexCount());
  state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_LabelMesh)->Unit(benchmark::kMicrosecond);

void BM_FreeTypeLoadAndAdvance(benchmark::State& state) {
  FT_Library lib = nullptr;
  FT_Face face = nullptr;
  if (FT_Init_FreeType(&lib) != 0 || FT_New_Face(lib, kFontFile, 0, &face) != 0) {
    state.SkipWithError("the CJK font of scripts/setup is not installed");
    return;
  }
  FT_Set_Pixel_Sizes(face, 0, kGenerationSize);
  const std::u16string text = core::ToUtf16(LabelText());
  for (auto _ : state) {
    long pen = 0;
    for (char16_t c : text) {
      if (FT_Load_Char(face, c, FT_LOAD_DEFAULT) == 0) pen += face->glyph->advance.x;
    }
    benchmark::DoNotOptimize(pen);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(text.size()));
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
}
BENCHMARK(BM_FreeTypeLoadAndAdvance)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
