// The toolkit's meshes: the vertex helper, graphics rebuilt through the canvas update,
// canvas renderers, mesh effects, the colour parser, rect maths, the canvas scaler,
// layout rebuilds and the text label's mesh.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Assets.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/ui/CanvasUpdateRegistry.h"
#include "platform/engine/ui/ColorUtility.h"
#include "platform/engine/ui/RectTransformUtility.h"
#include "platform/engine/ui/UIWidgets.h"

using namespace engine;

namespace {

struct MeshTest : ::testing::Test {
  EngineScope scope;
  LogCapture log;
  GameObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;

  MeshTest() {
    Screen::SetResolution(800, 600);
    canvasObject = GameObject::Create("canvas", true);
    canvas = canvasObject->AddComponent<Canvas>();
  }
  // A child of the canvas with a rectangle of that size around its pivot.
  GameObject* Child(const std::string& name, float w, float h, GameObject* parent = nullptr) {
    GameObject* go = GameObject::Create(name, true);
    go->transform()->SetParent((parent ? parent : canvasObject)->transform(), false);
    static_cast<RectTransform*>(go->transform())->sizeDelta = {w, h};
    return go;
  }
  static std::vector<Vector2> Positions(const CanvasRenderer* cr) {
    std::vector<Vector2> out;
    for (auto& v : cr->vertices()) out.push_back(Vector2(v.position));
    return out;
  }
};

TEST_F(MeshTest, VertexHelperQuadsAndMeshes) {
  VertexHelper vh;
  UIVertex q[4];
  for (int i = 0; i < 4; ++i) q[i].position = {static_cast<float>(i), 0, 0};
  vh.AddUIVertexQuad(q);
  vh.AddUIVertexQuad(q);
  EXPECT_EQ(vh.currentVertCount(), 8);
  EXPECT_EQ(vh.indices(), (std::vector<int>{0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4}));
  std::vector<UIVertex> stream;
  vh.GetUIVertexStream(stream);
  ASSERT_EQ(stream.size(), 12u);
  EXPECT_EQ(stream[5].position.x, 0.0f);
  Mesh* mesh = Mesh::Create();
  vh.FillMesh(*mesh);
  EXPECT_EQ(mesh->vertexCount(), 8);
  VertexHelper back(*mesh);
  EXPECT_EQ(back.indices(), vh.indices());
  UIVertex v;
  back.PopulateUIVertex(v, 3);
  EXPECT_EQ(v.position.x, 3.0f);
  back.SetUIVertex(v, 99);  // out of range: ignored
  vh.Clear();
  EXPECT_EQ(vh.currentIndexCount(), 0);
}

// Records the stages it is rebuilt in.
struct Element : ICanvasElement {
  std::vector<std::string>* log;
  std::string name;
  Transform* t = nullptr;
  Element(std::vector<std::string>* l, std::string n, Transform* tr = nullptr) : log(l), name(std::move(n)), t(tr) {}
  void Rebuild(CanvasUpdate u) override { log->push_back(name + std::to_string(static_cast<int>(u))); }
  void LayoutComplete() override { log->push_back(name + " layout done"); }
  void GraphicUpdateComplete() override { log->push_back(name + " graphic done"); }
  Transform* canvasElementTransform() const override { return t; }
  bool IsCanvasElementDestroyed() const override { return false; }
};

TEST_F(MeshTest, CanvasUpdateRunsLayoutByDepthThenGraphicsInOrder) {
  std::vector<std::string> calls;
  GameObject* deep = Child("deep", 10, 10, Child("mid", 10, 10));
  Element deepLayout(&calls, "D", deep->transform()), rootLayout(&calls, "R", canvasObject->transform());
  Element g1(&calls, "G"), g2(&calls, "H");
  CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(&deepLayout);
  CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(&rootLayout);
  CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(&rootLayout);  // once only
  CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(&g1);
  CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(&g2);
  Engine::Step(1.0f / 60);
  EXPECT_EQ(calls, (std::vector<std::string>{"R0", "D0", "R1", "D1", "R2", "D2", "R layout done", "D layout done", "G3",
                                             "H3", "G4", "H4", "G graphic done", "H graphic done"}));
  calls.clear();
  Engine::Step(1.0f / 60);
  EXPECT_TRUE(calls.empty()) << "the queues empty after a pass";

  // Asking for a graphic rebuild inside the graphic pass is refused.
  struct Greedy : Element {
    using Element::Element;
    Element* other = nullptr;
    bool accepted = true;
    void Rebuild(CanvasUpdate u) override {
      if (u == CanvasUpdate::PreRender) accepted = CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(other);
    }
  } greedy(&calls, "X");
  greedy.other = &g1;
  CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(&greedy);
  CanvasUpdateRegistry::PerformUpdate();
  EXPECT_FALSE(greedy.accepted);
  EXPECT_TRUE(log.Contains(LogType::Error, "inside a graphic rebuild loop"));
  CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(&g1);
  CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(&g1);
  calls.clear();
  CanvasUpdateRegistry::PerformUpdate();
  EXPECT_TRUE(calls.empty());
}

TEST_F(MeshTest, GraphicsRebuildWhatIsDirtyOncePerFrame) {
  GameObject* go = Child("image", 100, 50);
  auto* image = go->AddComponent<Image>();
  std::vector<std::string> calls;
  image->RegisterDirtyVerticesCallback([&] { calls.push_back("verts"); });
  int matId = image->RegisterDirtyMaterialCallback([&] { calls.push_back("material"); });
  image->RegisterDirtyLayoutCallback([&] { calls.push_back("layout"); });
  EXPECT_TRUE(CanvasUpdateRegistry::IsQueuedForGraphicRebuild(image)) << "enabling marks everything dirty";
  Engine::Step(1.0f / 60);
  CanvasRenderer* cr = image->canvasRenderer();
  ASSERT_EQ(cr->meshUpdateCount(), 1);
  EXPECT_EQ(Positions(cr), (std::vector<Vector2>{{-50, -25}, {-50, 25}, {50, 25}, {50, -25}}));
  EXPECT_EQ(cr->triangles(), (std::vector<int>{0, 1, 2, 2, 3, 0}));
  EXPECT_EQ(cr->materialCount(), 1);
  EXPECT_EQ(cr->GetMaterial(0), Graphic::defaultGraphicMaterial());
  EXPECT_EQ(cr->GetTexture(), Graphic::whiteTexture());

  image->set_color(Color::red);
  image->set_color(Color::red);  // unchanged: no marking
  image->UnregisterDirtyMaterialCallback(matId);
  image->SetAllDirty();
  EXPECT_EQ(calls, (std::vector<std::string>{"verts", "layout", "verts"}));
  Engine::Step(1.0f / 60);
  EXPECT_EQ(cr->meshUpdateCount(), 2) << "two markings, one rebuild";
  EXPECT_EQ(cr->vertices()[0].color, Color32(255, 0, 0, 255));

  // A rectangle that changes size marks the graphic dirty in the next update.
  static_cast<RectTransform*>(go->transform())->sizeDelta = {10, 10};
  Engine::Step(1.0f / 60);
  EXPECT_EQ(Positions(cr)[0], Vector2(-5, -5));

  // Disabled: the renderer is cleared and markings queue nothing.
  image->set_enabled(false);
  EXPECT_EQ(cr->vertexCount(), 0);
  image->SetVerticesDirty();
  EXPECT_FALSE(CanvasUpdateRegistry::IsQueuedForGraphicRebuild(image));
  image->set_enabled(true);
  Object::DestroyImmediate(image);
  EXPECT_FALSE(CanvasUpdateRegistry::IsQueuedForGraphicRebuild(image));
  Engine::Step(1.0f / 60);
}

TEST_F(MeshTest, ShadowAndOutlineDrawCopiesUnderTheMesh) {
  GameObject* go = Child("image", 10, 10);
  auto* image = go->AddComponent<Image>();
  image->set_color(Color(1, 1, 1, 0.5f));
  auto* shadow = go->AddComponent<Shadow>();
  Engine::Step(1.0f / 60);
  CanvasRenderer* cr = image->canvasRenderer();
  ASSERT_EQ(cr->vertexCount(), 12) << "one triangle stream under the original";
  EXPECT_EQ(Vector2(cr->vertices()[0].position), Vector2(-5 + 1, -5 - 1)) << "default distance (1, -1)";
  EXPECT_EQ(cr->vertices()[0].color, Color32(0, 0, 0, 64)) << "alpha 0.5 × the vertex's 128";
  EXPECT_EQ(Vector2(cr->vertices()[6].position), Vector2(-5, -5)) << "the original last, on top";
  shadow->set_useGraphicAlpha(false);
  shadow->set_effectDistance({1000, -2});
  EXPECT_EQ(shadow->effectDistance(), Vector2(600, -2));
  Engine::Step(1.0f / 60);
  EXPECT_EQ(cr->vertices()[0].color.a, 128);

  Object::DestroyImmediate(shadow);
  auto* outline = go->AddComponent<Outline>();
  outline->set_effectDistance({2, 3});
  Engine::Step(1.0f / 60);
  ASSERT_EQ(cr->vertexCount(), 30);
  const Vector2 firsts[] = {{-3, -2}, {-3, -8}, {-7, -2}, {-7, -8}, {-5, -5}};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Vector2(cr->vertices()[static_cast<size_t>(6 * i)].position), firsts[i]) << i;
  outline->set_enabled(false);
  Engine::Step(1.0f / 60);
  EXPECT_EQ(cr->vertexCount(), 4);
}

