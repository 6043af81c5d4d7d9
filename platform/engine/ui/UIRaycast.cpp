// Raycasts over graphics: the graphic raycaster, a graphic's raycast filters, and the
// image's alpha test.

#include <algorithm>
#include <climits>
#include <cmath>
#include <unordered_map>

#include "platform/engine/GameObject.h"
#include "platform/engine/Texture.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/ui/RectTransformUtility.h"
#include "platform/engine/ui/UIWidgets.h"

namespace engine {

namespace {

glm::vec3 G(Vector3 v) { return {v.x, v.y, v.z}; }

// Drawing order of the objects under the root: parents before children, siblings in
// order (active objects only).
void NumberTree(const GameObject* go, std::unordered_map<const GameObject*, int>& order) {
  if (!go->activeInHierarchy()) return;
  order.emplace(go, static_cast<int>(order.size()));
  for (const GameObject* child : go->children()) NumberTree(child, order);
}

}  // namespace

// ---- Graphic ----

bool Graphic::Raycast(Vector2 screenPoint, Camera* eventCamera) {
  if (!isActiveAndEnabled()) return false;
  bool ignoreParentGroups = false;
  for (GameObject* go = gameObject(); go; go = go->parent()) {
    bool continueTraversal = true;
    for (auto& owned : go->components()) {
      Component* c = owned.get();
      if (!c || c->IsDestroyed()) continue;
      if (auto* canvas = dynamic_cast<Canvas*>(c); canvas && canvas->overrideSorting) continueTraversal = false;
      auto* filter = dynamic_cast<ICanvasRaycastFilter*>(c);
      if (!filter) continue;
      if (auto* b = dynamic_cast<Behaviour*>(c); b && !b->enabled()) continue;
      bool valid = true;
      if (auto* group = dynamic_cast<CanvasGroup*>(c)) {
        if (!ignoreParentGroups && group->ignoreParentGroups) {
          ignoreParentGroups = true;
          valid = filter->IsRaycastLocationValid(screenPoint, eventCamera);
        } else if (!ignoreParentGroups) {
          valid = filter->IsRaycastLocationValid(screenPoint, eventCamera);
        }
      } else {
        valid = filter->IsRaycastLocationValid(screenPoint, eventCamera);
      }
      if (!valid) return false;
    }
    if (!continueTraversal) break;
  }
  return true;
}

// ---- Image ----

bool Image::IsRaycastLocationValid(Vector2 screenPoint, Camera* eventCamera) {
  if (alphaHitTestMinimumThreshold <= 0.0f) return true;
  if (alphaHitTestMinimumThreshold > 1.0f) return false;
  Sprite* s = overrideSprite ? overrideSprite.get() : sprite.get();
  if (!s || !s->texture) return true;
  Texture2D* tex = s->texture.get();
  RectTransform* rt = rectTransform();
  if (!rt || tex->width() <= 0 || tex->height() <= 0) return true;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, screenPoint, eventCamera, local)) return false;
  const Rect r = GetPixelAdjustedRect();
  if (!(r.width > 0.0f) || !(r.height > 0.0f)) return false;
  // The point's place over the rectangle, then over the sprite's part of the texture.
  const float u = (local.x - r.x) / r.width;
  const float v = (local.y - r.y) / r.height;
  const float px = s->rect.x + u * s->rect.width;
  const float py = s->rect.y + v * s->rect.height;
  if (!std::isfinite(px) || !std::isfinite(py)) return false;
  const int x = std::clamp(static_cast<int>(std::floor(px)), 0, tex->width() - 1);
  const int y = std::clamp(static_cast<int>(std::floor(py)), 0, tex->height() - 1);
  return static_cast<float>(tex->GetPixel32(x, y).a) / 255.0f >= alphaHitTestMinimumThreshold;
}

// ---- GraphicRaycaster ----

Camera* GraphicRaycaster::eventCamera() const {
  Canvas* canvas = GetComponent<Canvas>();
  if (!canvas || canvas->renderMode == RenderMode::ScreenSpaceOverlay) return nullptr;
  if (canvas->renderMode == RenderMode::ScreenSpaceCamera && !canvas->worldCamera) return nullptr;
  if (Camera* cam = canvas->worldCamera.get()) return cam;
  return Camera::main();
}

