#pragma once
// Mesh effects: components beside a graphic that change its mesh after it is built.
// Shadow draws a copy of the mesh under it, moved by the distance and in the effect
// colour; Outline draws four such copies, moved by (±x, ±y). With useGraphicAlpha the
// copies' alpha is the effect alpha times each vertex's own.

#include "platform/engine/ui/Graphic.h"

namespace engine {

class BaseMeshEffect : public UIBehaviour, public IMeshModifier {
  Z5_COMPONENT(BaseMeshEffect, UIBehaviour)
 public:
  // The graphic on the same object, or null.
  Graphic* graphic() const;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  // Marks the graphic's vertices dirty.
  void Refresh();
};

class Shadow : public BaseMeshEffect {
  Z5_COMPONENT(Shadow, BaseMeshEffect)
 public:
  // The largest distance on each axis.
  static constexpr float kMaxEffectDistance = 600.0f;

  const Color& effectColor() const { return effectColor_; }
  void set_effectColor(Color c);
  Vector2 effectDistance() const { return effectDistance_; }
  // Each axis clamped to ±kMaxEffectDistance.
  void set_effectDistance(Vector2 d);
  bool useGraphicAlpha() const { return useGraphicAlpha_; }
  void set_useGraphicAlpha(bool on);

  void ModifyMesh(VertexHelper& vh) override;

 protected:
  // Appends to `out` a copy of `source` moved by (x, y) in the effect colour.
  void AppendShadow(const std::vector<UIVertex>& source, std::vector<UIVertex>& out, float x, float y) const;

 private:
  Color effectColor_{0.0f, 0.0f, 0.0f, 0.5f};
  Vector2 effectDistance_{1.0f, -1.0f};
  bool useGraphicAlpha_ = true;
};

class Outline : public Shadow {
  Z5_COMPONENT(Outline, Shadow)
 public:
  void ModifyMesh(VertexHelper& vh) override;
};

}  // namespace engine
