#pragma once
// Graphics: UI components that draw a mesh through a canvas renderer.
//
// A graphic keeps three dirty flags. Marking the layout dirty queues its rectangle's
// layout root (Layout.h); marking the vertices or the material dirty queues the graphic
// for the next graphic rebuild (CanvasUpdateRegistry.h), and each marking then calls the
// callbacks registered for it, in the order registered. The PreRender stage rebuilds what
// is dirty: the geometry (OnPopulateMesh into the shared vertex helper, then every
// active mesh modifier on the object in component order, then the canvas renderer's
// mesh) and the material (the canvas renderer's one material and texture).
//
// CanvasRenderer is the data model of what is drawn: the vertices, triangles, materials,
// texture and colour last given to it, which tests read back.

#include <functional>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/CanvasUpdateRegistry.h"
#include "platform/engine/ui/UIEventSystem.h"
#include "platform/engine/ui/VertexHelper.h"

namespace engine {

class Camera;
class Canvas;
class Material;
class Mesh;
class Texture;
class Texture2D;

class CanvasRenderer : public Component {
  Z5_COMPONENT(CanvasRenderer, Component)
 public:
  // Copies the mesh's vertices and triangles (null clears them).
  void SetMesh(const Mesh* mesh);
  // Drops the vertices and triangles.
  void Clear();
  const std::vector<UIVertex>& vertices() const { return vertices_; }
  const std::vector<int>& triangles() const { return triangles_; }
  int vertexCount() const { return static_cast<int>(vertices_.size()); }
  // Meshes given since the renderer was made.
  int meshUpdateCount() const { return meshUpdates_; }

  int materialCount() const { return static_cast<int>(materials_.size()); }
  // Grows or shrinks the material slots (negative counts as 0).
  void set_materialCount(int count);
  // Out-of-range slots are ignored (reads give null).
  void SetMaterial(Material* material, int index);
  Material* GetMaterial(int index = 0) const;
  void SetTexture(Texture* texture);
  Texture* GetTexture() const { return texture_.get(); }

  void SetColor(Color c) { color_ = c; }
  Color GetColor() const { return color_; }
  void SetAlpha(float a) { color_.a = a; }
  float GetAlpha() const { return color_.a; }
  bool cull = false;

 private:
  std::vector<UIVertex> vertices_;
  std::vector<int> triangles_;
  std::vector<Ref<Material>> materials_;
  Ref<Texture> texture_;
  Color color_ = Color::white;
  int meshUpdates_ = 0;
};

// What a mesh effect implements: a pass over the graphic's vertex helper.
class IMeshModifier {
 public:
  virtual ~IMeshModifier() = default;
  virtual void ModifyMesh(VertexHelper& vh) = 0;
};

class Graphic : public UIBehaviour, public ICanvasElement {
  Z5_COMPONENT(Graphic, UIBehaviour)
 public:
  // The shared default UI material (shader "UI/Default") and a white texture.
  static Material* defaultGraphicMaterial();
  static Texture2D* whiteTexture();

  const Color& color() const { return color_; }
  // A change marks the vertices dirty.
  virtual void set_color(Color c);
  bool raycastTarget = true;

  // The material set, or the default material when none is.
  Material* material() const;
  // Marks the material dirty.
  virtual void set_material(Material* m);
  // The name the material was set by in scene data (the material itself may be absent).
  std::string materialName;
  virtual Material* defaultMaterial() const { return defaultGraphicMaterial(); }
  virtual Material* materialForRendering() const { return material(); }
  // The texture drawn with the material (white by default).
  virtual Texture* mainTexture() const;

  // The nearest canvas among this object and its parents.
  Canvas* canvas() const;
  RectTransform* rectTransform() const;
  // The object's canvas renderer, added when it has none.
  CanvasRenderer* canvasRenderer();

  virtual void SetAllDirty();
  virtual void SetLayoutDirty();
  virtual void SetVerticesDirty();
  virtual void SetMaterialDirty();
  bool verticesDirty() const { return vertsDirty_; }
  bool materialDirty() const { return materialDirty_; }
  // Counts every dirty marking (layout, vertices, material).
  int dirtyCount() const { return dirtyCount_; }

