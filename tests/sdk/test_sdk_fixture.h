#pragma once
// An SDK test: a clean engine, Java side (with the plugin stand-in) and SDK state, a
// test platform on agent "77" whose codes use every kind of handler rule, and the
// Java side's road for messages: java::SendToHost to "TolvaObject".MsgReceiver, then
// an engine frame.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Messages.h"
#include "platform/java/Java.h"
#include "platform/java/StandInDevice.h"
#include "platform/java/StandInKilnPlugin.h"
#include "sdk/AgentRegistry.h"
#include "sdk/PlatformTable.h"
#include "sdk/QVTSDKMessageListener.h"
#include "sdk/Sdk.h"
#include "sdk/Tolva.h"

namespace sdk::test {

// Every rule kind once; the delegates record what reached them.
class TestPlatform : public PlatformSingleton<TestPlatform> {
 public:
  static inline Delegate<MessageArgs> doWhole{"TestPlatform.doWhole"};
  static inline Delegate<> doNone{"TestPlatform.doNone"};
  static inline Delegate<MessageArgs> doSecond{"TestPlatform.doSecond"};
  static inline Delegate<std::string, std::string, std::string> doThree{"TestPlatform.doThree"};
  static inline Delegate<MessageArgs> doSuccess{"TestPlatform.doSuccess"};
  static inline Delegate<MessageArgs> doFail{"TestPlatform.doFail"};
  static inline Delegate<MessageArgs> doCount{"TestPlatform.doCount"};
  static inline Delegate<MessageArgs> doSilent{"TestPlatform.doSilent"};
  static inline Delegate<MessageArgs> doRenamed{"TestPlatform.doRenamed"};
  static inline Delegate<int> doReply{"TestPlatform.doReply"};
  static inline int constructed = 0;

  TestPlatform() {
    ++constructed;
    Code("1", Relay(doWhole));
    Code("2", Relay(doNone));
    Code("3", Relay(doSecond, Only({1})));
    Code("4", Relay(doThree, Strings<3>()));
    Code("5", ByOutcome(0, {{1, Relay(doSuccess, From(1))}}, Relay(doFail)));
    Code("6", WarnUnset(doCount, WhenInt(0, Positive, Relay(doCount))));
    Code("7", RelaySilently(doSilent));
    Code("8", Relay(doRenamed, Whole(), "TestPlatform.delegatedoRenamed"));
    Code("9", Do([](const MessageArgs& args) {
           auto j = args.JsonAt(0);
           if (!j || !j->is_object() || !j->contains("reply") || !(*j)["reply"].is_number_integer()) return;
           doReply((*j)["reply"].get<int>());
         }));
  }
};

inline constexpr const char* kTestAgent = "77";
inline constexpr float kFrame = 1.0f / 60.0f;

class SdkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    java::Registry::Reset();
    java::StandInDevice::Install();
    java::StandInDevice::ResetProfile();
    java::StandInKilnPlugin::Install();
    java::StandInKilnPlugin::ResetScenario();
    java::StandInKilnPlugin::ResetExtraCalls();
    java::StandInKilnPlugin::ResetRecords();
    java::Journal::Clear();
    sdk::Register();
    sdk::ResetStatics();
    TestPlatform::constructed = 0;
    AgentRegistry::Add<TestPlatform>(kTestAgent);
  }

  void TearDown() override {
    AgentRegistry::Remove(kTestAgent);
    sdk::ResetStatics();
    engine::Engine::Reset();
    java::Registry::Reset();
  }

  // The receiver object, as the facade makes it.
  void Touch() { QVTSDKMessageListener::Touch(); }

  // A message as the plugin sends it, delivered by the next frame.
  void Send(const std::string& message, const char* method = "MsgReceiver") {
    java::SendToHost("TolvaObject", method, message);
    engine::Engine::Step(kFrame);
  }

  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine::Engine::Step(kFrame);
  }

  // What reaches the delegate from now on.
  static std::shared_ptr<std::vector<MessageArgs>> Record(Delegate<MessageArgs>& d) {
    auto calls = std::make_shared<std::vector<MessageArgs>>();
    d.Add([calls](const MessageArgs& a) { calls->push_back(a); });
    return calls;
  }

  engine::LogCapture log_;
};

// A platform's tests: the receiver in place, and the journal and log empty.
class PlatformTest : public SdkTest {
 protected:
  void SetUp() override {
    SdkTest::SetUp();
    Touch();
    java::Journal::Clear();
    log_.Clear();
  }
  std::vector<std::string> Warnings() const { return log_.Messages(engine::LogType::Warning); }
  std::vector<std::string> Errors() const { return log_.Messages(engine::LogType::Error); }
  std::vector<std::string> Logs() const { return log_.Messages(engine::LogType::Log); }
  std::size_t LogCount() const { return log_.messages().size(); }
};

// The warning of a result nobody subscribed ("Class.field").
inline std::string MissedLine(const std::string& field) { return std::string(kDelegateMissed) + field; }

}  // namespace sdk::test
