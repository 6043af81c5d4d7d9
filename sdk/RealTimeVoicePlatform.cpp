#include "sdk/RealTimeVoicePlatform.h"

#include <array>
#include <climits>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/core/Utf.h"
#include "platform/engine/Log.h"
#include "sdk/OutsideText.h"
#include "sdk/TolvaFunction.h"

namespace sdk {

namespace {

using Json = nlohmann::ordered_json;

// The seven texts of a record with their keys, in key order.
template <class Info>
auto Texts(Info& info) {
  return std::array<std::pair<const char*, decltype(&info.height)>, 7>{{
      {RealTimeVoicePlatform::Tag_Height, &info.height},
      {RealTimeVoicePlatform::Tag_Weight, &info.weight},
      {RealTimeVoicePlatform::Tag_Measurements, &info.measurements},
      {RealTimeVoicePlatform::Tag_Like, &info.like},
      {RealTimeVoicePlatform::Tag_Area, &info.area},
      {RealTimeVoicePlatform::Tag_LoverType, &info.loverType},
      {RealTimeVoicePlatform::Tag_Signature, &info.signature},
  }};
}

std::optional<Json> Parse(std::string_view text) {
  Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded()) return std::nullopt;
  return j;
}

// A record read from a message, with the image names as they came.
struct Received {
  HostInfo info;
  std::vector<std::string> images;
};

// The texts from the information object (only when it has members; then all seven
// keys must hold strings) and the photos from the image array (strings only).
std::optional<Received> Read(const std::string& hostID, int version, std::string_view information,
                             std::string_view recentImage) {
  const std::optional<Json> info = Parse(information);
  if (!info || !info->is_object()) return std::nullopt;
  const std::optional<Json> images = Parse(recentImage);
  if (!images || !images->is_array()) return std::nullopt;
  Received r;
  r.info.version = version;
  if (!info->empty()) {
    for (auto& [key, field] : Texts(r.info)) {
      const auto it = info->find(key);
      if (it == info->end() || !it->is_string()) return std::nullopt;
      *field = it->get<std::string>();
    }
  }
  for (const Json& image : *images) {
    if (!image.is_string()) return std::nullopt;
    r.images.push_back(image.get<std::string>());
    r.info.photoList.push_back(hostID + "/" + r.images.back());
  }
  return r;
}

// Logs the images and caches the record.
void Store(core::OrderedMap<std::string, RealTimeVoicePlatform::HostInfoPtr>& cache, const std::string& hostID,
           Received r) {
  for (const std::string& image : r.images)
    engine::Debug::Log(std::string(RealTimeVoicePlatform::kImageLogPrefix) + LogPart(image));
  cache.insert_or_assign(hostID, std::make_shared<HostInfo>(std::move(r.info)));
}

std::optional<int> IntOf(const Json& j) {
  if (j.is_number_unsigned()) {
    const auto v = j.get<std::uint64_t>();
    if (v > static_cast<std::uint64_t>(INT_MAX)) return std::nullopt;
    return static_cast<int>(v);
  }
  if (j.is_number_integer()) {
    const auto v = j.get<std::int64_t>();
    if (v < INT_MIN || v > INT_MAX) return std::nullopt;
    return static_cast<int>(v);
  }
  return std::nullopt;
}

void Cut(std::string& text, int limit) {
  if (core::Utf16Length(text) > static_cast<std::size_t>(limit))
    text = core::SafeUtf16Cut(text, static_cast<std::size_t>(limit));
}

}  // namespace

RealTimeVoicePlatform::RealTimeVoicePlatform() {
  Code(REAL_TIME_VOICE_PLATFORM_SEND_HOST_INFO, [this](const MessageArgs& args) { MsgProcessSendHostInfo(args); });
  Code(REAL_TIME_VOICE_PLATFORM_SYNC_ALL_HOST_INFO,
       [this](const MessageArgs& args) { MsgProcessSyncAllHostInfo(args); });
  Code(REAL_TIME_VOICE_PLATFORM_COMMIT_INFO_RESULT,
       [this](const MessageArgs& args) { MsgProcessCommitInfoResult(args); });
  Code(REAL_TIME_VOICE_PLATFORM_DELETE_RECENT_IMAGE_RESULT,
       [this](const MessageArgs& args) { MsgProcessDeleteRecentImageResult(args); });
}

JavaStatics& RealTimeVoicePlatform::GetVoiceClass() {
  static JavaStatics mJc{kJavaClass};
  return mJc;
}

RealTimeVoicePlatform::HostInfoPtr RealTimeVoicePlatform::Cached(const std::string& hostID) const {
  const auto it = _allHostInfo.find(hostID);
  return it == _allHostInfo.end() ? nullptr : it->second;
}

// --- Messages ---

void RealTimeVoicePlatform::MsgProcessSendHostInfo(const MessageArgs& args) {
  const std::string* hostID = args.At(0);
  const std::optional<int> version = args.IntAt(1);
  if (!hostID || !version) return;
  if (*version == 0) {
    _allHostInfo.insert_or_assign(*hostID, std::make_shared<HostInfo>());
  } else if (const HostInfoPtr cached = Cached(*hostID); !cached || cached->version != *version) {
    const std::string* information = args.At(2);
    const std::string* recentImage = args.At(3);
    if (!information || !recentImage) return;
    std::optional<Received> r = Read(*hostID, *version, *information, *recentImage);
    if (!r) return;
    Store(_allHostInfo, *hostID, std::move(*r));
  }
  RelaySilently(doEventHostInfoUpdated)(args);
}

