#include "platform/engine/ui/MeshEffects.h"

#include "platform/engine/GameObject.h"

namespace engine {

namespace {
float ClampDistance(float v) {
  if (!(v >= -Shadow::kMaxEffectDistance)) return -Shadow::kMaxEffectDistance;  // NaN too
  if (v > Shadow::kMaxEffectDistance) return Shadow::kMaxEffectDistance;
  return v;
}
}  // namespace

Graphic* BaseMeshEffect::graphic() const { return gameObject() ? gameObject()->GetComponent<Graphic>() : nullptr; }

void BaseMeshEffect::Refresh() {
  if (Graphic* g = graphic()) g->SetVerticesDirty();
}

void BaseMeshEffect::OnEnable() { Refresh(); }
void BaseMeshEffect::OnDisable() { Refresh(); }

void Shadow::set_effectColor(Color c) {
  effectColor_ = c;
  Refresh();
}

void Shadow::set_effectDistance(Vector2 d) {
  Vector2 v{ClampDistance(d.x), ClampDistance(d.y)};
  if (v.x == effectDistance_.x && v.y == effectDistance_.y) return;
  effectDistance_ = v;
  Refresh();
}

void Shadow::set_useGraphicAlpha(bool on) {
  useGraphicAlpha_ = on;
  Refresh();
}

void Shadow::AppendShadow(const std::vector<UIVertex>& source, std::vector<UIVertex>& out, float x, float y) const {
  Color32 c = effectColor_;
  for (UIVertex v : source) {
    v.position.x += x;
    v.position.y += y;
    Color32 vc = c;
    if (useGraphicAlpha_) vc.a = static_cast<std::uint8_t>(static_cast<int>(c.a) * static_cast<int>(v.color.a) / 255);
    v.color = vc;
    out.push_back(v);
  }
}

void Shadow::ModifyMesh(VertexHelper& vh) {
  if (!IsActive()) return;
  std::vector<UIVertex> stream, out;
  vh.GetUIVertexStream(stream);
  out.reserve(stream.size() * 2);
  AppendShadow(stream, out, effectDistance().x, effectDistance().y);
  out.insert(out.end(), stream.begin(), stream.end());
  vh.Clear();
  vh.AddUIVertexTriangleStream(out);
}

void Outline::ModifyMesh(VertexHelper& vh) {
  if (!IsActive()) return;
  std::vector<UIVertex> stream, out;
  vh.GetUIVertexStream(stream);
  out.reserve(stream.size() * 5);
  const Vector2 d = effectDistance();
  AppendShadow(stream, out, d.x, d.y);
  AppendShadow(stream, out, d.x, -d.y);
  AppendShadow(stream, out, -d.x, d.y);
  AppendShadow(stream, out, -d.x, -d.y);
  out.insert(out.end(), stream.begin(), stream.end());
  vh.Clear();
  vh.AddUIVertexTriangleStream(out);
}

}  // namespace engine
