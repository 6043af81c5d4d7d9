#pragma once
// A data asset holding one GUI style; nothing in the program reads it.
//
// Data fields: {"style": {"fontSize": 14, "alignment": 4, "wordWrap": true,
//   "richText": true, "normal": {"textColor": [1, 1, 1, 1]}}}, each optional.

#include "platform/engine/DataAsset.h"
#include "platform/engine/GUI.h"

namespace ui {

class GUIStyleConfig : public engine::ScriptableObject {
 public:
  static constexpr const char* kTypeName = "GUIStyleConfig";
  const char* TypeName() const override { return kTypeName; }

  engine::GUIStyle style;

  // A new config owned by the asset store.
  static GUIStyleConfig* Create();
  // Lets bundles make the type from its data entries.
  static void RegisterDataType();
};

}  // namespace ui
