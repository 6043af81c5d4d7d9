#include "sdk/TolvaAdditionalProtocols.h"

#include <array>
#include <utility>

#include "platform/engine/Log.h"
#include "sdk/Statics.h"

namespace sdk {

namespace {

struct Named {
  int value;
  const char* name;
};

#define Z5_CMD(n) Named{static_cast<int>(eNetCmd_Extended::n), #n}
constexpr std::array kCommands = {
    Z5_CMD(RequestSettings),
    Z5_CMD(RequestSettings_reply),
    Z5_CMD(BillingActionV2),
    Z5_CMD(BillingActionV2_reply),
    Z5_CMD(RequestPlayerBindSnsData),
    Z5_CMD(RequestPlayerBindSnsData_reply),
    Z5_CMD(RequestMobileMailAccount),
    Z5_CMD(RequestMobileMailAccount_reply),
    Z5_CMD(RequestMobileMailAccountbySns),
    Z5_CMD(RequestMobileMailAccountbySns_reply),
    Z5_CMD(LoginByMobileMailAccount),
    Z5_CMD(LoginByMobileMailAccount_reply),
    Z5_CMD(ForgotMobileMailAccount),
    Z5_CMD(ForgotMobileMailAccount_reply),
    Z5_CMD(ModifyMobileMailAccountPassword),
    Z5_CMD(ModifyMobileMailAccountPassword_reply),
    Z5_CMD(QVWEB_BILLING_GETTOKEN),
    Z5_CMD(QVWEB_BILLING_GETTOKEN_REPLY),
    Z5_CMD(RequestTelephoneVerifyStatus),
    Z5_CMD(RequestTelephoneVerifyStatus_reply),
    Z5_CMD(RequestTelephoneBindAction),
    Z5_CMD(RequestTelephoneBindAction_reply),
    Z5_CMD(RequestTelephonePassAction),
    Z5_CMD(RequestTelephonePassAction_reply),
    Z5_CMD(RequestUploadSessionKey),
    Z5_CMD(RequestUploadSessionKey_reply),
    Z5_CMD(RequestPlayerInfos),
    Z5_CMD(RequestPlayerInfos_reply),
    Z5_CMD(HostInfoAction),
    Z5_CMD(HostInfoAction_reply),
    Z5_CMD(SteamAction),
    Z5_CMD(SteamAction_reply),
    Z5_CMD(DmmAction),
    Z5_CMD(DmmAction_reply),
};
#undef Z5_CMD

int g_actionCount = 0;

}  // namespace

std::optional<const char*> NameOf(int cmd) {
  for (const Named& n : kCommands)
    if (n.value == cmd) return n.name;
  return std::nullopt;
}

ReplyAction::ReplyAction(Fn fn, std::string name)
    : fn_(std::make_shared<const Fn>(std::move(fn))), name_(std::move(name)) {
  if (name_.empty()) name_ = "Action#" + std::to_string(g_actionCount++);
}

core::OrderedMap<eNetCmd_Extended, ReplyAction>& TolvaAdditionalProtocols::replyAction() {
  static core::OrderedMap<eNetCmd_Extended, ReplyAction> actions;
  static const int resetId = statics::Add([] {
    actions.clear();
    g_actionCount = 0;
  });
  static_cast<void>(resetId);
  return actions;
}

void TolvaAdditionalProtocols::OnReplyRegister(eNetCmd_Extended cmd, ReplyAction action) {
  auto& actions = replyAction();
  auto it = actions.find(cmd);
  if (it == actions.end()) {
    engine::Debug::Log(std::string("Added new command ") + NameOf(cmd) + ", action " + action.ToString());
    actions.insert_or_assign(cmd, std::move(action));
    return;
  }
  if (it->second == action) return;
  engine::Debug::Log(std::string("command ") + NameOf(cmd) + "override action from " + it->second.ToString() +
                     " to " + action.ToString());
  it->second = std::move(action);
}

void TolvaAdditionalProtocols::ReplyDispatcher(int cmd_reply, const MessageArgs& args) {
  const std::string number = std::to_string(cmd_reply);
  if (!IsDefined(cmd_reply)) {
    engine::Debug::LogError("Reply command " + number + " is not defined in eNetCmd_Extended");
    return;
  }
  const auto cmd = static_cast<eNetCmd_Extended>(cmd_reply);
  ReplyAction action = Registered(cmd);
  if (action) {
    action(args);
    return;
  }
  if (cmd == eNetCmd_Extended::RequestSettings_reply || cmd == eNetCmd_Extended::RequestPlayerBindSnsData_reply)
    return;
  engine::Debug::LogError("Reply command " + number + " is not registed any actions (Maybe not Additional protocal?)");
  engine::Debug::LogError("If not additional protocal, please add Subject on TolvaCmdManager _construct!");
}

ReplyAction TolvaAdditionalProtocols::Registered(eNetCmd_Extended cmd) {
  auto& actions = replyAction();
  auto it = actions.find(cmd);
  return it == actions.end() ? ReplyAction() : it->second;
}

}  // namespace sdk
