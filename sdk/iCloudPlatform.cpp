#include "sdk/iCloudPlatform.h"

namespace sdk {

iCloudPlatform::iCloudPlatform() = default;

}  // namespace sdk
