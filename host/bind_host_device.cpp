// Script surfaces of the device bridge and the device facts. One wrapper per class;
// each converts arguments and forwards.

#include "host/bind_host_device.h"

#include <string>

#include "host/Z5CallSelfAndroid.h"
#include "host/Z5ClipBoard.h"
#include "host/Z5MemoryManager.h"
#include "host/Z5Platform.h"
#include "host/Z6DeviceUtil.h"
#include "host/Z6IOSUtil.h"
#include "platform/engine/Scene.h"
#include "platform/lua/Lua.h"

namespace host {

namespace {

using S = const std::string&;

void BindCallSelfAndroid(lua::Registrar& r) {
  using C = Z5CallSelfAndroid;
  r.Class<C>("Z5CallSelfAndroid")
      .Constructor<>()
      .StaticMethod("readFromStreamAsset", [](std::string p) { return C::readFromStreamAsset(p); })
      .StaticMethod("CopyFromSteamAsset", [](std::string n, std::string t) { C::CopyFromSteamAsset(n, t); })
      .StaticMethod("CopyFileFromZip", [](std::string n, std::string t) { C::CopyFileFromZip(n, t); })
      .StaticMethod("CopyFromSteamAsset_S", [](std::string n, std::string t) { return C::CopyFromSteamAsset_S(n, t); })
      .StaticMethod("CopyFileFromZip_S", [](std::string n, std::string t) { return C::CopyFileFromZip_S(n, t); })
      .StaticMethod("MoveFileFromStreamingAssetPath_S",
                    [](std::string n, std::string t) { return C::MoveFileFromStreamingAssetPath_S(n, t); })
      .StaticMethod("MonitorBatteryState", [] { return C::MonitorBatteryState(); })
      .StaticMethod("GetSystemVersion", [] { return C::GetSystemVersion(); })
      .StaticMethod("GetSystemModel", [] { return C::GetSystemModel(); })
      .StaticMethod("GetDeviceBrand", [] { return C::GetDeviceBrand(); })
      .StaticMethod("GetOperatorType", [] { return C::GetOperatorType(); })
      .StaticMethod("GetIniConfig", [] { return C::GetIniConfig(); })
      .StaticMethod("GetIMEI", [] { return C::GetIMEI(); })
      .StaticMethod("GetCpuName", [] { return C::GetCpuName(); })
      .StaticMethod("GetMainObbFilePath", [] { return C::GetMainObbFilePath(); })
      .StaticMethod("GetMetaData", [](std::string name) { return C::GetMetaData(name); })
      .StaticMethod("GetChannelInfo", [] { return C::GetChannelInfo(); })
      .StaticMethod("CheckPermission", [](std::string p) { return C::CheckPermission(p); })
      .StaticMethod("GetVersionCode", [] { return C::GetVersionCode(); })
      .StaticMethod("GetVersionName", [] { return C::GetVersionName(); })
      .StaticMethod("Restart", [](std::int32_t delay) { C::Restart(delay); })
      .StaticProperty("OBB_PATH", [] { return C::OBB_PATH(); }, [](std::string p) { C::set_OBB_PATH(std::move(p)); });
}

void BindClipBoard(lua::Registrar& r) {
  r.StaticClass("Z5ClipBoard")
      .StaticMethod("GetFromClipBoard", [] { return Z5ClipBoard::GetFromClipBoard(); })
      .StaticMethod("CopyToClipBoard", [](std::string text) { Z5ClipBoard::CopyToClipBoard(text); });
}

void BindPlatform(lua::Registrar& r) {
  using P = Z5Platform;
  r.StaticClass("Z5Platform")
      .StaticMethod("IsEditor", [] { return P::IsEditor(); })
      .StaticMethod("GetPlatformName", [] { return P::GetPlatformName(); })
      .StaticMethod("GetRuntimePlatform", [] { return P::GetRuntimePlatform(); })
      .StaticMethod("GetNetworkStatus", [] { return P::GetNetworkStatus(); })
      .StaticMethod("GetBatteryLevel", [] { return P::GetBatteryLevel(); })
      .StaticMethod("SetBatteryMonitorEnabled", [](bool on) { P::SetBatteryMonitorEnabled(on); })
      .StaticMethod("GetDeviceId", [] { return P::GetDeviceId(); })
      .StaticMethod("GetCarrierType", [] { return P::GetCarrierType(); })
      .StaticMethod("GetIpAddress", [] { return P::GetIpAddress(); })
      .StaticMethod("GetNetType", [] { return P::GetNetType(); })
      .StaticMethod("GetIDFA", [] { return P::GetIDFA(); })
      .StaticMethod("GetIDFV", [] { return P::GetIDFV(); })
      .StaticMethod("GetiOSVersion", [] { return P::GetiOSVersion(); })
      .StaticMethod("GetMicState", [] { return P::GetMicState(); })
      .StaticMethod("Is64Bit", [] { return P::Is64Bit(); });
}

void BindDeviceUtil(lua::Registrar& r) {
  r.StaticClass("Z6DeviceUtil")
      .StaticMethod("GetDeivceName", [] { return Z6DeviceUtil::GetDeivceName(); })
      .StaticMethod("GetAndroidNotchInfo", [] { return Z6DeviceUtil::GetAndroidNotchInfo(); })
      .StaticMethod("GetIOSNotchInfo", [] { return Z6DeviceUtil::GetIOSNotchInfo(); });
}

void BindComponents(lua::Registrar& r) {
  r.Class<Z6IOSUtil>("Z6IOSUtil")
      .Base<engine::MonoBehaviour>()
      .StaticProperty("Instance", [] { return Z6IOSUtil::Instance(); })
      .Method("HandleMidasSdkCallBack", [](Z6IOSUtil& u, std::string m) { u.HandleMidasSdkCallBack(m); });
  r.Class<Z5MemoryManager>("Z5MemoryManager")
      .Base<engine::MonoBehaviour>()
      .Method("SetMemoryWarningCb", [](Z5MemoryManager& m, lua::Function f) { m.SetMemoryWarningCb(std::move(f)); })
      .Method("ReceivedMemoryWarning", [](Z5MemoryManager& m, std::string text) { m.ReceivedMemoryWarning(text); });
}

}  // namespace

void BindDevice(lua::Registrar& r) {
  BindCallSelfAndroid(r);
  BindClipBoard(r);
  BindPlatform(r);
  BindDeviceUtil(r);
  BindComponents(r);
}

void RegisterDeviceComponents() {
  engine::ComponentRegistry::Register<Z6IOSUtil>("Z6IOSUtil");
  engine::ComponentRegistry::Register<Z5MemoryManager>("Z5MemoryManager");
  Z6IOSUtil::RegisterMessages();
  Z5MemoryManager::RegisterMessages();
}

}  // namespace host
