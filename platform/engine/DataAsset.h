#pragma once
// Data assets (the engine's scriptable objects): records of a program's own types that
// bundles hold as JSON entries of the kind "data" (".asset" files):
//   {"type": "EmojiAsset", "fields": {"assetName": "a", "startIndex": 0, ...}}
// Each type is made by a factory that the program registers under its name; the factory
// reads the fields and gives the new asset (owned by the asset store), or null with the
// reason. Names of other assets in the fields (a texture: "Assets/Res/ui/a.png") are
// looked up among the open bundles, as materials and sprites do.

#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/Object.h"

namespace engine {

class ScriptableObject : public Object {
 public:
  const char* TypeName() const override { return "ScriptableObject"; }
};

namespace DataAssetRegistry {
using Factory = std::function<ScriptableObject*(const nlohmann::json& fields, std::string& error)>;
// Registering a name again replaces its factory.
void Register(const std::string& typeName, Factory factory);
bool Has(std::string_view typeName);
// The asset made from a data entry's JSON text; null, with `error` saying why, when the
// text is not {"type": ..., "fields": {...}}, the type is unknown or the factory refuses.
ScriptableObject* Make(std::string_view text, std::string& error);
}  // namespace DataAssetRegistry

}  // namespace engine