TEST_F(MeshTest, HtmlColourParser) {
  struct Case {
    const char* text;
    bool ok;
    Color32 c;
  } cases[] = {
      {"#F00", true, {255, 0, 0, 255}},         {"#f008", true, {255, 0, 0, 136}},
      {"#12aBcD", true, {0x12, 0xab, 0xcd, 255}}, {"#12345678", true, {0x12, 0x34, 0x56, 0x78}},
      {"red", true, {255, 0, 0, 255}},          {"LightBlue", true, {0xad, 0xd8, 0xe6, 255}},
      {"grey", true, {128, 128, 128, 255}},     {"gray", false, {}},
      {"#12345", false, {}},                    {"#GG0000", false, {}},
      {"", false, {}},                          {" red", false, {}},
      {"12345678", false, {}},                  {"#", false, {}},
  };
  for (const auto& c : cases) {
    Color32 out{1, 2, 3, 4};
    EXPECT_EQ(ColorUtility::TryParseHtmlString(c.text, out), c.ok) << c.text;
    EXPECT_EQ(out, c.ok ? c.c : Color32(1, 2, 3, 4)) << c.text;
  }
}

TEST_F(MeshTest, RootCanvasTakesTheScreenAndScreenPointsMapIntoRectangles) {
  Engine::Step(1.0f / 60);
  auto* root = static_cast<RectTransform*>(canvasObject->transform());
  EXPECT_EQ(root->rectSize(), glm::vec2(800, 600));
  EXPECT_EQ(root->position(), glm::vec3(400, 300, 0));
  GameObject* go = Child("panel", 100, 40);
  auto* rt = static_cast<RectTransform*>(go->transform());
  rt->set_localPosition({100, 50, 0});
  rt->pivot = {0, 0};
  Vector2 local;
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, {510, 360}, local));
  EXPECT_EQ(local, Vector2(10, 10));
  EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(rt, {600, 390}));
  EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rt, {601, 350}));
  Vector3 corners[4];
  rt->GetWorldCorners(corners);
  EXPECT_EQ(corners[0], Vector3(500, 350, 0));
  EXPECT_EQ(corners[2], Vector3(600, 390, 0));
  EXPECT_FALSE(RectTransformUtility::RayToLocalPointInRectangle(rt, {0, 0, -1}, {1, 0, 0}, local)) << "parallel";

  canvas->scaleFactor = 2;
  Engine::Step(1.0f / 60);
  EXPECT_EQ(root->rectSize(), glm::vec2(400, 300));
  EXPECT_EQ(root->localScale(), glm::vec3(2));
}

