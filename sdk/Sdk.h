#pragma once
// Start-up registration of the publisher SDK bridge.

namespace lua {
class Registrar;
}

namespace sdk {

// Registers the SDK's component types ("QVTSDKMessageListener", "Tolva") and the
// receiver's messages with the engine, fills the agent table, and adds the lua binder
// "sdk".
void Register();

// Back to a fresh process for the SDK's static state: no platform singletons, no
// subscribers, no Java handles, no receiver (tests). The agent table stays.
void ResetStatics();

// The SDK's script surface.
void BindSdk(lua::Registrar& r);

}  // namespace sdk
