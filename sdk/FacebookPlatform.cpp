#include "sdk/FacebookPlatform.h"

#include <optional>
#include <utility>

#include "platform/core/Numbers.h"
#include "platform/engine/Log.h"
#include "sdk/Statics.h"
#include "sdk/TolvaFunction.h"

namespace sdk {

namespace {

// The class's static state: from its first use until a reset.
struct FacebookState {
  std::string mGameFBUID;
  std::vector<FacebookRequestData> requestList;
};

FacebookState& state() {
  static FacebookState s;
  static const int resetId = statics::Add([] { s = FacebookState{}; });
  static_cast<void>(resetId);
  return s;
}

// The info object as JSON text; a text that is not UTF-8 has its bad bytes replaced.
std::string InfoText(const nlohmann::ordered_json& info) {
  return info.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// The text member `name` of `object`; null when it is missing or not a text.
const std::string* TextMember(const nlohmann::json& object, const char* name) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(name);
  if (it == object.end() || !it->is_string()) return nullptr;
  return it->get_ptr<const std::string*>();
}

// `name` then `inner`: "to" then "id".
const std::string* NestedText(const nlohmann::json& object, const char* name, const char* inner) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(name);
  if (it == object.end()) return nullptr;
  return TextMember(*it, inner);
}

std::optional<FacebookRequestData> ReadRequest(const nlohmann::json& element) {
  const std::string* id = TextMember(element, "id");
  const std::string* toId = NestedText(element, "to", "id");
  const std::string* toName = NestedText(element, "to", "name");
  const std::string* fromId = NestedText(element, "from", "id");
  const std::string* fromName = NestedText(element, "from", "name");
  const std::string* created = TextMember(element, "created_time");
  if (!id || !toId || !toName || !fromId || !fromName || !created) return std::nullopt;
  return FacebookRequestData{*id, *toId, *toName, *fromId, *fromName, *created};
}

void LinkAccount() {
  TolvaFunction::links().isBindFacebook = &FacebookPlatform::IsBindFacebook;
}

}  // namespace

FacebookPlatform::FacebookPlatform() {
  state();  // the static state exists from the class's first use
  Code(FACEBOOK_PLATFORM_CALLBACK_ONSUCCESS_MSG, &MsgProcessOnSuccess);
  Code(FACEBOOK_PLATFORM_CALLBACK_ONCANCEL_MSG, &MsgProcessOnCancel);
  Code(FACEBOOK_PLATFORM_CALLBACK_ONERROR_MSG, &MsgProcessOnError);
}

void FacebookPlatform::RegisterLinks() {
  facebookRequests() = {
      .isBindFacebook = &IsBindFacebook,
      .setGameFacebookAppId = &SetGameFacebookAppId,
      .setGameFacebookAppName = &SetGameFacebookAppName,
      .sharePhoto = &SharePhoto,
  };
  LinkAccount();
  // A reset clears the account functions' links; the wiring comes back after it.
  static const int relinkId = statics::Add(&LinkAccount);
  static_cast<void>(relinkId);
}

// --- Results ---

void FacebookPlatform::MsgProcessOnSuccess(const MessageArgs& args) {
  const std::string* api = args.At(0);
  if (!api) return;
  if (*api == SEND_REQUEST_DATA_API) {
    const std::string* data = args.At(1);
    if (!data || !ProcessRequestData(*data)) return;
  } else if (*api == REQUEST_PERMISSION_API) {
    const std::string* uid = args.At(1);
    if (!uid) return;
    if (state().mGameFBUID.empty()) state().mGameFBUID = *uid;
  }
  Relay(doMsgProcessCallbackOnSuccess)(args);
}

void FacebookPlatform::MsgProcessOnCancel(const MessageArgs& args) { Relay(doMsgProcessCallbackOnCancel)(args); }
void FacebookPlatform::MsgProcessOnError(const MessageArgs& args) { Relay(doMsgProcessCallbackOnError)(args); }

bool FacebookPlatform::ProcessRequestData(const std::string& text) {
  std::vector<FacebookRequestData>& list = state().requestList;
  list.clear();
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return false;
  auto data = j.find("data");
  if (data == j.end() || !data->is_array()) return false;
  for (const nlohmann::json& element : *data) {
    std::optional<FacebookRequestData> request = ReadRequest(element);
    if (!request) return false;
    list.push_back(std::move(*request));
  }
  return true;
}

// --- Requests ---

