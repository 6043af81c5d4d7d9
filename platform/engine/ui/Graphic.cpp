#include "platform/engine/ui/Graphic.h"

#include <algorithm>

#include "platform/engine/AssetTypes.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/Texture.h"
#include "platform/engine/ui/Font.h"
#include "platform/engine/ui/Layout.h"
#include "platform/engine/ui/RectTransformUtility.h"
#include "platform/engine/ui/UIWidgets.h"

namespace engine {

namespace {

struct Shared {
  Ref<Material> defaultMaterial;
  Ref<Texture2D> white;
  std::vector<Graphic*> graphics;  // enabled, in the order enabled
  int nextCallbackId = 1;
};

Shared& shared() {
  static Shared s;
  return s;
}

// The vertex helper and mesh that geometry rebuilds share; a nested rebuild gets its own.
struct Workspace {
  VertexHelper vh;
  Mesh mesh;
  bool busy = false;
};

Workspace& workspace() {
  static Workspace* w = new Workspace();  // never freed: alive through static destruction
  return *w;
}

bool ActiveModifier(Component* c) {
  auto* b = dynamic_cast<Behaviour*>(c);
  return !b || b->isActiveAndEnabled();
}

}  // namespace

// ---- CanvasRenderer ----

void CanvasRenderer::SetMesh(const Mesh* mesh) {
  ++meshUpdates_;
  if (!mesh) {
    Clear();
    return;
  }
  VertexHelper vh(*mesh);
  vertices_ = vh.vertices();
  triangles_ = vh.indices();
}

void CanvasRenderer::Clear() {
  vertices_.clear();
  triangles_.clear();
}

void CanvasRenderer::set_materialCount(int count) { materials_.resize(count < 0 ? 0u : static_cast<size_t>(count)); }

void CanvasRenderer::SetMaterial(Material* material, int index) {
  if (index < 0 || index >= materialCount()) return;
  materials_[static_cast<size_t>(index)] = material;
}

Material* CanvasRenderer::GetMaterial(int index) const {
  if (index < 0 || index >= materialCount()) return nullptr;
  return materials_[static_cast<size_t>(index)].get();
}

void CanvasRenderer::SetTexture(Texture* texture) { texture_ = texture; }

// ---- Graphic ----

Material* Graphic::defaultGraphicMaterial() {
  Shared& s = shared();
  if (!s.defaultMaterial) s.defaultMaterial = Material::Create("Default UI Material", Shader::Create("UI/Default"));
  return s.defaultMaterial.get();
}

Texture2D* Graphic::whiteTexture() {
  Shared& s = shared();
  if (!s.white) {
    Texture2D* t = Texture2D::Create(4, 4);
    t->set_name("White");
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) t->SetPixel(x, y, Color32(255, 255, 255, 255));
    s.white = t;
  }
  return s.white.get();
}

void Graphic::set_color(Color c) {
  if (c.r == color_.r && c.g == color_.g && c.b == color_.b && c.a == color_.a) return;
  color_ = c;
  SetVerticesDirty();
}

Material* Graphic::material() const { return material_ ? material_.get() : defaultMaterial(); }

void Graphic::set_material(Material* m) {
  if (material_.get() == m) return;
  material_ = m;
  SetMaterialDirty();
}

Texture* Graphic::mainTexture() const { return whiteTexture(); }

Canvas* Graphic::canvas() const { return gameObject() ? gameObject()->GetComponentInParent<Canvas>() : nullptr; }

RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

CanvasRenderer* Graphic::canvasRenderer() {
  if (!canvasRenderer_) {
    if (!gameObject()) return nullptr;
    CanvasRenderer* cr = gameObject()->GetComponent<CanvasRenderer>();
    if (!cr) cr = gameObject()->AddComponent<CanvasRenderer>();
    canvasRenderer_ = cr;
  }
  return canvasRenderer_.get();
}

int Graphic::AddCallback(std::vector<Callback>& list, std::function<void()> fn) {
  if (!fn) return 0;
  int id = shared().nextCallbackId++;
  list.push_back({id, std::move(fn)});
  return id;
}

void Graphic::RemoveCallback(std::vector<Callback>& list, int id) {
  list.erase(std::remove_if(list.begin(), list.end(), [id](const Callback& c) { return c.id == id; }), list.end());
}

void Graphic::CallAll(const std::vector<Callback>& list) {
  if (list.empty()) return;
  std::vector<Callback> snapshot = list;
  for (auto& c : snapshot) detail::CallSafely("a dirty callback", c.fn);
}

void Graphic::SetAllDirty() {
  SetLayoutDirty();
  SetVerticesDirty();
  SetMaterialDirty();
}

void Graphic::SetLayoutDirty() {
  ++dirtyCount_;
  if (!IsActive()) return;
  LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
  CallAll(layoutCallbacks_);
}

void Graphic::SetVerticesDirty() {
  ++dirtyCount_;
  if (!IsActive()) return;
  vertsDirty_ = true;
  CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(this);
  CallAll(vertsCallbacks_);
}

void Graphic::SetMaterialDirty() {
  ++dirtyCount_;
  if (!IsActive()) return;
  materialDirty_ = true;
  CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(this);
  CallAll(materialCallbacks_);
}

void Graphic::Rebuild(CanvasUpdate update) {
  if (update != CanvasUpdate::PreRender) return;
  CanvasRenderer* cr = canvasRenderer();
  if (!cr || cr->cull) return;
  if (vertsDirty_) {
    UpdateGeometry();
    vertsDirty_ = false;
  }
  if (materialDirty_) {
    UpdateMaterial();
    materialDirty_ = false;
  }
}

