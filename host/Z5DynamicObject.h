#pragma once
// A plain engine object with one text field, made and used by scripts only.

#include <string>

#include "platform/engine/Object.h"

namespace host {

class Z5DynamicObject : public engine::Object {
 public:
  Z5DynamicObject();
  const char* TypeName() const override { return "Z5DynamicObject"; }

  std::string bytes;
};

}  // namespace host
