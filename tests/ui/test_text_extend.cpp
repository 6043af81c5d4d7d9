// The extended text label: size classes and UpScale, the generated mesh, gradients,
// reversed triangles, the vertical column walk, preferred sizes and managed effects.

#include <string>
#include <vector>

#include "platform/engine/ui/CanvasUpdateRegistry.h"
#include "tests/ui/ui_fixture.h"

using namespace engine;
using ui::FontSizeType;
using ui::TextExtend;
using ui::TextShowMode;

namespace uitest {
namespace {

TEST_F(UiTest, SizeClassesGiveTheGenerationSizeAndUpScale) {
  struct Case {
    int type;
    int real;
    int defaultSize;
    int size;
    float upScale;
  } cases[] = {
      {0, 20, 32, 20, 1.0f},  {1, 16, 32, 32, 2.0f}, {2, 24, 32, 48, 2.0f}, {3, 32, 32, 64, 2.0f},
      {4, 20, 32, 32, 1.6f},  {4, 20, 40, 40, 2.0f}, {9, 25, 32, 25, 1.0f},  // any other value: the real size
      {1, 0, 32, 32, 1.0f},   // a real size of 0 never divides
  };
  for (const auto& c : cases) {
    TextExtend::SetDefaultUpFontSize(c.defaultSize);
    TextExtend* t = Label("a");
    t->set_realFontSize(c.real);
    t->set_fontSizeType(static_cast<FontSizeType>(c.type));
    EXPECT_EQ(t->GetFontSize(), c.size) << c.type << "/" << c.real;
    EXPECT_EQ(t->fontSize(), c.size);
    t->GetGenerationSettings(Vector2::zero);
    EXPECT_FLOAT_EQ(t->UpScale(), c.upScale) << c.type << "/" << c.real;
  }
  TextExtend::ResetStatics();
  TextExtend* t = Label("a");
  EXPECT_EQ(t->fontSize(), 32) << "enabling sets the size of FontSize_Default";
  EXPECT_FLOAT_EQ(t->UpScale(), 1.6f);
  t->set_realFontSize(400);
  EXPECT_EQ(t->realFontSize(), 300);
  t->set_realFontSize(-5);
  EXPECT_EQ(t->realFontSize(), 0);
}

TEST_F(UiTest, SettingsScaleTheExtentsAndLineSpacing) {
  TextExtend* t = Label("a");
  t->set_realFontSize(24);
  t->set_fontSizeType(FontSizeType::FontSize_48);
  TextGenerationSettings s = t->GetGenerationSettings({100, 50});
  EXPECT_EQ(s.generationExtents, Vector2(200, 100));
  EXPECT_EQ(s.fontSize, 48);
  EXPECT_FLOAT_EQ(s.lineSpacing, 0.9f);
  TextExtend::SetActualLineSpace(0.5f);
  EXPECT_FLOAT_EQ(t->GetGenerationSettings({100, 50}).lineSpacing, 0.5f);
}

TEST_F(UiTest, ShownAtTheRealSizeWithTheEndQuadNeverDrawn) {
  TextExtend* t = Label("ab\nc");
  t->set_realFontSize(24);
  t->set_fontSizeType(FontSizeType::FontSize_48);
  Frame();
  ASSERT_EQ(Mesh(t).size(), 16u) << "four characters, no end quad";
  EXPECT_EQ(Pos(t, 0), Vector2(0, 0));
  EXPECT_EQ(Pos(t, 2), Vector2(12, -24)) << "48 px glyphs shown at 24";
  EXPECT_FLOAT_EQ(Pos(t, 12).y, -24 * 0.9f) << "line spacing × 0.9";
  EXPECT_FLOAT_EQ(t->preferredWidth(), 24.0f) << "the generator's 48 at 48 px, ÷ 2";
  EXPECT_FLOAT_EQ(t->preferredHeight(), (48 * 0.9f + 48) / 2.0f);

  t->set_text("");
  Frame();
  EXPECT_TRUE(Mesh(t).empty());
}

TEST_F(UiTest, OriginSizeMeshEqualsAPlainLabelsApartFromLineSpacing) {
  TextExtend* t = Label("ab c\nde");
  t->set_fontSizeType(FontSizeType::FontSize_Origin);
  GameObject* go = GameObject::Create("plain", true);
  go->transform()->SetParent(canvasObject->transform(), false);
  static_cast<RectTransform*>(go->transform())->sizeDelta = {200, 100};
  static_cast<RectTransform*>(go->transform())->pivot = {0, 1};
  auto* plain = go->AddComponent<Text>();
  plain->set_text("ab c\nde");
  plain->set_fontSize(20);
  plain->set_lineSpacing(0.9f);
  Frame();
  EXPECT_FLOAT_EQ(t->UpScale(), 1.0f);
  ASSERT_EQ(Mesh(t).size(), Mesh(plain).size());
  for (size_t i = 0; i < Mesh(t).size(); ++i) EXPECT_EQ(Pos(t, static_cast<int>(i)), Pos(plain, static_cast<int>(i))) << i;
}

TEST_F(UiTest, GradientCornersFollowTheVertexAndKeepItsAlpha) {
  const Color tl(1, 0, 0), tr(0, 1, 0), bl(0, 0, 1), br(1, 1, 0);
  for (bool reversed : {false, true}) {
    TextExtend* t = Label("ab");
    t->set_color(Color(1, 1, 1, 0.5f));
    t->SetGradientColor(tl, tr, bl, br);
    t->set_enableReverseTriangle(reversed);
    Frame();
    const auto& m = Mesh(t);
    ASSERT_EQ(m.size(), 8u);
    // Each vertex keeps its corner's colour wherever the slot order puts it.
    for (int i = 0; i < 4; ++i) {
      const Vector2 p = Pos(t, i);
      const bool top = p.y == 0.0f, left = p.x == 0.0f;
      const Color want = top ? (left ? tl : tr) : (left ? bl : br);
      EXPECT_EQ(m[static_cast<size_t>(i)].color, Color32(Color(want.r, want.g, want.b, 0.5f))) << reversed << " " << i;
    }
  }
}

TEST_F(UiTest, ReversedTrianglesSplitAlongTheOtherDiagonal) {
  TextExtend* t = Label("a");
  Frame();
  const std::vector<Vector2> plain = {Pos(t, 0), Pos(t, 1), Pos(t, 2), Pos(t, 3)};  // q0..q3
  t->set_enableReverseTriangle(true);
  Frame();
  EXPECT_EQ(Pos(t, 0), plain[0]) << "the flag shows only at the next rebuild";
  t->SetVerticesDirty();
  Frame();
  EXPECT_EQ((std::vector<Vector2>{Pos(t, 0), Pos(t, 1), Pos(t, 2), Pos(t, 3)}),
            (std::vector<Vector2>{plain[3], plain[0], plain[1], plain[2]}));
  EXPECT_EQ(t->canvasRenderer()->triangles(), (std::vector<int>{0, 1, 2, 2, 3, 0})) << "q3-q0-q1 and q1-q2-q3";
}

TEST_F(UiTest, StringGradientsParseAllFourOrNone) {
  TextExtend* t = Label("a");
  t->SetGradientColor(std::string("#ff0000"), std::string("lime"), std::string("#0000FF80"), std::string("white"));
  EXPECT_TRUE(t->enableGradientColor());
  EXPECT_EQ(t->m_BottomLeftColor, Color(0, 0, 1, 128 / 255.0f));
  t->set_enableGradientColor(false);
  t->SetGradientColor(std::string("red"), std::string("red"), std::string("no colour"), std::string("red"));
  EXPECT_TRUE(log.Contains(LogType::Error, "梯度颜色设定有问题!!!"));
  EXPECT_TRUE(t->enableGradientColor()) << "switched on first";
  EXPECT_EQ(t->m_TopLeftColor, Color(1, 0, 0, 1)) << "unchanged";
  EXPECT_TRUE(CanvasUpdateRegistry::IsQueuedForGraphicRebuild(t));
  t->SetGradientColor(std::nullopt, std::string("red"), std::string("red"), std::string("red"));
  EXPECT_EQ(log.Count("梯度颜色设定有问题!!!"), 2);
}

TEST_F(UiTest, AlphaKeepsTheColour) {
  TextExtend* t = Label("a");
  t->set_color(Color(0.2f, 0.4f, 0.6f, 1));
  t->set_alpha(0.25f);
  EXPECT_EQ(t->color(), Color(0.2f, 0.4f, 0.6f, 0.25f));
  t->set_alpha(3);
  EXPECT_FLOAT_EQ(t->alpha(), 1.0f);
  t->set_alpha(-1);
  EXPECT_FLOAT_EQ(t->alpha(), 0.0f);
}

TEST_F(UiTest, VertexFilterLeavesQuadsOut) {
  TextExtend* t = Label("abc");
  t->vertexInvalidAction = [](int i) { return i < 4 || i >= 8; };
  Frame();
  ASSERT_EQ(Mesh(t).size(), 8u);
  EXPECT_EQ(Pos(t, 4).x, 20.0f) << "b's quad is gone, c's follows a's";
}

TEST_F(UiTest, WithoutAFontTheMeshStaysAsItWas) {
  TextExtend* t = Label("ab");
  Frame();
  t->set_font(nullptr);
  t->set_text("abcd");
  Frame();
  EXPECT_EQ(Mesh(t).size(), 8u);
}

// ---- vertical mode ----

struct Cell {
  int column, row;
};

// A vertical label of 100 × (rows × 20) with its pivot in the middle.
TextExtend* VerticalLabel(UiTest& fx, TextExtend* t, int rows) {
  auto* rt = t->rectTransform();
  rt->sizeDelta = {100, 20.0f * static_cast<float>(rows)};
  rt->pivot = {0.5f, 0.5f};
  t->m_ShowMode = TextShowMode::ShowMode_Vertical;
  t->set_fontSizeType(FontSizeType::FontSize_Origin);
  return t;
}

// The centre of cell (column, row) of such a label: column 0 at the right edge.
Vector2 CellCentre(int rows, Cell c) {
  const float h = 20.0f * static_cast<float>(rows);
  return {50.0f - 10.0f - 20.0f * static_cast<float>(c.column), h / 2.0f - 10.0f - 20.0f * static_cast<float>(c.row)};
}

TEST_F(UiTest, ColumnWalkFillsColumnsRightToLeft) {
  struct Case {
    std::string text;
    int rows;
    std::vector<std::pair<int, Cell>> cells;  // character index, its cell
    int columns;
  } cases[] = {
      {"一二三四五", 3, {{0, {0, 0}}, {1, {0, 1}}, {2, {0, 2}}, {3, {1, 0}}, {4, {1, 1}}}, 2},
      {"一二三\n四", 3, {{2, {0, 2}}, {4, {1, 0}}}, 2},  // the line feed after a full column is swallowed
      {"\n一", 3, {{1, {1, 0}}}, 2},                     // a leading line feed leaves the rightmost column empty
      {"一 二", 3, {{0, {0, 0}}, {2, {0, 2}}}, 1},         // a space takes a cell
      {"一\t二", 3, {{2, {0, 1}}}, 1},                    // a tab takes none
      {"<b>一</b>二", 3, {{3, {0, 0}}, {8, {0, 1}}}, 1},  // tag characters take none
      {"一二三", 3, {{2, {0, 2}}}, 1},                    // a full last column at the end of the text
  };
  for (const auto& c : cases) {
    TextExtend* t = VerticalLabel(*this, Label(c.text), c.rows);
    Frame();
    for (const auto& [k, cell] : c.cells) EXPECT_EQ(Centre(t, k), CellCentre(c.rows, cell)) << c.text << " char " << k;
    EXPECT_EQ(t->m_VerticalTextLayout.horizontalGridCount, c.columns) << c.text;
    Object::DestroyImmediate(t->gameObject());
  }
  EXPECT_EQ(log.Count("不支持制表符这种高级东西！！！"), 1);
}

TEST_F(UiTest, VerticalPreferredSizesComeFromTheLastWalk) {
  TextExtend* t = VerticalLabel(*this, Label("一二三四五"), 3);
  t->m_HorizontalSpace = 1.5f;
  t->VerticalModeUpdateLayout();
  EXPECT_EQ(t->m_VerticalTextLayout.horizontalGridCount, 2);
  EXPECT_FLOAT_EQ(t->preferredWidth(), 2 * 20 + 20 * 0.5f) << "2g + g·(hs − 1)";
  EXPECT_FLOAT_EQ(t->preferredHeight(), 60.0f);
  t->set_text("");
  t->VerticalModeUpdateLayout();
  EXPECT_EQ(t->m_VerticalTextLayout.horizontalGridCount, 0);
  EXPECT_FLOAT_EQ(t->preferredWidth(), 0.0f) << "never negative";

  // Lower than one cell: nothing is laid out and the count stays.
  t->set_text("一二三四五");
  t->VerticalModeUpdateLayout();
  t->rectTransform()->sizeDelta = {100, 10};
  t->set_text("一");
  t->VerticalModeUpdateLayout();
  EXPECT_EQ(t->m_VerticalTextLayout.horizontalGridCount, 2);
}

TEST_F(UiTest, NarrowCharactersAndPunctuationAreCentredWideOnesKeepTheirPlace) {
  TextExtend* t = VerticalLabel(*this, Label("a，中"), 3);
  t->set_fontStyle(FontStyle::Italic);  // sheared glyphs: the centre and the generated place differ
  Frame();
  EXPECT_EQ(Centre(t, 0), CellCentre(3, {0, 0})) << "a";
  EXPECT_EQ(Centre(t, 1), CellCentre(3, {0, 1})) << "，";
  // 中 generated at x 0..20 of its line, its top sheared by 4: x = cx − g/2 + v.x.
  const Vector2 cell = CellCentre(3, {0, 2});
  EXPECT_FLOAT_EQ(Pos(t, 8).x, cell.x - 10 + 4);
  EXPECT_FLOAT_EQ(Pos(t, 10).x, cell.x - 10 + 20);
  EXPECT_FLOAT_EQ(Centre(t, 2).y, cell.y);
}

TEST_F(UiTest, ColumnWalkStaysInsideAFilteredMesh) {
  TextExtend* t = VerticalLabel(*this, Label("一二三四五"), 3);
  t->vertexInvalidAction = [](int i) { return i < 8; };  // only two quads reach the mesh
  Frame();
  ASSERT_EQ(Mesh(t).size(), 8u);
  EXPECT_EQ(Centre(t, 1), CellCentre(3, {0, 1}));
  EXPECT_EQ(t->m_VerticalTextLayout.horizontalGridCount, 2);
}

TEST_F(UiTest, LayoutHelpers) {
  ui::VerticalTextLayout l({100, 60}, 20, {0.5f, 0.5f}, 1, 1);
  EXPECT_FALSE(l.CheckChangeLine(2));
  EXPECT_TRUE(l.CheckChangeLine(3));
  EXPECT_TRUE(ui::VerticalTextLayout::IsChineseCharacter(0x80));
  EXPECT_FALSE(ui::VerticalTextLayout::IsChineseCharacter(0x7F));
  for (char16_t c : {u'！', u'，', u'；', u'？', u'。'}) EXPECT_TRUE(ui::VerticalTextLayout::IsChineseInterpunction(c));
  EXPECT_FALSE(ui::VerticalTextLayout::IsChineseInterpunction(u'、'));
}

// ---- effects ----

TEST_F(UiTest, EffectComponentsAreAddedKeptAndRemoved) {
  TextExtend* t = Label("a");
  GameObject* go = t->gameObject();
  t->set_supportShadow(true);
  ASSERT_EQ(go->GetComponents<Shadow>().size(), 1u);
  Shadow* held = t->m_ShadowComponent.get();
  t->set_supportShadow(true);  // unchanged: nothing
  EXPECT_EQ(go->GetComponents<Shadow>().size(), 1u);
  t->set_supportShadow(false);
  EXPECT_TRUE(go->GetComponents<Shadow>().empty()) << "destroyed at once";
  EXPECT_TRUE(held->IsDestroyed());

  // An outline is a kind of shadow, but a shadow is still added beside it.
  go->AddComponent<Outline>();
  t->set_supportShadow(true);
  EXPECT_EQ(go->GetComponents<Shadow>().size(), 2u);
  EXPECT_EQ(dynamic_cast<Outline*>(t->m_ShadowComponent.get()), nullptr);

  // The outline on the object is taken, not added.
  t->set_supportOutline(true);
  EXPECT_EQ(go->GetComponents<Outline>().size(), 1u);
  t->m_OutlineComponent->set_effectDistance({5, 5});

  // Custom bold replaces the outline's distance and colour; off removes the outline.
  t->set_color(Color(0.2f, 0.4f, 0.6f, 1));
  t->set_enableCustomBold(true);
  EXPECT_EQ(t->m_OutlineComponent->effectDistance(), Vector2(0.3f, -0.3f));
  EXPECT_EQ(t->m_OutlineComponent->effectColor(), Color(0.2f, 0.4f, 0.6f, 0.5f));
  t->set_enableCustomBold(false);
  EXPECT_FALSE(t->supportOutline());
  EXPECT_TRUE(go->GetComponents<Outline>().empty());
}

TEST_F(UiTest, EffectParamsAndGivenComponents) {
  TextExtend* t = Label("a");
  t->SetShadowParam(Color::red, {2, -3}, false);
  ASSERT_TRUE(t->supportShadow());
  ASSERT_TRUE(t->m_ShadowComponent);
  EXPECT_EQ(t->m_ShadowComponent->effectColor(), Color::red);
  EXPECT_EQ(t->m_ShadowComponent->effectDistance(), Vector2(2, -3));
  EXPECT_FALSE(t->m_ShadowComponent->useGraphicAlpha());
  t->SetOutlineParam(Color::blue, {1, 1}, true);
  EXPECT_TRUE(t->supportOutline());
  Frame();
  EXPECT_EQ(Mesh(t).size(), 6u * 5u * 2u) << "the outline's four copies and the original, then the shadow's";

  TextExtend* other = Label("b");
  auto* foreign = other->gameObject()->AddComponent<Shadow>();
  TextExtend* u = Label("c");
  u->SetShadowComponent(foreign);
  EXPECT_FALSE(u->supportShadow()) << "another object's component is ignored";
  u->SetShadowComponent(nullptr);
  auto* own = u->gameObject()->AddComponent<Outline>();
  u->SetOutlineComponent(own);
  EXPECT_TRUE(u->supportOutline());
  EXPECT_EQ(u->m_OutlineComponent.get(), own);
  EXPECT_EQ(u->gameObject()->GetComponents<Outline>().size(), 1u) << "the given one stays in place";
}

}  // namespace
}  // namespace uitest