void RealTimeVoicePlatform::MsgProcessSyncAllHostInfo(const MessageArgs& args) {
  _allHostInfo.clear();
  const std::string* text = args.At(0);
  if (!text) return;
  const std::optional<Json> all = Parse(*text);
  if (!all || !all->is_object()) return;
  for (const auto& [hostID, entry] : all->items()) {
    if (!entry.is_object()) return;
    const auto information = entry.find("information");
    const auto version = entry.find("version");
    const auto recentImage = entry.find("recentImage");
    if (information == entry.end() || !information->is_string() || version == entry.end() ||
        recentImage == entry.end() || !recentImage->is_string())
      return;
    const std::optional<int> v = IntOf(*version);
    if (!v) return;
    std::optional<Received> r =
        Read(hostID, *v, information->get_ref<const std::string&>(), recentImage->get_ref<const std::string&>());
    if (!r) return;
    Store(_allHostInfo, hostID, std::move(*r));
  }
  RelaySilently(doEventSyncAllHostInfoDone)(args);
}

void RealTimeVoicePlatform::MsgProcessCommitInfoResult(const MessageArgs& args) {
  ByOutcome(0, {{1, RelaySilently(doEventCommitInfoSuccess)}}, RelaySilently(doEventCommitInfoFail))(args);
}

void RealTimeVoicePlatform::MsgProcessDeleteRecentImageResult(const MessageArgs& args) {
  ByOutcome(0, {{1, RelaySilently(doEventDeleteRecentImageSuccess)}},
            RelaySilently(doEventDeleteRecentImageFail))(args);
}

// --- Requests ---

bool RealTimeVoicePlatform::CheckHostInfo(const std::string& hostID) {
  GetVoiceClass().Call("CheckHostInfo", hostID);
  return _allHostInfo.contains(hostID);
}

RealTimeVoicePlatform::HostInfoPtr RealTimeVoicePlatform::GetHostInfo(const std::string& hostID) {
  CheckHostInfo(hostID);
  return Cached(hostID);
}

void RealTimeVoicePlatform::SetHostInfo(const std::string& hostID, HostInfoPtr info) {
  if (!info || !_allHostInfo.contains(hostID)) return;
  _allHostInfo.insert_or_assign(hostID, CutInfoLength(std::move(info)));
}

void RealTimeVoicePlatform::SetHostInfo(const std::string& hostID, const std::string& height,
                                        const std::string& weight, const std::string& measurements,
                                        const std::string& like, const std::string& area,
                                        const std::string& loverType, const std::string& signature) {
  const HostInfoPtr cached = Cached(hostID);
  if (!cached) return;
  cached->height = height;
  cached->weight = weight;
  cached->measurements = measurements;
  cached->like = like;
  cached->area = area;
  cached->loverType = loverType;
  cached->signature = signature;
  CutInfoLength(*cached);
}

void RealTimeVoicePlatform::CutInfoLength(HostInfo& info) {
  for (auto& [key, field] : Texts(info))
    Cut(*field, std::string_view(key) == Tag_Signature ? Length_Signature : Length_Normal);
}

RealTimeVoicePlatform::HostInfoPtr RealTimeVoicePlatform::CutInfoLength(HostInfoPtr info) {
  if (info) CutInfoLength(*info);
  return info;
}

std::string RealTimeVoicePlatform::InfoJson(const HostInfo& info) {
  Json j = Json::object();
  for (const auto& [key, field] : Texts(info)) j[key] = *field;
  return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

void RealTimeVoicePlatform::CommitHostInfo(const std::string& hostID) {
  const HostInfoPtr cached = Cached(hostID);
  if (!cached) return;
  GetVoiceClass().Call("CommitHostInfo", hostID, InfoJson(*cached));
}

void RealTimeVoicePlatform::SyncAllHostInfo() { GetVoiceClass().Call("SyncAllHostInfo"); }

std::vector<std::string> RealTimeVoicePlatform::GetRecentImageURLList(const std::string& hostID) {
  std::vector<std::string> urls;
  const HostInfoPtr cached = Cached(hostID);
  if (!cached) return urls;
  const std::vector<std::string> photos = cached->photoList;
  if (photos.empty()) return urls;
  const std::string base = TolvaFunction::GetDSSDownloadURL();
  urls.reserve(photos.size());
  for (const std::string& entry : photos) urls.push_back(base + "/" + entry);
  return urls;
}

void RealTimeVoicePlatform::DeleteRecentImage(const std::string& hostID, int index) {
  const HostInfoPtr cached = Cached(hostID);
  if (!cached || index < 0 || static_cast<std::size_t>(index) >= cached->photoList.size()) return;
  const std::string key = cached->photoList[static_cast<std::size_t>(index)];
  DeleteRecentImage(key);
}

void RealTimeVoicePlatform::DeleteRecentImage(const std::string& downloadKey) {
  GetVoiceClass().Call("DeleteRecentImage", downloadKey);
}

}  // namespace sdk
