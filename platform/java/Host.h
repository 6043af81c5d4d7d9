#pragma once
// The Java side's surroundings: whether there is a Java VM at all, the current
// activity, and the road back to the host (a string message to a named engine object,
// as a phone sends it).

#include <functional>
#include <string>

#include "platform/java/Value.h"

namespace java {

// The engine's Android player class and its activity class.
inline constexpr const char* kPlayerClass = "com.z5engine.player.EnginePlayer";
inline constexpr const char* kActivityClass = "com.z5engine.player.EngineActivity";
inline constexpr const char* kCurrentActivityField = "currentActivity";

namespace Platform {
// When false (the default is true), finding a class and creating an object fail with
// java::Exception, as there is no Java VM.
void SetAndroid(bool android);
bool IsAndroid();
}  // namespace Platform

// The current activity: the player class's static field "currentActivity", read
// through the registry (so it is journaled as a class lookup and a field read).
Object Activity();

using HostSink = std::function<void(const std::string& objectName, const std::string& method, const std::string& text)>;

// Sends `text` to `method` of the engine object `objectName`. From any thread.
void SendToHost(const std::string& objectName, const std::string& method, const std::string& text);
// Replaces where SendToHost goes; an empty sink restores engine::SendMessage.
void SetHostSink(HostSink sink);

}  // namespace java
