#pragma once
// The stand-in of the developer's push wrapper "com.quillfengame.umengpush.UMPushSDK",
// answering as a registered phone's push service would. Each static call answers the
// listener it was given (a host-side proxy of the listener interface) later, from the
// push service's thread ("push", StandInThreads):
//
//   "AddTag"(String tag, Object l)           adds the tag; l.OnRemain(status, tags left)
//   "DeleteTag"(String tag, Object l)        removes it; l.OnRemain(status, tags left)
//   "ListTag"(Object l)                      l.OnTag(the tags joined by ",")
//   "GetDeviceToken"(Object l)               l.OnDeviceToken(200, the device token)
//   "AddAlias"(String alias, String type, Object l)     l.OnAlias(status)
//   "SetAlias"(String alias, String type, Object l)     (replaces the type's aliases)
//   "DeleteAlias"(String alias, String type, Object l)
//
// Status 200 is success and 0 an error: an empty tag, alias or type, a tag holding
// ",", or a tag beyond kMaxTags. A null listener gets no answer. Tags keep the order
// they were added in.

#include <map>
#include <string>
#include <vector>

namespace java::StandInPush {

inline constexpr const char* kClassName = "com.quillfengame.umengpush.UMPushSDK";
inline constexpr const char* kTokenListener = "com.quillfengame.umengpush.TokenListener";
inline constexpr const char* kRemainListener = "com.quillfengame.umengpush.RemainListener";
inline constexpr const char* kTagsListener = "com.quillfengame.umengpush.TagsListener";
inline constexpr const char* kAliasListener = "com.quillfengame.umengpush.AliasListener";
inline constexpr const char* kThread = "push";
inline constexpr int kSuccess = 200;
inline constexpr int kError = 0;
inline constexpr int kMaxTags = 64;
inline constexpr const char* kDeviceToken = "Z5StandInPushToken0000000000000000000000000";

// Registers the class as a registry definer (it comes back after every Registry::Reset). Once.
void Install();

// The push service's state.
std::vector<std::string> Tags();
std::map<std::string, std::vector<std::string>> Aliases();  // by alias type
// No tags and no aliases.
void ResetState();

}  // namespace java::StandInPush
