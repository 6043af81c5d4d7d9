#include "sdk/MIDasIOSPay.h"

#include <utility>

#include "platform/lua/Stack.h"
#include "sdk/Statics.h"

namespace sdk {

namespace {
std::shared_ptr<MIDasIOSPay>& instance() {
  static std::shared_ptr<MIDasIOSPay> p;
  static const int resetId = statics::Add([] { p.reset(); });
  static_cast<void>(resetId);
  return p;
}
}  // namespace

MIDasIOSPay& MIDasIOSPay::Instance() { return *Shared(); }

std::shared_ptr<MIDasIOSPay> MIDasIOSPay::Shared() {
  auto& p = instance();
  if (!p) p = std::make_shared<MIDasIOSPay>();
  return p;
}

void MIDasIOSPay::SetLuaCallBack(lua::Function callFunc) { callBackFunc_ = std::move(callFunc); }

void MIDasIOSPay::InitSdk(const std::string&, const std::string&, const std::string&, const std::string&,
                          const std::string&, const std::string&, const std::string&, const std::string&,
                          const std::string&) {}

void MIDasIOSPay::LaunchPay(const std::string&, const std::string&, std::uint32_t, const std::string&,
                            const std::string&, const std::string&) {}

void MIDasIOSPay::LaunchMpInfo(const std::string&, const std::string&, bool) {}

void MIDasIOSPay::LaunchAPProductInfo(const std::string&, const std::string&, bool,
                                      const std::vector<std::string>&) {}

void MIDasIOSPay::handleMidasSdkCallBack(const std::string& message) {
  // A copy: the function may replace itself while it runs.
  lua::Function fn = callBackFunc_;
  if (fn) fn.Call(message);
}

}  // namespace sdk
