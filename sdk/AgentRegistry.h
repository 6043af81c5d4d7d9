#pragma once
// The agent table: which platform class receives the messages of an agent number.
// The receiver dispatches through it and knows no platform; each platform adds one
// line to the table of sdk/Sdk.cpp. A route reaches the class's singleton (made on
// first use) and its DoMessageProcess(code, args).

#include <functional>
#include <string>
#include <vector>

#include "sdk/MessageArgs.h"

namespace sdk::AgentRegistry {

using Route = std::function<void(const std::string& code, const MessageArgs& args)>;

// Adds or replaces the route of `agent`.
void Add(const std::string& agent, Route route);
template <class T>
void Add(const std::string& agent) {
  Add(agent, [](const std::string& code, const MessageArgs& args) { T::Instance().DoMessageProcess(code, args); });
}
void Remove(const std::string& agent);
bool Has(const std::string& agent);
std::vector<std::string> Agents();
// Runs the route of `agent`; false when the agent has none.
bool Dispatch(const std::string& agent, const std::string& code, const MessageArgs& args);
void Clear();

}  // namespace sdk::AgentRegistry