int GraphicRaycaster::sortOrderPriority() const {
  Canvas* canvas = GetComponent<Canvas>();
  if (canvas && canvas->renderMode == RenderMode::ScreenSpaceOverlay) return canvas->effectiveSortingOrder();
  return INT_MIN;
}

BaseRaycaster* GraphicRaycaster::rootRaycaster() const {
  Canvas* canvas = GetComponent<Canvas>();
  if (!canvas) return const_cast<GraphicRaycaster*>(this);
  Canvas* root = canvas->rootCanvas();
  if (GraphicRaycaster* r = root->GetComponent<GraphicRaycaster>()) return r;
  return const_cast<GraphicRaycaster*>(this);
}

void GraphicRaycaster::Raycast(PointerEventData& eventData, std::vector<RaycastResult>& results) {
  Canvas* canvas = GetComponent<Canvas>();
  if (!canvas || !canvas->isActiveAndEnabled()) return;
  std::vector<Graphic*> graphics = GraphicRegistry::GetGraphicsForCanvas(canvas);
  if (graphics.empty()) return;
  Camera* cam = eventCamera();
  const Vector2 pos = eventData.position;
  if (cam && !cam->pixelRect().Contains(pos)) return;

  std::unordered_map<const GameObject*, int> order;
  if (GameObject* root = canvas->rootCanvas()->gameObject()) NumberTree(root, order);

  struct Hit {
    Ref<Graphic> graphic;
    int depth;
  };
  std::vector<Hit> hits;
  for (Graphic* g : graphics) {
    if (!g || !g->raycastTarget || !g->isActiveAndEnabled()) continue;
    if (auto* cr = g->GetComponent<CanvasRenderer>(); cr && cr->cull) continue;
    RectTransform* rt = g->rectTransform();
    if (!rt || !RectTransformUtility::RectangleContainsScreenPoint(rt, pos, cam)) continue;
    if (cam && cam->WorldToScreenPoint({rt->position().x, rt->position().y, rt->position().z}).z > cam->farClipPlane)
      continue;
    auto it = order.find(g->gameObject());
    hits.push_back({Ref<Graphic>(g), it == order.end() ? -1 : it->second});
  }
  // Filters may call out; they run after the list is made.
  std::vector<Hit> passed;
  for (Hit& h : hits)
    if (Graphic* g = h.graphic.get(); g && g->Raycast(pos, cam)) passed.push_back(h);
  std::stable_sort(passed.begin(), passed.end(), [](const Hit& a, const Hit& b) { return a.depth > b.depth; });

  const glm::vec3 cameraForward = cam ? cam->transform()->forward() : glm::vec3(0.0f, 0.0f, 1.0f);
  for (const Hit& h : passed) {
    Graphic* g = h.graphic.get();
    if (!g) continue;
    GameObject* go = g->gameObject();
    Transform* t = g->transform();
    if (ignoreReversedGraphics && glm::dot(cameraForward, t->forward()) <= 0.0f) continue;
    float distance = 0.0f;
    if (cam && canvas->renderMode != RenderMode::ScreenSpaceOverlay) {
      Ray ray = cam->ScreenPointToRay({pos.x, pos.y, 0.0f});
      const glm::vec3 fwd = t->forward();
      const float denom = glm::dot(fwd, G(ray.direction));
      if (std::fabs(denom) < 1e-6f) continue;
      distance = glm::dot(fwd, t->position() - G(ray.origin)) / denom;
      if (distance < 0.0f) continue;
    }
    RaycastResult r;
    r.gameObject = go;
    r.module = this;
    r.distance = distance;
    r.screenPosition = pos;
    r.index = static_cast<float>(results.size());
    r.depth = h.depth;
    r.sortingLayer = 0;
    r.sortingOrder = canvas->effectiveSortingOrder();
    results.push_back(r);
  }
}

}  // namespace engine