JavaStatics& FacebookPlatform::GetFacebookClass() {
  static JavaStatics mJc{kJavaClass};
  return mJc;
}

void FacebookPlatform::SharePhoto(const java::ByteArray& imageData) { GetFacebookClass().Call("SharePhoto", imageData); }
void FacebookPlatform::SetGameFacebookAppId(const std::string& appid) {
  GetFacebookClass().Call("SetGameFacebookAppId", appid);
}
void FacebookPlatform::SetGameFacebookAppName(const std::string& appname) {
  GetFacebookClass().Call("SetGameFacebookAppName", appname);
}
bool FacebookPlatform::IsBindFacebook() { return GetFacebookClass().Call<bool>("IsBindFacebook"); }

std::string FacebookPlatform::GetGameFBUID() {
  std::string& uid = state().mGameFBUID;
  if (uid.empty()) uid = GetFacebookClass().Call<std::string>("GetGameFBUserID");
  return uid;
}

void FacebookPlatform::LogOut() { GetFacebookClass().Call("LogOut"); }
void FacebookPlatform::GameRequest(const std::string& message) { GetFacebookClass().Call("GameRequest", message); }
void FacebookPlatform::ShareLink(const std::string& appLinkUrl) { GetFacebookClass().Call("ShareLink", appLinkUrl); }
void FacebookPlatform::RequestFriendList() { GetFacebookClass().Call("RequestFriendList"); }
std::vector<std::string> FacebookPlatform::GetFriendList() {
  return GetFacebookClass().Call<java::StringArray>("GetFriendList");
}
std::string FacebookPlatform::GetFriendName(const std::string& uid) {
  return GetFacebookClass().Call<std::string>("GetFriendName", uid);
}
void FacebookPlatform::SendGameRequest(const std::string& title, const std::string& message, bool repeatInvite) {
  GetFacebookClass().Call("SendGameRequest", title, message, repeatInvite);
}
void FacebookPlatform::GetGameRequestList() { GetFacebookClass().Call("GetGameRequestList"); }
void FacebookPlatform::DeleteGameRequest(const std::string& requestID) {
  GetFacebookClass().Call("DeleteGameRequest", requestID);
}
std::string FacebookPlatform::GetFacebookDisplayName() {
  return GetFacebookClass().Call<std::string>("GetFacebookDisplayName");
}
std::string FacebookPlatform::GetFacebookPhotoUri() {
  return GetFacebookClass().Call<std::string>("GetFacebookPhotoUri");
}
std::string FacebookPlatform::GetFacebookUID() { return GetFacebookClass().Call<std::string>("GetFacebookUID"); }
std::string FacebookPlatform::GetBindFacebookUID() {
  return GetFacebookClass().Call<std::string>("GetBindFacebookUID");
}

void FacebookPlatform::LogEvent(const std::string& eventName) {
  GetFacebookClass().Call("LogEvent", eventName, std::string(), std::string());
}
void FacebookPlatform::LogEvent(const std::string& eventName, double valueToSum) {
  GetFacebookClass().Call("LogEvent", eventName, core::FormatDouble(valueToSum), std::string());
}
void FacebookPlatform::LogEvent(const std::string& eventName, const nlohmann::ordered_json& info) {
  GetFacebookClass().Call("LogEvent", eventName, std::string(), InfoText(info));
}
void FacebookPlatform::LogEvent(const std::string& eventName, double valueToSum, const nlohmann::ordered_json& info) {
  GetFacebookClass().Call("LogEvent", eventName, core::FormatDouble(valueToSum), InfoText(info));
}

const std::vector<FacebookRequestData>& FacebookPlatform::GetRequestDatatList() { return state().requestList; }

// --- Deprecated posting ---

void FacebookPlatform::Sharer(const std::string&, const std::string&, const std::string&, const std::string&) {
  engine::Debug::LogError(kShareLinkInstead);
}
void FacebookPlatform::Sharer(const std::string&, const std::string&, const std::string&, const std::string&, bool) {
  engine::Debug::LogError(kShareLinkInstead);
}
void FacebookPlatform::PostMessage(const std::string&, const std::string&, const std::string&, const std::string&,
                                   const std::string&, const std::string&) {
  engine::Debug::LogError(kShareLinkInstead);
}
void FacebookPlatform::PostPhoto(const std::string&, const java::ByteArray&, const std::string&) {
  engine::Debug::LogError(kSharePhotoInstead);
}

}  // namespace sdk
