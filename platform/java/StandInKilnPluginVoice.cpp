#include "platform/java/StandInKilnPluginVoice.h"

#include <algorithm>
#include <mutex>
#include <utility>

#include <nlohmann/json.hpp>

namespace java::StandInKilnPlugin {

namespace {

using K = Kind;
using Json = nlohmann::ordered_json;

constexpr const char* kAgent = "10@@@";
constexpr const char* kTexts[] = {"height", "weight", "measurements", "like", "area", "loverType", "signature"};

struct VoiceState {
  std::mutex mutex;
  std::vector<VoiceHost> hosts = DefaultVoiceHosts();
};

VoiceState& voice() {
  static VoiceState s;
  return s;
}

// Holds the lock.
VoiceHost* Find(VoiceState& s, const std::string& id) {
  auto it = std::find_if(s.hosts.begin(), s.hosts.end(), [&](const VoiceHost& h) { return h.id == id; });
  return it == s.hosts.end() ? nullptr : &*it;
}

std::string ImagesText(const VoiceHost& h) {
  Json a = Json::array();
  for (const std::string& image : h.images) a.push_back(image);
  return a.dump();
}

Value CheckHostInfo(const Args& args) {
  const std::string id = args[0].AsString();
  std::string message;
  {
    VoiceState& s = voice();
    std::lock_guard lock(s.mutex);
    const VoiceHost* h = Find(s, id);
    message = h ? std::string(kAgent) + "1@@@" + id + "###" + std::to_string(h->version) + "###" + h->information +
                      "###" + ImagesText(*h)
                : std::string(kAgent) + "1@@@" + id + "###0###{}###[]";
  }
  SendLater(kVoiceReplyFrames, message);
  return {};
}

Value SyncAllHostInfo(const Args&) {
  Json all = Json::object();
  {
    VoiceState& s = voice();
    std::lock_guard lock(s.mutex);
    for (const VoiceHost& h : s.hosts)
      all[h.id] = Json{{"information", h.information}, {"version", h.version}, {"recentImage", ImagesText(h)}};
  }
  SendLater(kVoiceReplyFrames, std::string(kAgent) + "2@@@" + all.dump());
  return {};
}

// The seven texts of a committed profile, or "" when it is not one.
std::string CommittedInformation(const std::string& text) {
  const Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return "";
  Json info = Json::object();
  for (const char* key : kTexts) {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_string()) return "";
    info[key] = *it;
  }
  return info.dump();
}

Value CommitHostInfo(const Args& args) {
  const std::string id = args[0].AsString();
  const std::string information = CommittedInformation(args[1].AsString());
  bool ok = false;
  {
    VoiceState& s = voice();
    std::lock_guard lock(s.mutex);
    VoiceHost* h = Find(s, id);
    if (h && !information.empty()) {
      h->information = information;
      ++h->version;
      ok = true;
    }
  }
  SendLater(kVoiceReplyFrames, std::string(kAgent) + "3@@@" + (ok ? "1" : "0"));
  return {};
}

Value DeleteRecentImage(const Args& args) {
  const std::string key = args[0].AsString();
  bool ok = false;
  {
    VoiceState& s = voice();
    std::lock_guard lock(s.mutex);
    const std::size_t slash = key.find('/');
    VoiceHost* h = slash == std::string::npos ? nullptr : Find(s, key.substr(0, slash));
    if (h) {
      auto it = std::find(h->images.begin(), h->images.end(), key.substr(slash + 1));
      if (it != h->images.end()) {
        h->images.erase(it);
        ++h->version;
        ok = true;
      }
    }
  }
  SendLater(kVoiceReplyFrames, std::string(kAgent) + "4@@@" + (ok ? "1" : "0"));
  return {};
}

}  // namespace

std::vector<VoiceHost> DefaultVoiceHosts() {
  return {
      {"vh1001", 3,
       R"({"height":"165cm","weight":"48kg","measurements":"82-60-86","like":"night songs","area":"Taipei",)"
       R"("loverType":"gentle","signature":"Sing with me tonight!"})",
       {"stage.jpg", "studio.jpg"}},
      {"vh1002", 1, "{}", {}},
  };
}

std::vector<VoiceHost> VoiceHosts() {
  VoiceState& s = voice();
  std::lock_guard lock(s.mutex);
  return s.hosts;
}

void SetVoiceHosts(std::vector<VoiceHost> hosts) {
  VoiceState& s = voice();
  std::lock_guard lock(s.mutex);
  s.hosts = std::move(hosts);
}

std::vector<PluginCall> VoiceCalls() {
  return {
      {kRealTimeVoicePlatform, "CheckHostInfo", {K::String}, {}, &CheckHostInfo},
      {kRealTimeVoicePlatform, "SyncAllHostInfo", {}, {}, &SyncAllHostInfo},
      {kRealTimeVoicePlatform, "CommitHostInfo", {K::String, K::String}, {}, &CommitHostInfo},
      {kRealTimeVoicePlatform, "DeleteRecentImage", {K::String}, {}, &DeleteRecentImage},
  };
}

void DefineVoice() { SetVoiceHosts(DefaultVoiceHosts()); }

}  // namespace java::StandInKilnPlugin
