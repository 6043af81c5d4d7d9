#include "sdk/TelephoneVerifyPlatform.h"

#include <climits>
#include <cmath>
#include <string_view>

#include "platform/core/Utf.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/java/Value.h"

namespace sdk {

namespace {

int Saturate(std::int64_t v) {
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

// Every `from` in `text` replaced by `to`, left to right.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  std::size_t pos = 0;
  while (true) {
    const std::size_t hit = text.find(from, pos);
    if (hit == std::string_view::npos) break;
    out += text.substr(pos, hit - pos);
    out += to;
    pos = hit + from.size();
  }
  out += text.substr(pos);
  return out;
}

// Calls the slot when it has subscribers; an empty one is skipped without a warning.
void RaiseQuietly(const Delegate<>& slot) {
  if (!slot.empty()) slot.Invoke();
}

}  // namespace

TelephoneVerifyPlatform::TelephoneVerifyPlatform() {
  Code(TELEPHONE_VERIFY_PLATFORM_SEND_STATUS_MSG,
       [this](const MessageArgs& args) { MsgProcessSendTelephoneVerifyStatus(args); });
  Code(TELEPHONE_VERIFY_PLATFORM_BIND_RESULT_MSG,
       ByOutcome(0, {{STATUS_BIND_SUCCESS, Relay(doEventBindSucceeded)}, {STATUS_BIND_FAIL, Relay(doEventBindFailed)}}));
  Code(TELEPHONE_VERIFY_PLATFORM_REQUEST_PASS_RESLULT_MSG,
       ByOutcome(0, {{1, Relay(doEventRequestPassSucceeded)}}, Relay(doEventRequestPassFailed)));
  Code(TELEPHONE_VERIFY_PLATFORM_SEND_VERIFY_CODE_RESULT_MSG,
       ByOutcome(0, {{STATUS_REQUEST_VERIFY_CODE_SUCCESS,
                      Seq({Do([this](const MessageArgs&) { SetWaitToVerify(true); }), Relay(doEventVerifyCodeReady)})},
                     {STATUS_REQUEST_VERIFY_CODE_FAIL, Do([this](const MessageArgs&) { SetWaitToVerify(false); })},
                     {STATUS_TELEPHONE_NUMBER_REPEAT, Seq({Do([this](const MessageArgs&) { SetWaitToVerify(false); }),
                                                           Relay(doEventTelephoneNumberRepeat)})}}));
}

void TelephoneVerifyPlatform::RegisterLinks() {
  telephoneVerifyRequests() = {
      .checkTelephoneNumberFormat = [](const std::string& n) { return Instance().CheckTelephoneNumberFormat(n); },
      .startTelephoneBind = [](const std::string& n) { Instance().StartTelephoneBind(n); },
      .doTelephoneBind = [](const std::string& code) { Instance().DoTelephoneBind(code); },
      .isBind = [] { return Instance().IsBind(); },
  };
}

// --- Clock ---

int TelephoneVerifyPlatform::Now() {
  const float t = engine::Time::realtimeSinceStartup();
  if (std::isnan(t)) return 0;
  if (t >= 2147483648.0f) return INT_MAX;
  if (t <= -2147483648.0f) return INT_MIN;
  return static_cast<int>(t);
}

int TelephoneVerifyPlatform::Remaining(int end) { return Saturate(static_cast<std::int64_t>(end) - Now()); }

void TelephoneVerifyPlatform::CountFailure() {
  if (_bindFailCount < INT_MAX) ++_bindFailCount;
}

// --- The number ---

bool TelephoneVerifyPlatform::CheckTelephoneNumberFormat(const std::string& telephoneNumber) const {
  struct Rule {
    std::string_view prefix;
    std::size_t length;
  };
  static constexpr Rule kRules[] = {{"09", 10}, {"+852", 12}, {"+853", 12}, {"+886", 13}, {"+82", 13}};
  const std::size_t length = core::Utf16Length(telephoneNumber);
  for (const Rule& r : kRules)
    if (telephoneNumber.starts_with(r.prefix) && length == r.length) return true;
  return false;
}

std::string TelephoneVerifyPlatform::FixTaiwanTelephoneNumber(const std::string& telephoneNumber) const {
  if (!telephoneNumber.starts_with("+88609")) return telephoneNumber;
  return ReplaceAll(telephoneNumber, "+88609", "+8869");
}

std::string TelephoneVerifyPlatform::FixKoreanTelephoneNumber(const std::string& telephoneNumber) const {
  if (!telephoneNumber.starts_with("+8201")) return telephoneNumber;
  return ReplaceAll(telephoneNumber, "+8201", "+821");
}

// --- Binding ---

void TelephoneVerifyPlatform::StartTelephoneBind(const std::string& telephoneNumber) {
  const std::string number = FixTaiwanTelephoneNumber(telephoneNumber);
  if (!CheckTelephoneNumberFormat(number)) {
    engine::Debug::Log("telephone number(" + MaskedTelephoneNumber(number) + ") format error");
    return;
  }
  if (_isBind) {
    RaiseQuietly(doEventHasBinded);
    return;
  }
  if (Remaining(_bindFailTime) > 0 && _bindFailCount >= MAX_FAIL_COUNT) {
    RaiseQuietly(doEventBindFailLock);
    return;
  }
  if (GetVerifyCodeExpiryTime() > 0) return;  // the code sent last is still valid
  GetTelephoneVerifyObject().Call("StartTelephoneBind", number);
}

void TelephoneVerifyPlatform::DoTelephoneBind(const std::string& verifyCode) {
  if (GetVerifyCodeExpiryTime() == 0) {
    // Gone: a code still waiting at exactly 0 remaining counts its failure here.
    if (_isWaitToVerify) {
      _isWaitToVerify = false;
      CountFailure();
    }
    RaiseQuietly(doEventVerifyCodeTimeout);
    return;
  }
  GetTelephoneVerifyObject().Call("DoTelephoneBind", java::Value::Secret(verifyCode));
}

int TelephoneVerifyPlatform::GetVerifyCodeExpiryTime() {
  const int remaining = Remaining(_verifyCodeExpiryTime);
  if (remaining >= 0) return remaining;
  if (_isWaitToVerify) {
    _isWaitToVerify = false;
    CountFailure();  // the code ran out unused
  }
  return 0;
}

// --- Status and verification pass ---

void TelephoneVerifyPlatform::GetTelephoneVerifyStatus() {
  _isWaitingStatus = true;
  GetTelephoneVerifyObject().Call("GetTelephoneVerifyStatus");
}

void TelephoneVerifyPlatform::RequestTelephoneVerifyPass() {
  if (_isBind && Remaining(_passTime) <= 0 && GetVerifyCodeExpiryTime() == 0)
    GetTelephoneVerifyObject().Call("RequestTelephoneVerifyPass");
}

void TelephoneVerifyPlatform::DoTelephoneVerifyPass(const std::string& verifyCode) {
  if (!_isBind || Remaining(_passTime) > 0) return;
  if (GetVerifyCodeExpiryTime() == 0) {
    RaiseQuietly(doEventVerifyCodeTimeout);
    return;
  }
  GetTelephoneVerifyObject().Call("DoTelephoneVerifyPass", java::Value::Secret(verifyCode));
}

int TelephoneVerifyPlatform::GetBindFailTime() const {
  const int r = Remaining(_bindFailTime);
  return r > 0 ? r : 0;
}

int TelephoneVerifyPlatform::GetPassTime() const {
  const int r = Remaining(_passTime);
  return r > 0 ? r : 0;
}

// --- Results ---

void TelephoneVerifyPlatform::MsgProcessSendTelephoneVerifyStatus(const MessageArgs& args) {
  int v[6];
  for (std::size_t i = 0; i < 6; ++i) {
    std::optional<std::int32_t> n = args.IntAt(i);
    if (!n) return;
    v[i] = *n;
  }
  _isBind = v[0] == 1;
  const std::int64_t now = Now();
  _bindFailTime = Saturate(now + v[1]);
  _verifyCodeExpiryTime = Saturate(now + v[2]);
  _passTime = Saturate(now + v[3]);
  _bindFailCount = v[4];
  _bindFailHistory = v[5];
  _isWaitToVerify = v[2] > 0;
  _isWaitingStatus = false;
}

// --- Java ---

JavaObjectHandle& TelephoneVerifyPlatform::GetTelephoneVerifyObject() {
  static JavaObjectHandle mJo{kJavaClass};
  if (!mLookedUp) {
    mLookedUp = true;
    if (!mJo.initialized()) mJo.ObtainByNew();
  }
  return mJo;
}

}  // namespace sdk
