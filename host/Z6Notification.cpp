#include "host/Z6Notification.h"

#include "host/UMPush.h"

namespace host {

void Z6Notification::AddTag(const std::string& tag, const lua::Function&) { UMPush::AddTag(tag); }
void Z6Notification::DeleteTag(const std::string& tag, const lua::Function&) { UMPush::DeleteTag(tag); }
void Z6Notification::GetTags() { UMPush::GetTags(); }

}  // namespace host
