// Fuzzes the SDK's result messages: the parse, the receiver's dispatch by agent and
// code into platform classes with every kind of handler rule (subscribed and not),
// the permission answers, the extended pass-through and the numeric-platform path.
// A run fails on a crash, a sanitizer report, an exception out of the receiver or a
// parse that breaks its own rules.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/java/Java.h"
#include "platform/java/StandInDevice.h"
#include "platform/java/StandInKilnPlugin.h"
#include "sdk/AgentRegistry.h"
#include "sdk/ExtendedPlatform.h"
#include "sdk/PermissionManager.h"
#include "sdk/PlatformMgr.h"
#include "sdk/PlatformTable.h"
#include "sdk/QVTSDKMessageListener.h"
#include "sdk/Sdk.h"
#include "sdk/Tolva.h"

namespace {

using namespace sdk;

class FuzzPlatform : public PlatformSingleton<FuzzPlatform> {
 public:
  static inline Delegate<MessageArgs> doWhole{"FuzzPlatform.doWhole"};
  static inline Delegate<> doNone{"FuzzPlatform.doNone"};
  static inline Delegate<MessageArgs> doOnly{"FuzzPlatform.doOnly"};
  static inline Delegate<std::string, std::string, std::string> doThree{"FuzzPlatform.doThree"};
  static inline Delegate<MessageArgs> doPick{"FuzzPlatform.doPick"};
  static inline Delegate<MessageArgs> doCount{"FuzzPlatform.doCount"};
  static inline Delegate<int> doReply{"FuzzPlatform.doReply"};

  FuzzPlatform() {
    Code("1", Relay(doWhole));
    Code("2", Relay(doNone));
    Code("3", Relay(doOnly, Only({1, 2})));
    Code("4", Relay(doThree, Strings<3>()));
    Code("5", ByOutcome(0, {{1, Relay(doPick, From(1))}, {2, Relay(doWhole)}}, Relay(doOnly)));
    Code("6", WarnUnset(doCount, WhenInt(0, Positive, Relay(doCount, AtLeast(2)))));
    Code("7", RelaySilently(doWhole));
    Code("9", Do([](const MessageArgs& args) {
           auto j = args.JsonAt(0);
           if (j && j->is_object() && j->contains("reply") && (*j)["reply"].is_number_integer())
             doReply((*j)["reply"].get<int>());
         }));
  }
};

class FuzzBase : public BasePlatform {
 public:
  void V_doMessageProcess(const std::string& msg, const MessageArgs& args) override { seen += args.size(); }
  std::size_t seen = 0;
};

void Check(bool ok) {
  if (!ok) std::abort();
}

bool Setup() {
  engine::Engine::Reset();
  java::Registry::Reset();
  java::StandInDevice::Install();
  java::StandInKilnPlugin::Install();
  java::StandInKilnPlugin::SetScenario({});
  java::Journal::SetCapacity(1000);
  sdk::Register();
  AgentRegistry::Add<FuzzPlatform>("77");
  QVTSDKMessageListener::Touch();
  // Half the delegates subscribed, half not.
  FuzzPlatform::doWhole.Add([](const MessageArgs& a) { Check(a.size() == a.values().size()); });
  FuzzPlatform::doThree.Add([](const std::string&, const std::string&, const std::string&) {});
  FuzzPlatform::doCount.Add([](const MessageArgs& a) { Check(a.size() >= 2); });
  ExtendedPlatform::OneStorePassMessage = [](const std::string& code, const MessageArgs&) { Check(!code.empty()); };
  PlatformMgr::Instance().RegisterPlatform(PlatformDefinition::Google, std::make_shared<FuzzBase>());
  PlatformMgr::Instance().RegisterPlatform(PlatformDefinition::Line, std::make_shared<BasePlatform>());
  PermissionManager::Instance().RequestPermission(
      "p", std::make_shared<PermissionCallback>([](const std::vector<std::string>&) {}, nullptr, nullptr));
  return true;
}

void CheckParse(std::string_view text) {
  auto m = Tolva::ParseMessage(text);
  if (!m) return;
  Check(!m->agent.empty() && !m->code.empty());
  Check(m->agent.find("@@@") == std::string::npos && m->code.find("@@@") == std::string::npos);
  for (const std::string& a : m->args.values()) {
    Check(!a.empty());
    Check(a.find("###") == std::string::npos && a.find("@@@") == std::string::npos);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = Setup();
  static_cast<void>(ready);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckParse(text);
  try {
    Tolva::Receive(text);
    Tolva::ReceiveWithPlatformId(text);
  } catch (...) {
    std::abort();  // nothing may leave the receiver
  }
  return 0;
}
