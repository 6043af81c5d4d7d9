#include "sdk/SocialDelegates.h"

namespace sdk {

FacebookRequests& facebookRequests() {
  static FacebookRequests requests;
  return requests;
}

}  // namespace sdk