TEST_F(MeshTest, CanvasScalerSetsTheScaleFactor) {
  auto* scaler = canvasObject->AddComponent<CanvasScaler>();
  Screen::SetResolution(1920, 1080);
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  struct Case {
    Vector2 reference;
    CanvasScaler::ScreenMatchMode mode;
    float match;
    float factor;
  } cases[] = {
      {{960, 540}, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0.0f, 2.0f},
      {{1920, 540}, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0.5f, 1.41421356f},
      {{960, 1080}, CanvasScaler::ScreenMatchMode::Expand, 0.0f, 1.0f},
      {{960, 1080}, CanvasScaler::ScreenMatchMode::Shrink, 0.0f, 2.0f},
      {{0, 1080}, CanvasScaler::ScreenMatchMode::Shrink, 0.0f, 1.0f},  // no reference: 1
  };
  for (const auto& c : cases) {
    scaler->referenceResolution = c.reference;
    scaler->screenMatchMode = c.mode;
    scaler->matchWidthOrHeight = c.match;
    Engine::Step(1.0f / 60);
    EXPECT_NEAR(canvas->scaleFactor, c.factor, 1e-5f) << c.reference.x << "x" << c.reference.y;
  }
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ConstantPhysicalSize;
  Screen::dpi = 144;
  Engine::Step(1.0f / 60);
  EXPECT_FLOAT_EQ(canvas->scaleFactor, 2.0f);
}

