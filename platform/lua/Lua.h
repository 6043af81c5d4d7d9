#pragma once
// The binding layer: runtime, handles, stack conversions and class registration.

#include "platform/lua/Runtime.h"
