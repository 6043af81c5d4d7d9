#pragma once
// Start-up registration of the publisher SDK bridge.

namespace lua {
class Registrar;
}

namespace sdk {

// Registers the SDK's component types ("QVTSDKMessageListener", "Tolva") and the
// receiver's messages with the engine, fills the agent table, links the account
// functions to the platforms (TolvaFunction::Links), and adds the lua binder "sdk".
void Register();

// Back to a fresh process for the SDK's static state: no platform singletons, no
// subscribers, no Java handles, no receiver (tests). The agent table stays, and the
// platform links are made again.
void ResetStatics();

// The SDK's script surface.
void BindSdk(lua::Registrar& r);

// The publisher's floating buttons and the PC login panel: their script surface and
// their component types.
void BindPublisherButtons(lua::Registrar& r);
void RegisterPublisherButtons();

}  // namespace sdk
