#pragma once
// Scene-hierarchy routines for authoring: aligning and parenting, finding or making a
// named child, descendant searches and filtering objects by component. A missing
// (null) object finds nothing and changes nothing. The searches walk depth first,
// children in sibling order, without recursion, so deep hierarchies are safe.

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace world {

class TransformUtils {
 public:
  // Gives the child the parent's world position and rotation, then makes it the
  // parent's child (keeping that pose).
  static void AlignAndParent(engine::Transform* child, engine::Transform* parent);
  // The parent's child of that name (Transform::Find), or a new object of that name,
  // aligned with and parented to the parent only when isAlign (otherwise it is made a
  // root object). Without a parent: a new root object.
  static engine::Transform* FindOrCreateChild(engine::Transform* parent, const std::string& name, bool isAlign);
  // Whether target is a descendant of parent (parent itself is not).
  static bool FindSceneObjectRecursive(const engine::GameObject* parent, const engine::GameObject* target);
  // Parent when its name matches, else its first descendant of that name, else null.
  static engine::GameObject* FindSceneObjectRecursiveByName(engine::GameObject* parent, std::string_view name);
  // The objects that carry a component of type T, in order (nulls dropped).
  template <class T>
  static std::vector<engine::GameObject*> FilterByComponent(const std::vector<engine::GameObject*>& objects) {
    std::vector<engine::GameObject*> out;
    for (engine::GameObject* go : objects)
      if (go && go->GetComponent<T>()) out.push_back(go);
    return out;
  }
};

}  // namespace world
