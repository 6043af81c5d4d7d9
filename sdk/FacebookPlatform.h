#pragma once
// Facebook (agent "4"): link and photo sharing, friends, game requests, app events and
// the Facebook identifiers, as static calls on the plugin's
// "com.quvane.tolva.platform.FacebookPlatform". Results come back as three codes, "1"
// success, "2" cancel and "3" error, each relayed with the message's argument array
// unchanged: the API name first, then its data.
//
// Before relaying a success the platform reads two of them: "Send_Request_Data" with
// the game-request list as JSON (kept in requestList), and "Request_Pemissions" with the
// player's Facebook user id for the game (kept in mGameFBUID by the first one only). A
// success without an API name, or one of these two without its data, or a request list
// that is not the expected JSON, ends without effect: the slot is not called.
//
// The result slots are the ones the script facade subscribes (sdk/SocialDelegates.h);
// RegisterLinks() fills the facade's requests and the account functions' link
// (TolvaFunction::IsBindFacebook).

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/java/Value.h"
#include "sdk/JavaHandle.h"
#include "sdk/PlatformTable.h"
#include "sdk/SocialDelegates.h"

namespace sdk {

// One game request of the request-data list.
struct FacebookRequestData {
  std::string Request_ID;      // "id"
  std::string To_User_ID;      // "to" then "id"
  std::string To_User_Name;    // "to" then "name"
  std::string From_User_ID;    // "from" then "id"
  std::string From_User_Name;  // "from" then "name"
  std::string Create_Time;     // "created_time"

  friend bool operator==(const FacebookRequestData&, const FacebookRequestData&) = default;
};

class FacebookPlatform : public PlatformSingleton<FacebookPlatform> {
 public:
  // The result slots take the message's argument array.
  using dMsgProcess = Delegate<MessageArgs>;

  static constexpr const char* kJavaClass = "com.quvane.tolva.platform.FacebookPlatform";

  static constexpr const char* FACEBOOK_PLATFORM_CALLBACK_ONSUCCESS_MSG = "1";
  static constexpr const char* FACEBOOK_PLATFORM_CALLBACK_ONCANCEL_MSG = "2";
  static constexpr const char* FACEBOOK_PLATFORM_CALLBACK_ONERROR_MSG = "3";

  // API names: the first argument of a result.
  static constexpr const char* SHARELINK_API = "ShareLink";
  static constexpr const char* SHAREPHOTO_API = "SharePhoto";
  static constexpr const char* LOGIN_API = "Login";
  static constexpr const char* REQUEST_PERMISSION_API = "Request_Pemissions";
  static constexpr const char* SEND_GAME_REQUEST_API = "Send_Game_Request";
  static constexpr const char* SEND_REQUEST_DATA_API = "Send_Request_Data";
  static constexpr const char* DELETE_REQUEST = "Delete_Request";
  static constexpr const char* POSTPHOTO_API = "PostPhoto";
  static constexpr const char* POSTMESSAGE_API = "PostMessage";
  static constexpr const char* FRIENDLIST_API = "FriendList";

  static constexpr const char* kShareLinkInstead =
      "Facebook deprecated this API, please use FacebookPlatform.ShareLink(url) instead";
  static constexpr const char* kSharePhotoInstead =
      "Facebook deprecated this API, please use FacebookPlatform.SharePhoto(imageData) instead";

  static inline dMsgProcess& doMsgProcessCallbackOnSuccess = FacebookResults::doMsgProcessCallbackOnSuccess;
  static inline dMsgProcess& doMsgProcessCallbackOnCancel = FacebookResults::doMsgProcessCallbackOnCancel;
  static inline dMsgProcess& doMsgProcessCallbackOnError = FacebookResults::doMsgProcessCallbackOnError;

  FacebookPlatform();

  // The handlers of codes "1" to "3".
  static void MsgProcessOnSuccess(const MessageArgs& args);
  static void MsgProcessOnCancel(const MessageArgs& args);
  static void MsgProcessOnError(const MessageArgs& args);
  // Clears requestList, then appends one record per element of the JSON object's
  // "data" array, in order. False at the first fault (not that object, an element
  // without one of the six texts); the records read before it stay.
  static bool ProcessRequestData(const std::string& text);

  // --- Requests (static calls on the Java class) ---
  static void SharePhoto(const java::ByteArray& imageData);
  static void SetGameFacebookAppId(const std::string& appid);
  static void SetGameFacebookAppName(const std::string& appname);
  static bool IsBindFacebook();
  // mGameFBUID; while it is "", asks "GetGameFBUserID" and keeps the answer first.
  static std::string GetGameFBUID();
  static void LogOut();
  static void GameRequest(const std::string& message);
  static void ShareLink(const std::string& appLinkUrl);
  static void RequestFriendList();
  static std::vector<std::string> GetFriendList();
  static std::string GetFriendName(const std::string& uid);
  static void SendGameRequest(const std::string& title, const std::string& message, bool repeatInvite);
  // The answer is a success result "Send_Request_Data".
  static void GetGameRequestList();
  static void DeleteGameRequest(const std::string& requestID);
  static std::string GetFacebookDisplayName();
  static std::string GetFacebookPhotoUri();
  static std::string GetFacebookUID();
  static std::string GetBindFacebookUID();
  // "LogEvent"(eventName, value text, info text): the value as the shortest decimal text
  // that reads back ("" without one), the info as a JSON object ("" without one).
  static void LogEvent(const std::string& eventName);
  static void LogEvent(const std::string& eventName, double valueToSum);
  static void LogEvent(const std::string& eventName, const nlohmann::ordered_json& info);
  static void LogEvent(const std::string& eventName, double valueToSum, const nlohmann::ordered_json& info);
  static const std::vector<FacebookRequestData>& GetRequestDatatList();

  // --- Deprecated posting: no Java call, an error line ---
  static void Sharer(const std::string& title, const std::string& appLinkUrl, const std::string& previewImageUrl,
                     const std::string& description);
  static void Sharer(const std::string& title, const std::string& appLinkUrl, const std::string& previewImageUrl,
                     const std::string& description, bool allowUserEdit);
  static void PostMessage(const std::string& msg, const std::string& link, const std::string& pic,
                          const std::string& decrip, const std::string& name, const std::string& Caption);
  static void PostPhoto(const std::string& album, const java::ByteArray& image, const std::string& msg);

  // mJc: the Java class, opened on first use and kept.
  static JavaStatics& GetFacebookClass();

  // Fills the facade's requests (kept across sdk::ResetStatics) and the account
  // functions' link (set again after every reset). Called by sdk::Register; again is
  // harmless.
  static void RegisterLinks();
};

}  // namespace sdk