// A controller that records when it sets sizes.
struct Controller : UIBehaviour, ILayoutSelfController {
  Z5_COMPONENT(Controller, UIBehaviour)
 public:
  std::vector<std::string> calls;
  void SetLayoutHorizontal() override { calls.push_back("h"); }
  void SetLayoutVertical() override { calls.push_back("v"); }
};

TEST_F(MeshTest, LayoutRebuildRunsControllersAndUtilityReadsPriorities) {
  GameObject* go = Child("label", 100, 20);
  auto* text = go->AddComponent<Text>();
  text->set_text("abcd");
  text->set_fontSize(20);
  auto* controller = go->AddComponent<Controller>();
  Engine::Step(1.0f / 60);
  controller->calls.clear();
  text->SetLayoutDirty();
  Engine::Step(1.0f / 60);
  EXPECT_EQ(controller->calls, (std::vector<std::string>{"h", "v"}));
  auto* rt = static_cast<RectTransform*>(go->transform());
  EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(rt), 40.0f);
  auto* element = go->AddComponent<LayoutElement>();
  element->set_preferredWidth(7);  // priority 1 beats the label's 0
  EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(rt), 7.0f);
  element->set_ignoreLayout(true);
  EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(rt), 40.0f);
  EXPECT_FLOAT_EQ(LayoutUtility::GetFlexibleWidth(rt), 0.0f);
}

TEST_F(MeshTest, TextLabelDrawsTheGeneratorsQuadsWithoutTheEndQuad) {
  GameObject* go = Child("label", 100, 40);
  static_cast<RectTransform*>(go->transform())->pivot = {0, 1};
  auto* text = go->AddComponent<Text>();
  EXPECT_EQ(text->font(), Font::Default());
  text->set_fontSize(20);
  text->set_text("ab\nc");
  Engine::Step(1.0f / 60);
  CanvasRenderer* cr = text->canvasRenderer();
  EXPECT_EQ(cr->vertexCount(), 16);
  EXPECT_EQ(Positions(cr)[12], Vector2(0, -20));
  EXPECT_EQ(cr->GetTexture(), Font::Default()->texture());
  EXPECT_FLOAT_EQ(text->preferredWidth(), 20.0f);
  EXPECT_FLOAT_EQ(text->preferredHeight(), 40.0f);

  // At a canvas scale of 2 the generator works in pixels and the mesh stays in units.
  canvas->scaleFactor = 2;
  Engine::Step(1.0f / 60);
  EXPECT_EQ(Positions(cr)[12], Vector2(0, -20));
  EXPECT_FLOAT_EQ(text->preferredWidth(), 20.0f);
  canvas->scaleFactor = 0;  // not above 0: one pixel per unit
  EXPECT_FLOAT_EQ(text->pixelsPerUnit(), 1.0f);
  canvas->scaleFactor = 1;

  // A rebuild of the font's texture from another label's request regenerates this one.
  int before = cr->meshUpdateCount();
  std::u16string many;
  for (char16_t c = 0x4E00; c < 0x4E00 + 60; ++c) many.push_back(c);
  Font::Default()->RequestCharactersInTexture(many, 80, FontStyle::Normal);
  EXPECT_TRUE(CanvasUpdateRegistry::IsQueuedForGraphicRebuild(text));
  Engine::Step(1.0f / 60);
  EXPECT_GT(cr->meshUpdateCount(), before);
}

}  // namespace
