#pragma once
// The voice-host side of the plugin stand-in: the hosts' profiles as the publisher's
// server keeps them, and the static calls of
// "com.quvane.tolva.platform.RealTimeVoicePlatform", each answered kVoiceReplyFrames
// frames later through the result road (agent "10"):
//   CheckHostInfo(id)         "1": id, version, information object, image array (an
//                             unknown host: version 0, "{}", "[]")
//   SyncAllHostInfo()         "2": every host, {"information": <object text>, "version":
//                             <integer>, "recentImage": <array text>} each
//   CommitHostInfo(id, json)  "3": 1 when the host is known and the JSON is an object
//                             of the seven texts (the profile takes them, its version
//                             goes up), else 0
//   DeleteRecentImage(key)    "4": 1 when the key is "<host>/<image>" of a kept image
//                             (removed, version up), else 0
// The hosts start as DefaultVoiceHosts() with every Registry::Reset.

#include <string>
#include <vector>

#include "platform/java/StandInKilnPlugin.h"

namespace java::StandInKilnPlugin {

inline constexpr int kVoiceReplyFrames = 2;

struct VoiceHost {
  std::string id;
  int version = 0;
  std::string information;  // JSON object text: "{}" or the seven texts
  std::vector<std::string> images;
};

std::vector<VoiceHost> DefaultVoiceHosts();
std::vector<VoiceHost> VoiceHosts();
void SetVoiceHosts(std::vector<VoiceHost> hosts);

// --- The stand-in's own hooks (StandInKilnPlugin.cpp) ---
// The voice-side calls, defined beside the call table after every Registry::Reset.
std::vector<PluginCall> VoiceCalls();
// Runs in the plugin's definer: the default hosts again.
void DefineVoice();

}  // namespace java::StandInKilnPlugin
