#pragma once
// The store side of the plugin stand-in (StandInKilnPluginStore.cpp): the calls of
// Google Play billing, games, notifications and the Google account, and of ONE store;
// and the default scenario's purchase through each store.

#include <vector>

#include "platform/java/StandInKilnPlugin.h"

namespace java::StandInKilnPlugin {

// --- The stand-in's own hooks (StandInKilnPlugin.cpp) ---
// The store-side calls, defined beside the call table after every Registry::Reset.
const std::vector<PluginCall>& StoreCalls();
// The default scenario's store steps.
Scenario StoreScenario();

}  // namespace java::StandInKilnPlugin
