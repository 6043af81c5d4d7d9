#include "sdk/Tolva.h"

#include <exception>

#include "platform/core/Numbers.h"
#include "platform/engine/Log.h"
#include "platform/java/Host.h"
#include "platform/java/Proxy.h"
#include "sdk/AgentRegistry.h"
#include "sdk/PlatformMgr.h"

namespace sdk {

namespace {
// What the parse warning shows of a platform id: the longest number's length.
constexpr std::size_t kShownIdBytes = 11;

// The last guard of a dispatch: a failure of a handler or subscriber is one warning.
template <class F>
void Guarded(const char* what, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    engine::Debug::LogWarning(std::string("[Tolva] ") + what + ": " + LogExcerpt(e.what()));
  } catch (...) {
    engine::Debug::LogWarning(std::string("[Tolva] ") + what + ": unknown failure");
  }
}
}  // namespace

void Tolva::EventListner::onButtonClicked() { Tolva::onButtonClicked(); }

java::Object Tolva::EventListner::MakeProxy(std::shared_ptr<EventListner> self) {
  return java::Proxy(kListenerInterface, [self = std::move(self)](const std::string& method,
                                                                   const std::vector<java::Value>&) -> java::Value {
    if (method == "onButtonClicked") self->onButtonClicked();
    return java::Value();
  });
}

std::optional<Tolva::Message> Tolva::ParseMessage(std::string_view receivermsg) {
  std::vector<std::string> pieces = SplitNonEmpty(receivermsg, DELIMITER_CHARS);
  if (pieces.size() < 2) return std::nullopt;
  Message m;
  m.agent = std::move(pieces[0]);
  m.code = std::move(pieces[1]);
  if (pieces.size() >= 3) m.args = MessageArgs(SplitNonEmpty(pieces[2], DELIMITER_CHARS_V));
  return m;
}

Tolva::Tolva() { mInstance = this; }

Tolva* Tolva::Instance() { return mInstance.get(); }

java::Object Tolva::GetKilnActivety() {
  if (!activity) {
    try {
      activity = java::Activity();
    } catch (const std::exception&) {
      activity = nullptr;
    }
  }
  return activity;
}

void Tolva::InitKilnPlugin() {
  java::Object act = GetKilnActivety();
  auto listener = std::make_shared<EventListner>(this);
  java::Object proxy = listener->MakeProxy(listener);
  try {
    mUI = java::Object::New(kPluginClass, act, proxy);
  } catch (const std::exception& e) {
    engine::Debug::LogWarning(std::string("[Tolva] InitKilnPlugin: ") + e.what());
  }
}

void Tolva::Awake() { InitKilnPlugin(); }

void Tolva::MsgReceiver(const std::string& receivermsg) { Receive(receivermsg); }

void Tolva::RecvMsgWithPlatformId(const std::string& receivermsg) { ReceiveWithPlatformId(receivermsg); }

void Tolva::Receive(std::string_view receivermsg) {
  Guarded("MsgReceiver", [&] {
    std::optional<Message> m = ParseMessage(receivermsg);
    if (!m) return;
    AgentRegistry::Dispatch(m->agent, m->code, m->args);
  });
}

void Tolva::ReceiveWithPlatformId(std::string_view receivermsg) {
  Guarded("RecvMsgWithPlatformId", [&] {
    std::optional<Message> m = ParseMessage(receivermsg);
    if (!m) return;
    std::optional<int> id = core::ParseInt32(m->agent);
    if (!id) {
      // A few characters only: the piece may hold anything.
      engine::Debug::LogWarning("RecvMsgWithPlatformId: cannot read the platform id \"" +
                                LogExcerpt(m->agent, kShownIdBytes) + "\"");
      return;
    }
    PlatformMgr::Instance().BroadcastMsg(static_cast<PlatformDefinition>(*id), m->code, m->args);
  });
}

void Tolva::RegisterMessages() {
  engine::RegisterMessage<Tolva>("MsgReceiver", &Tolva::MsgReceiver);
  engine::RegisterMessage<Tolva>("RecvMsgWithPlatformId", &Tolva::RecvMsgWithPlatformId);
}

void Tolva::ResetStatics() {
  mInstance.reset();
  activity = nullptr;
  mUI = nullptr;
}

}  // namespace sdk