void Graphic::UpdateGeometry() {
  Workspace& shared = workspace();
  Workspace local;
  Workspace& w = shared.busy ? local : shared;
  w.busy = true;
  struct Release {
    Workspace& w;
    ~Release() { w.busy = false; }
  } release{w};

  RectTransform* rt = rectTransform();
  Rect r = rt ? rt->rect() : Rect::zero;
  if (rt && r.width >= 0.0f && r.height >= 0.0f)
    OnPopulateMesh(w.vh);
  else
    w.vh.Clear();
  if (gameObject()) {
    std::vector<IMeshModifier*> modifiers;
    for (auto& c : gameObject()->components())
      if (auto* m = dynamic_cast<IMeshModifier*>(c.get()); m && ActiveModifier(c.get())) modifiers.push_back(m);
    for (IMeshModifier* m : modifiers) m->ModifyMesh(w.vh);
  }
  w.vh.FillMesh(w.mesh);
  if (CanvasRenderer* cr = canvasRenderer()) cr->SetMesh(&w.mesh);
}

void Graphic::UpdateMaterial() {
  if (!IsActive()) return;
  CanvasRenderer* cr = canvasRenderer();
  if (!cr) return;
  cr->set_materialCount(1);
  cr->SetMaterial(materialForRendering(), 0);
  cr->SetTexture(mainTexture());
}

void Graphic::OnPopulateMesh(VertexHelper& vh) {
  Rect r = GetPixelAdjustedRect();
  Color32 c = color_;
  vh.Clear();
  vh.AddVert({r.xMin(), r.yMin(), 0.0f}, c, {0.0f, 0.0f});
  vh.AddVert({r.xMin(), r.yMax(), 0.0f}, c, {0.0f, 1.0f});
  vh.AddVert({r.xMax(), r.yMax(), 0.0f}, c, {1.0f, 1.0f});
  vh.AddVert({r.xMax(), r.yMin(), 0.0f}, c, {1.0f, 0.0f});
  vh.AddTriangle(0, 1, 2);
  vh.AddTriangle(2, 3, 0);
}

void Graphic::OnRectTransformDimensionsChange() {
  if (!IsActive()) return;
  SetVerticesDirty();
  SetLayoutDirty();
}

Vector2 Graphic::PixelAdjustPoint(Vector2 point) const {
  Canvas* c = canvas();
  if (!c || c->renderMode == RenderMode::WorldSpace || c->scaleFactor == 0.0f || !c->pixelPerfect) return point;
  return RectTransformUtility::PixelAdjustPoint(point, transform(), c);
}

Rect Graphic::GetPixelAdjustedRect() const {
  RectTransform* rt = rectTransform();
  if (!rt) return Rect::zero;
  Canvas* c = canvas();
  if (!c || c->renderMode == RenderMode::WorldSpace || c->scaleFactor == 0.0f || !c->pixelPerfect) return rt->rect();
  return RectTransformUtility::PixelAdjustRect(rt, c);
}

void Graphic::OnEnable() {
  auto& list = shared().graphics;
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
  if (RectTransform* rt = rectTransform()) lastRect_ = rt->rect();
  Canvas* c = canvas();
  lastScale_ = c ? c->scaleFactor : 1.0f;
  SetAllDirty();
}

void Graphic::OnDisable() {
  auto& list = shared().graphics;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(this);
  if (CanvasRenderer* cr = canvasRenderer_.get()) cr->Clear();
  LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void Graphic::OnDestroy() {
  auto& list = shared().graphics;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(this);
  UIBehaviour::OnDestroy();
}

void MaskableGraphic::set_maskable(bool on) {
  if (on == maskable_) return;
  maskable_ = on;
  SetMaterialDirty();
}

// ---- GraphicRegistry ----

namespace GraphicRegistry {

std::vector<Graphic*> GetGraphicsForCanvas(const Canvas* canvas) {
  std::vector<Graphic*> out;
  for (Graphic* g : shared().graphics)
    if (g->canvas() == canvas) out.push_back(g);
  return out;
}

const std::vector<Graphic*>& AllGraphics() { return shared().graphics; }

void Reset() { shared().graphics.clear(); }

}  // namespace GraphicRegistry

// ---- the canvas update's first step ----

struct GraphicAccess {
  static void CheckDimensions(Graphic* g) {
    RectTransform* rt = g->rectTransform();
    if (!rt) return;
    Rect r = rt->rect();
    Canvas* c = g->canvas();
    float scale = c ? c->scaleFactor : 1.0f;
    if (r == g->lastRect_ && scale == g->lastScale_) return;
    g->lastRect_ = r;
    g->lastScale_ = scale;
    g->OnRectTransformDimensionsChange();
  }
};

namespace detail {

void UpdateCanvasesBeforeRebuild() {
  UpdateRootCanvases();
  std::vector<Graphic*> graphics = shared().graphics;
  for (Graphic* g : graphics) {
    auto& list = shared().graphics;
    if (std::find(list.begin(), list.end(), g) == list.end()) continue;  // disabled meanwhile
    GraphicAccess::CheckDimensions(g);
  }
}

void ResetUI() {
  ResetEventSystems();
  CanvasUpdateRegistry::Reset();
  LayoutRebuilder::Reset();
  GraphicRegistry::Reset();
  ResetCanvases();
  FontUpdateTracker::Reset();
  shared().defaultMaterial.reset();
  shared().white.reset();
}

}  // namespace detail

}  // namespace engine
