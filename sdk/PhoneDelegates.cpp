#include "sdk/PhoneDelegates.h"

namespace sdk {

TelephoneVerifyRequests& telephoneVerifyRequests() {
  static TelephoneVerifyRequests requests;
  return requests;
}

}  // namespace sdk
