#pragma once
// Real-time voice hosts (agent "10"): a cache of host profiles by host identifier,
// filled from the plugin's messages, with requests that ask the plugin for a profile,
// send an edited one back or delete a recent image. Requests are static calls on the
// plugin's "com.quvane.tolva.platform.RealTimeVoicePlatform"; results come back as
//   "1" one profile: host id, version (decimal), information (JSON object text),
//       recent images (JSON array text of image names)
//   "2" all profiles: one JSON object from host id to {"information": <object text>,
//       "version": <integer>, "recentImage": <array text>} (JSON inside JSON strings)
//   "3" commit result, "4" delete result: argument 1 is success, another integer not
// A result without a subscriber ends silently: this class logs no unsubscribed
// warning. A message with missing arguments, a version that is not a decimal
// integer, or JSON that is malformed, lacks a member or holds another type ends
// without effect and calls no slot; a synchronisation has cleared the cache by then
// and keeps the hosts stored before the faulty one.
//
// Records are shared: GetHostInfo hands out the cached record itself, and
// SetHostInfo(hostID, info) caches `info`.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/OrderedMap.h"
#include "sdk/HostInfo.h"
#include "sdk/JavaHandle.h"
#include "sdk/PlatformTable.h"

namespace sdk {

class RealTimeVoicePlatform : public PlatformSingleton<RealTimeVoicePlatform> {
 public:
  using dEventProcess = Delegate<>;

  static constexpr const char* REAL_TIME_VOICE_PLATFORM_SEND_HOST_INFO = "1";
  static constexpr const char* REAL_TIME_VOICE_PLATFORM_SYNC_ALL_HOST_INFO = "2";
  static constexpr const char* REAL_TIME_VOICE_PLATFORM_COMMIT_INFO_RESULT = "3";
  static constexpr const char* REAL_TIME_VOICE_PLATFORM_DELETE_RECENT_IMAGE_RESULT = "4";

  static constexpr const char* kJavaClass = "com.quvane.tolva.platform.RealTimeVoicePlatform";

  static constexpr const char* Tag_Height = "height";
  static constexpr const char* Tag_Weight = "weight";
  static constexpr const char* Tag_Measurements = "measurements";
  static constexpr const char* Tag_Like = "like";
  static constexpr const char* Tag_Area = "area";
  static constexpr const char* Tag_LoverType = "loverType";
  static constexpr const char* Tag_Signature = "signature";

  // In characters (UTF-16 units); a cut never splits a surrogate pair.
  static constexpr int Length_Normal = 16;
  static constexpr int Length_Signature = 100;

  static constexpr int Action_GetHostInfo = 1;
  static constexpr int Action_ModifyPersonalInfo = 2;
  static constexpr int Action_DeleteRecentImage = 3;

  // The information line before each recent image of a received profile.
  static constexpr const char* kImageLogPrefix = "tolva:";

  static inline dEventProcess doEventHostInfoUpdated{"RealTimeVoicePlatform.doEventHostInfoUpdated"};
  static inline dEventProcess doEventCommitInfoSuccess{"RealTimeVoicePlatform.doEventCommitInfoSuccess"};
  static inline dEventProcess doEventCommitInfoFail{"RealTimeVoicePlatform.doEventCommitInfoFail"};
  static inline dEventProcess doEventSyncAllHostInfoDone{"RealTimeVoicePlatform.doEventSyncAllHostInfoDone"};
  static inline dEventProcess doEventDeleteRecentImageSuccess{
      "RealTimeVoicePlatform.doEventDeleteRecentImageSuccess"};
  static inline dEventProcess doEventDeleteRecentImageFail{"RealTimeVoicePlatform.doEventDeleteRecentImageFail"};

  using HostInfoPtr = std::shared_ptr<HostInfo>;

  RealTimeVoicePlatform();

  // The handlers of codes "1" to "4".
  void MsgProcessSendHostInfo(const MessageArgs& args);
  void MsgProcessSyncAllHostInfo(const MessageArgs& args);
  void MsgProcessCommitInfoResult(const MessageArgs& args);
  void MsgProcessDeleteRecentImageResult(const MessageArgs& args);

  // Asks the plugin for the profile (it answers as code "1"), then whether the cache
  // already holds the host.
  bool CheckHostInfo(const std::string& hostID);
  // CheckHostInfo, then the cached record, or null.
  HostInfoPtr GetHostInfo(const std::string& hostID);
  // For a cached host: caches `info` after the length cut. A null `info` does nothing.
  void SetHostInfo(const std::string& hostID, HostInfoPtr info);
  // For a cached host: the seven texts, then the length cut; version and photos stay.
  void SetHostInfo(const std::string& hostID, const std::string& height, const std::string& weight,
                   const std::string& measurements, const std::string& like, const std::string& area,
                   const std::string& loverType, const std::string& signature);
  // Cuts the six short texts to Length_Normal and the signature to Length_Signature,
  // in place; returns `info` (null stays null).
  static HostInfoPtr CutInfoLength(HostInfoPtr info);
  static void CutInfoLength(HostInfo& info);
  // For a cached host: the seven texts as a JSON object to Java "CommitHostInfo"
  // (the answer comes as code "3").
  void CommitHostInfo(const std::string& hostID);
  // Java "SyncAllHostInfo" (the answer comes as code "2").
  void SyncAllHostInfo();
  // For a cached host, the download URL of each recent image: the download base URL,
  // "/", the entry; empty for an unknown host.
  std::vector<std::string> GetRecentImageURLList(const std::string& hostID);
  // For a cached host and an index of one of its photos: DeleteRecentImage of that
  // entry; otherwise nothing.
  void DeleteRecentImage(const std::string& hostID, int index);
  // Java "DeleteRecentImage" (the answer comes as code "4").
  void DeleteRecentImage(const std::string& downloadKey);

  // The JSON text CommitHostInfo sends for a record.
  static std::string InfoJson(const HostInfo& info);

  const core::OrderedMap<std::string, HostInfoPtr>& AllHostInfo() const { return _allHostInfo; }
  HostInfoPtr Cached(const std::string& hostID) const;

  // mJc: the Java class, opened on first use and kept.
  static JavaStatics& GetVoiceClass();

 private:
  core::OrderedMap<std::string, HostInfoPtr> _allHostInfo;
};

}  // namespace sdk
