#pragma once
// Built-in resources as assets ("Resources.Load"): the file of the built-in resources
// folder that Resources::Find names, by its extension:
//   .png .jpg .jpeg   a Texture2D with the decoded image, or, asked for as "Sprite", a
//                     sprite over the whole texture
//   .prefab           a TemplateAsset (an object template {"object": {...}})
//   .asset            a data asset (DataAsset.h) of a registered type
//   anything else     a TextAsset with the file's bytes
// A resource loads once: later loads give the same object while it lives.

#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Object.h"

namespace engine {

namespace Resources {

// The largest built-in file read.
inline constexpr std::size_t kMaxResourceBytes = std::size_t{64} << 20;

// The resource as an object of the type (an engine type name: "Texture2D", "Sprite",
// "TextAsset", "TemplateAsset", "Texture", "Object" for any), or null when there is
// none, it is of another type, or its data is bad (logged). A name holding a NUL byte
// names none.
Object* Load(std::string_view name, std::string_view typeName = "Object");

// An asynchronous load; done in a later frame than the one that started it.
class ResourceRequest {
 public:
  ResourceRequest(std::string name, std::string typeName);
  bool isDone();
  float progress() { return isDone() ? 1.0f : 0.0f; }
  // The object once done (null when none was found), null before.
  Object* asset();

 private:
  std::string name_;
  std::string typeName_;
  int startFrame_;
  bool done_ = false;
  Ref<Object> asset_;
};

std::shared_ptr<ResourceRequest> LoadAsync(std::string_view name, std::string_view typeName = "Object");

}  // namespace Resources

}  // namespace engine
