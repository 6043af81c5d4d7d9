#pragma once
// The profile of one real-time voice host, as RealTimeVoicePlatform caches it: seven
// texts, the profile version, and the host's recent images as download keys
// (host identifier "/" image name).

#include <string>
#include <vector>

namespace sdk {

struct HostInfo {
  std::string height;
  std::string weight;
  std::string measurements;
  std::string like;
  std::string area;
  std::string loverType;
  std::string signature;
  int version = 0;
  std::vector<std::string> photoList;
};

}  // namespace sdk
