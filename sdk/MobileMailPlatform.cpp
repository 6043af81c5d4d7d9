#include "sdk/MobileMailPlatform.h"

#include "platform/core/Format.h"
#include "platform/core/Numbers.h"
#include "platform/engine/Log.h"
#include "platform/java/Value.h"
#include "sdk/Statics.h"
#include "sdk/TolvaFunction.h"

namespace sdk {

namespace {

// A code fit to be written out: an optional '-' and at most 11 digits.
bool IsPlainCode(const std::string& code) {
  if (code.empty() || code.size() > 12) return false;
  std::size_t i = code[0] == '-' ? 1 : 0;
  if (i == code.size()) return false;
  for (; i < code.size(); ++i)
    if (code[i] < '0' || code[i] > '9') return false;
  return true;
}

void LinkAccount() {
  using M = MobileMailPlatform;
  TolvaFunction::Links& l = TolvaFunction::links();
  l.isBindEmail = &M::IsBindEmail;
  l.bindEmailAccount = &M::BindEmailAccount;
  l.createEmailAccount = &M::CreateEmailAccount;
  l.loginEmailAccount = &M::LoginEmailAccount;
  l.unBindEmailAccount = &M::UnBindEmailAccount;
  l.forgotEmailAccountPassword = &M::ForgotEmailAccountPassword;
  l.getMobileMailAccount = &M::GetMobileMailAccount;
  l.setMobileMailAccount = &M::SetMobileMailAccount;
  l.modifyEmailAccountPassword = &M::ModifyEmailAccountPassword;
  l.openLoginPanel = &M::OpenLoginPanel;
  l.openCreatePanel = &M::OpenCreatePanel;
  l.openModifyPanel = &M::OpenModifyPanel;
  l.openForgotPanel = &M::OpenForgotPanel;
}

}  // namespace

MobileMailPlatform::MobileMailPlatform()
    : success_(Relay(doMobileMailCallbackOnSuccess)), error_(Relay(doMobileMailCallbackOnError)) {
  Code(MOBILEMAIL_PLATFORM_MSG_SUCCESS, [this](const MessageArgs& args) { MsgProcessSuccess(args); });
  Code(MOBILEMAIL_PLATFORM_MSG_ERROR, [this](const MessageArgs& args) { MsgProcessError(args); });
}

void MobileMailPlatform::RegisterLinks() {
  LinkAccount();
  // A reset clears the account functions' links; the wiring comes back after it.
  static const int relinkId = statics::Add(&LinkAccount);
  static_cast<void>(relinkId);
}

std::string MobileMailPlatform::MessageLine(const std::string& code) {
  if (IsPlainCode(code)) return core::Format("DoMessageProcess, {0}", code);
  return core::Format("DoMessageProcess, <a code of {0} characters>", code.size());
}

bool MobileMailPlatform::DoMessageProcess(const std::string& msg, const MessageArgs& args) {
  engine::Debug::Log(MessageLine(msg));
  return PlatformSingleton::DoMessageProcess(msg, args);
}

void MobileMailPlatform::MsgProcessSuccess(const MessageArgs& args) const { success_(args); }
void MobileMailPlatform::MsgProcessError(const MessageArgs& args) const { error_(args); }

// --- Requests ---

JavaStatics& MobileMailPlatform::GetMobileMailClass() {
  static JavaStatics mJc{kJavaClass};
  return mJc;
}

namespace {
java::Value Secret(const std::string& password) { return java::Value::Secret(java::Value(password)); }
}  // namespace

bool MobileMailPlatform::IsBindEmail() { return GetMobileMailClass().Call<bool>("IsBindEmail"); }

bool MobileMailPlatform::BindEmailAccount(const std::string& account, const std::string& password) {
  GetMobileMailClass().Call("BindEmailAccount", account, Secret(password));
  return true;
}

bool MobileMailPlatform::UnBindEmailAccount(const std::string& account, const std::string& password) {
  GetMobileMailClass().Call("UnBindEmailAccount", account, Secret(password));
  return true;
}

bool MobileMailPlatform::CreateEmailAccount(const std::string& account, const std::string& password) {
  GetMobileMailClass().Call("CreateEmailAccount", account, Secret(password));
  return true;
}

bool MobileMailPlatform::LoginEmailAccount(const std::string& account, const std::string& password) {
  GetMobileMailClass().Call("LoginEmailAccount", account, Secret(password));
  return true;
}

bool MobileMailPlatform::ModifyEmailAccountPassword(const std::string& account, const std::string& password,
                                                    const std::string& newpassword) {
  std::optional<std::string> session = TolvaFunction::GetLoginSession();
  if (!session || session->empty()) {
    engine::Debug::LogError(kLoginFirst);
    return false;
  }
  GetMobileMailClass().Call("ModifyEmailAccountPassword", account, Secret(password), Secret(newpassword));
  return true;
}

bool MobileMailPlatform::ForgotEmailAccountPassword(const std::string& account) {
  GetMobileMailClass().Call("ForgotEmailAccountPassword", account);
  return true;
}

std::optional<std::string> MobileMailPlatform::GetMobileMailAccount() {
  const java::Value v = GetMobileMailClass().Call<java::Value>("GetMobileMailAccount");
  if (v.IsNull()) return std::nullopt;
  if (v.kind() == java::Kind::String) return v.AsString();
  detail::WarnJavaResult(kJavaClass, "GetMobileMailAccount", v);
  return std::nullopt;
}

bool MobileMailPlatform::SetMobileMailAccount(const std::string& mailaccount) {
  GetMobileMailClass().Call("SetMobileMailAccount", mailaccount);  // its text answer is dropped
  return true;
}

std::string MobileMailPlatform::GetBindMailUID() { return GetMobileMailClass().Call<std::string>("GetBindMailUID"); }
void MobileMailPlatform::OpenLoginPanel() { GetMobileMailClass().Call("OpenLoginPanel"); }
void MobileMailPlatform::OpenCreatePanel() { GetMobileMailClass().Call("OpenCreatePanel"); }
void MobileMailPlatform::OpenModifyPanel() { GetMobileMailClass().Call("OpenModifyPanel"); }
void MobileMailPlatform::OpenForgotPanel() { GetMobileMailClass().Call("OpenForgotPanel"); }

}  // namespace sdk
