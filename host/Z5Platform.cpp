#include "host/Z5Platform.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>

#include <filesystem>
#include <mutex>
#include <optional>

#include "platform/core/Files.h"
#include "platform/core/Numbers.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace host {

namespace {

struct Settings {
  std::string batteryFile = Z5Platform::kDefaultBatteryFile;
  int networkStatus = 2;
  std::string deviceId = "8f14e45fceea167a5a36dedd4bea2543";
  std::optional<std::string> ipAddress;
};

std::mutex& settingsMutex() {
  static std::mutex m;
  return m;
}
Settings& settings() {
  static Settings s;
  return s;
}

// The message of a failed integer parse, as the runtime words it.
std::string ParseFailure(const std::string& text) {
  std::size_t b = 0, e = text.size();
  while (b < e && core::IsNumberSpace(text[b])) ++b;
  while (e > b && core::IsNumberSpace(text[e - 1])) --e;
  std::size_t d = b;
  if (d < e && (text[d] == '+' || text[d] == '-')) ++d;
  bool digits = d < e;
  for (std::size_t i = d; i < e; ++i) digits = digits && text[i] >= '0' && text[i] <= '9';
  if (digits) return "Value was either too large or too small for an Int32.";
  return "Input string was not in a correct format.";
}

std::string FirstIpv4() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return "127.0.0.1";
  std::string found;
  for (ifaddrs* a = list; a && found.empty(); a = a->ifa_next) {
    if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET) continue;
    auto* in = reinterpret_cast<sockaddr_in*>(a->ifa_addr);
    if (ntohl(in->sin_addr.s_addr) >> 24 == 127) continue;
    char text[INET_ADDRSTRLEN] = {};
    if (inet_ntop(AF_INET, &in->sin_addr, text, sizeof text)) found = text;
  }
  freeifaddrs(list);
  return found.empty() ? "127.0.0.1" : found;
}

}  // namespace

const bool Z5Platform::s_Is64Bit = sizeof(void*) == 8;

std::string Z5Platform::GetRuntimePlatform() { return engine::Application::platform(); }

int Z5Platform::GetNetworkStatus() {
  std::lock_guard lock(settingsMutex());
  return settings().networkStatus;
}

float Z5Platform::GetBatteryLevel() {
  std::string path = BatteryFile();
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    engine::Debug::LogError("Failed to read battery power : Access to the path '" + path + "' is denied.");
    return -1.0f;
  }
  // A regular file only, read without waiting on a FIFO and within a bound.
  std::string text;
  if (std::error_code rec = core::files::ReadFile(path, kMaxBatteryFileBytes, text)) {
    std::string why = rec == std::errc::no_such_file_or_directory ? "Could not find file '" + path + "'."
                                                                   : "Could not read '" + path + "': " + rec.message();
    engine::Debug::LogError("Failed to read battery power : " + why);
    return -1.0f;
  }
  std::optional<std::int32_t> level = core::ParseInt32(text);
  if (!level) {
    engine::Debug::LogError("Failed to read battery power : " + ParseFailure(text));
    return -1.0f;
  }
  return static_cast<float>(*level);
}

std::string Z5Platform::GetDeviceId() {
  std::lock_guard lock(settingsMutex());
  return settings().deviceId;
}

int Z5Platform::GetCarrierType() {
  engine::Debug::LogError("安卓获取运营商信息不在这!!!");
  return -1;
}

std::string Z5Platform::GetIpAddress() {
  {
    std::lock_guard lock(settingsMutex());
    if (settings().ipAddress) return *settings().ipAddress;
  }
  return FirstIpv4();
}

std::string Z5Platform::GetNetType() {
  engine::Debug::LogError("安卓获取网络类型不在这!!!");
  return "Error";
}

void Z5Platform::SetBatteryFile(std::string path) {
  std::lock_guard lock(settingsMutex());
  settings().batteryFile = std::move(path);
}
std::string Z5Platform::BatteryFile() {
  std::lock_guard lock(settingsMutex());
  return settings().batteryFile;
}
void Z5Platform::SetNetworkStatus(int status) {
  std::lock_guard lock(settingsMutex());
  settings().networkStatus = status;
}
void Z5Platform::SetDeviceId(std::string id) {
  std::lock_guard lock(settingsMutex());
  settings().deviceId = std::move(id);
}
void Z5Platform::SetIpAddress(std::string address) {
  std::lock_guard lock(settingsMutex());
  settings().ipAddress = std::move(address);
}
void Z5Platform::ResetStatics() {
  std::lock_guard lock(settingsMutex());
  settings() = Settings{};
}

}  // namespace host