  // Callbacks called after each marking of their kind; the id removes them.
  int RegisterDirtyLayoutCallback(std::function<void()> fn) { return AddCallback(layoutCallbacks_, std::move(fn)); }
  int RegisterDirtyVerticesCallback(std::function<void()> fn) { return AddCallback(vertsCallbacks_, std::move(fn)); }
  int RegisterDirtyMaterialCallback(std::function<void()> fn) { return AddCallback(materialCallbacks_, std::move(fn)); }
  void UnregisterDirtyLayoutCallback(int id) { RemoveCallback(layoutCallbacks_, id); }
  void UnregisterDirtyVerticesCallback(int id) { RemoveCallback(vertsCallbacks_, id); }
  void UnregisterDirtyMaterialCallback(int id) { RemoveCallback(materialCallbacks_, id); }

  // The canvas rebuild: PreRender rebuilds the dirty geometry and material.
  void Rebuild(CanvasUpdate update) override;
  void LayoutComplete() override {}
  void GraphicUpdateComplete() override {}
  Transform* canvasElementTransform() const override { return transform(); }
  bool IsCanvasElementDestroyed() const override { return IsDestroyed(); }

  // The rectangle's size or pivot, or the canvas's scale, changed (checked once per
  // frame by the canvas update): vertices and layout become dirty.
  virtual void OnRectTransformDimensionsChange();

  // The point rounded to whole screen pixels when the canvas is pixel perfect (and not
  // in world space), else unchanged; likewise the rectangle.
  Vector2 PixelAdjustPoint(Vector2 point) const;
  Rect GetPixelAdjustedRect() const;

  // Whether a raycast at the screen point may hit this graphic: every raycast filter on
  // its object and above lets it through, up to a canvas that overrides sorting (canvas
  // groups up to one that ignores its parent groups; disabled filters do not count).
  virtual bool Raycast(Vector2 screenPoint, Camera* eventCamera);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  // Builds the mesh into the vertex helper: by default one quad over the rectangle.
  virtual void OnPopulateMesh(VertexHelper& vh);
  virtual void UpdateGeometry();
  virtual void UpdateMaterial();
  // Off in graphics that build their meshes without the legacy path; both paths build
  // through OnPopulateMesh here.
  bool useLegacyMeshGeneration = true;

 private:
  friend struct GraphicAccess;
  struct Callback {
    int id;
    std::function<void()> fn;
  };
  static int AddCallback(std::vector<Callback>& list, std::function<void()> fn);
  static void RemoveCallback(std::vector<Callback>& list, int id);
  static void CallAll(const std::vector<Callback>& list);

  Color color_ = Color::white;
  Ref<Material> material_;
  Ref<CanvasRenderer> canvasRenderer_;
  bool vertsDirty_ = false;
  bool materialDirty_ = false;
  int dirtyCount_ = 0;
  std::vector<Callback> layoutCallbacks_, vertsCallbacks_, materialCallbacks_;
  // What the last dimension check saw.
  Rect lastRect_;
  float lastScale_ = 0.0f;
};

// A graphic that masks can clip: a maskable flag (nothing in this toolkit masks yet).
class MaskableGraphic : public Graphic {
  Z5_COMPONENT(MaskableGraphic, Graphic)
 public:
  bool maskable() const { return maskable_; }
  void set_maskable(bool on);

 private:
  bool maskable_ = true;
};

// The enabled graphics, in the order enabled (for raycasts and sorting).
namespace GraphicRegistry {
// Those whose nearest canvas is `canvas`.
std::vector<Graphic*> GetGraphicsForCanvas(const Canvas* canvas);
// Every enabled graphic, in the order enabled.
const std::vector<Graphic*>& AllGraphics();
void Reset();
}  // namespace GraphicRegistry

namespace detail {
// The canvas update's first step: scalers and root canvases take the screen, graphics
// whose dimensions changed mark themselves dirty.
void UpdateCanvasesBeforeRebuild();
// Engine::Reset: queues, registries and shared helpers of the toolkit.
void ResetUI();
}  // namespace detail

}  // namespace engine
