// Script surface of the voice-host profiles: HostInfo records and
// RealTimeVoicePlatform, also reachable as TolvaSDK.Platform.HostInfo and
// TolvaSDK.Platform.RealTimeVoicePlatform.
//
// Scripts hold the platform through a handle that reaches the live singleton on each
// call, so a handle kept across a reset of the SDK's statics never dangles. Records
// are shared with the cache: a record from GetHostInfo is the cached one. The six
// result slots are static fields holding one script function each (nil: none);
// setting one replaces the script's earlier function, and native subscribers stay.

#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/lua/Class.h"
#include "sdk/RealTimeVoicePlatform.h"
#include "sdk/Sdk.h"
#include "sdk/Statics.h"

namespace sdk {

namespace {

// What scripts get from RealTimeVoicePlatform.Instance().
struct VoicePlatformHandle {};

using ScriptArray = std::optional<std::vector<std::string>>;
MessageArgs ArgsOf(const ScriptArray& a) { return a ? MessageArgs(*a) : MessageArgs::Absent(); }

RealTimeVoicePlatform& Voice() { return RealTimeVoicePlatform::Instance(); }

// The script's function on one slot, and whether the slot has the handler that calls
// it (a reset of the statics empties the slots).
struct ScriptSlot {
  lua::Function fn;
  bool hooked = false;
};

ScriptSlot& SlotOf(Delegate<>& d) {
  static std::map<Delegate<>*, ScriptSlot> slots;
  static const int resetId = statics::Add([] { slots.clear(); });
  static_cast<void>(resetId);
  return slots[&d];
}

void SetSlot(Delegate<>& d, lua::Function fn) {
  ScriptSlot& s = SlotOf(d);
  s.fn = std::move(fn);
  if (s.hooked) return;
  s.hooked = true;
  d.Add([&d] {
    const lua::Function f = SlotOf(d).fn;
    if (f.IsCallable()) f.Call();
  });
}

}  // namespace

void BindSdkVoice(lua::Registrar& r) {
  using H = HostInfo;
  r.Class<H>("HostInfo")
      .Constructor<>()
      .Field("height", &H::height)
      .Field("weight", &H::weight)
      .Field("measurements", &H::measurements)
      .Field("like", &H::like)
      .Field("area", &H::area)
      .Field("loverType", &H::loverType)
      .Field("signature", &H::signature)
      .Field("version", &H::version)
      .Field("photoList", &H::photoList);
  r.Nest("TolvaSDK.Platform.HostInfo", "HostInfo");

  using P = RealTimeVoicePlatform;
  using V = VoicePlatformHandle;
  using Ptr = P::HostInfoPtr;
  auto voice = r.Class<V>("RealTimeVoicePlatform");
  for (auto [name, slot] : std::initializer_list<std::pair<const char*, Delegate<>*>>{
           {"doEventHostInfoUpdated", &P::doEventHostInfoUpdated},
           {"doEventCommitInfoSuccess", &P::doEventCommitInfoSuccess},
           {"doEventCommitInfoFail", &P::doEventCommitInfoFail},
           {"doEventSyncAllHostInfoDone", &P::doEventSyncAllHostInfoDone},
           {"doEventDeleteRecentImageSuccess", &P::doEventDeleteRecentImageSuccess},
           {"doEventDeleteRecentImageFail", &P::doEventDeleteRecentImageFail},
       })
    voice.StaticProperty(
        name, [slot] { return SlotOf(*slot).fn; }, [slot](lua::Function fn) { SetSlot(*slot, std::move(fn)); });
  voice
      .StaticMethod("Instance",
                    [] {
                      Voice();
                      return V{};
                    })
      .Constant("REAL_TIME_VOICE_PLATFORM_SEND_HOST_INFO", std::string(P::REAL_TIME_VOICE_PLATFORM_SEND_HOST_INFO))
      .Constant("REAL_TIME_VOICE_PLATFORM_SYNC_ALL_HOST_INFO",
                std::string(P::REAL_TIME_VOICE_PLATFORM_SYNC_ALL_HOST_INFO))
      .Constant("REAL_TIME_VOICE_PLATFORM_COMMIT_INFO_RESULT",
                std::string(P::REAL_TIME_VOICE_PLATFORM_COMMIT_INFO_RESULT))
      .Constant("REAL_TIME_VOICE_PLATFORM_DELETE_RECENT_IMAGE_RESULT",
                std::string(P::REAL_TIME_VOICE_PLATFORM_DELETE_RECENT_IMAGE_RESULT))
      .Constant("Tag_Height", std::string(P::Tag_Height))
      .Constant("Tag_Weight", std::string(P::Tag_Weight))
      .Constant("Tag_Measurements", std::string(P::Tag_Measurements))
      .Constant("Tag_Like", std::string(P::Tag_Like))
      .Constant("Tag_Area", std::string(P::Tag_Area))
      .Constant("Tag_LoverType", std::string(P::Tag_LoverType))
      .Constant("Tag_Signature", std::string(P::Tag_Signature))
      .Constant("Length_Normal", P::Length_Normal)
      .Constant("Length_Signature", P::Length_Signature)
      .Constant("Action_GetHostInfo", P::Action_GetHostInfo)
      .Constant("Action_ModifyPersonalInfo", P::Action_ModifyPersonalInfo)
      .Constant("Action_DeleteRecentImage", P::Action_DeleteRecentImage)
      .Method("DoMessageProcess",
              [](V&, std::string code, ScriptArray args) { return Voice().DoMessageProcess(code, ArgsOf(args)); })
      .Method("MsgProcessSendHostInfo", [](V&, ScriptArray args) { Voice().MsgProcessSendHostInfo(ArgsOf(args)); })
      .Method("MsgProcessSyncAllHostInfo",
              [](V&, ScriptArray args) { Voice().MsgProcessSyncAllHostInfo(ArgsOf(args)); })
      .Method("MsgProcessCommitInfoResult",
              [](V&, ScriptArray args) { Voice().MsgProcessCommitInfoResult(ArgsOf(args)); })
      .Method("MsgProcessDeleteRecentImageResult",
              [](V&, ScriptArray args) { Voice().MsgProcessDeleteRecentImageResult(ArgsOf(args)); })
      .Method("CheckHostInfo", [](V&, std::string hostID) { return Voice().CheckHostInfo(hostID); })
      .Method("GetHostInfo", [](V&, std::string hostID) { return Voice().GetHostInfo(hostID); })
      .Method("SetHostInfo", [](V&, std::string hostID, Ptr info) { Voice().SetHostInfo(hostID, std::move(info)); })
      .Method("SetHostInfo",
              [](V&, std::string hostID, std::string height, std::string weight, std::string measurements,
                 std::string like, std::string area, std::string loverType, std::string signature) {
                Voice().SetHostInfo(hostID, height, weight, measurements, like, area, loverType, signature);
              })
      .Method("CutInfoLength", [](V&, Ptr info) { return P::CutInfoLength(std::move(info)); })
      .Method("CommitHostInfo", [](V&, std::string hostID) { Voice().CommitHostInfo(hostID); })
      .Method("SyncAllHostInfo", [](V&) { Voice().SyncAllHostInfo(); })
      .Method("GetRecentImageURLList", [](V&, std::string hostID) { return Voice().GetRecentImageURLList(hostID); })
      .Method("DeleteRecentImage", [](V&, std::string hostID, int index) { Voice().DeleteRecentImage(hostID, index); })
      .Method("DeleteRecentImage", [](V&, std::string downloadKey) { Voice().DeleteRecentImage(downloadKey); });
  r.Nest("TolvaSDK.Platform.RealTimeVoicePlatform", "RealTimeVoicePlatform");
}

}  // namespace sdk
