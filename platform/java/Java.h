#pragma once
// The Java side as native code sees it.

#include "platform/java/Class.h"
#include "platform/java/Exception.h"
#include "platform/java/Host.h"
#include "platform/java/Journal.h"
#include "platform/java/Proxy.h"
#include "platform/java/Registry.h"
#include "platform/java/Value.h"
