#pragma once
// The SDK's static state (platform singletons, result delegates, Java handles) puts a
// reset here when it is made, so one call brings the subsystem back to a fresh
// process (tests).

#include <functional>

namespace sdk::statics {

// Adds a reset; returns an id for Remove.
int Add(std::function<void()> reset);
void Remove(int id);
// Runs every reset, in the order added.
void ResetAll();

}  // namespace sdk::statics
