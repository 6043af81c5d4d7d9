#pragma once
// iCloud: present, without any member on this build.

namespace sdk {

class iCloudPlatform {
 public:
  iCloudPlatform();
};

}  // namespace sdk
