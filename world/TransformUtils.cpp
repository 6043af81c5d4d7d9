#include "world/TransformUtils.h"

namespace world {

using engine::GameObject;
using engine::Transform;

namespace {

// Visits the descendants of root depth first, children in sibling order, until visit
// returns true; returns that descendant.
template <class Visit>
GameObject* FirstDescendant(const GameObject* root, Visit visit) {
  std::vector<GameObject*> stack(root->children().rbegin(), root->children().rend());
  while (!stack.empty()) {
    GameObject* go = stack.back();
    stack.pop_back();
    if (visit(go)) return go;
    const auto& children = go->children();
    stack.insert(stack.end(), children.rbegin(), children.rend());
  }
  return nullptr;
}

}  // namespace

void TransformUtils::AlignAndParent(Transform* child, Transform* parent) {
  if (!child || !parent) return;
  child->set_position(parent->position());
  child->set_rotation(parent->rotation());
  child->SetParent(parent, true);
}

Transform* TransformUtils::FindOrCreateChild(Transform* parent, const std::string& name, bool isAlign) {
  if (parent)
    if (Transform* found = parent->Find(name)) return found;
  Transform* made = GameObject::Create(name)->transform();
  if (isAlign) AlignAndParent(made, parent);
  return made;
}

bool TransformUtils::FindSceneObjectRecursive(const GameObject* parent, const GameObject* target) {
  if (!parent || !target) return false;
  return FirstDescendant(parent, [target](const GameObject* go) { return go == target; }) != nullptr;
}

GameObject* TransformUtils::FindSceneObjectRecursiveByName(GameObject* parent, std::string_view name) {
  if (!parent) return nullptr;
  if (parent->name() == name) return parent;
  return FirstDescendant(parent, [name](const GameObject* go) { return go->name() == name; });
}

}  // namespace world
