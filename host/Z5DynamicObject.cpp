#include "host/Z5DynamicObject.h"

namespace host {

Z5DynamicObject::Z5DynamicObject() = default;

}  // namespace host
