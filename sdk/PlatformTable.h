#pragma once
// Platform classes of the SDK bridge: how to add one.
//
// The SDK's Java side reports every result as one text to "TolvaObject".MsgReceiver:
// agent "@@@" code ["@@@" arg "###" arg ...]. `Tolva` parses it (MessageArgs keeps a
// message without arguments apart from one with an empty list) and hands agent, code
// and arguments to the AgentRegistry, which reaches the agent's platform class; the
// class's table picks the handler by code. Nothing in the dispatcher names a platform.
//
// A platform class is three tables:
//
//   1. Result delegates: static Delegate<...> fields, each named "Class.field" (the
//      name its unsubscribed warning prints). Delegate<> for results without data,
//      Delegate<MessageArgs> for the argument array, any other list of types for a
//      projection of the arguments.
//   2. Codes: in the constructor, one Code(code, rule) line per message code. The rules
//      (below) cover the handlers of the platform classes; Do() is for the rest.
//   3. Java requests: one line each through a JavaStatics or JavaObjectHandle
//      (sdk/JavaHandle.h), which opens the Java handle on first use and answers the
//      default value when the plugin cannot be reached.
//
//   class GooglePlatform : public PlatformSingleton<GooglePlatform> {
//    public:
//     static inline Delegate<> doEventPurchaseSucceeded{"GooglePlatform.doEventPurchaseSucceeded"};
//     static inline Delegate<MessageArgs> doEventGooglePlayLoginSuccess{"GooglePlatform.doEventGooglePlayLoginSuccess"};
//     GooglePlatform() {
//       Code("2", Relay(doEventPurchaseSucceeded));
//       Code("12", Relay(doEventGooglePlayLoginSuccess));
//       Code("1", ByOutcome(0, {{1, Seq({Do([](const MessageArgs&) { isSupplied = true; }),
//                                        Relay(doEventInitSucceeded)})}},
//                           Seq({Do(...), Relay(doEventInitFailed)})));
//       Code("10", WarnUnset(doEventRequestGold, WhenInt(0, Positive, Relay(doEventRequestGold))));
//     }
//     static void DoPurchase(const std::string& a, ...) { Java().Call("DoPurchase", a, ...); }
//    private:
//     static JavaStatics& Java() { static JavaStatics c{"com.quvane.tolva.platform.GooglePlatform"}; return c; }
//   };
//
// and one line in the agent table of sdk/Sdk.cpp: AgentRegistry::Add<GooglePlatform>("2").
//
// Rules (each a MessageProcess: a function of the argument array):
//   Relay(d)                 Delegate<>: call it; Delegate<MessageArgs>: with the array
//   Relay(d, projection)     the projection's values, or nothing when it finds too few
//                            arguments (Only({1, 2}), From(1), AtLeast(n), Strings<N>)
//   RelaySilently(...)       the same without the unsubscribed warning
//   ByOutcome(i, {{v, r}}, otherwise)  argument i as an integer picks a rule
//   WhenInt(i, pred, r)      argument i as an integer gates r (a count, an outcome)
//   WarnUnset(d, r)          the unsubscribed warning first, whatever the arguments
//   Seq({r1, r2})            in order
//   Do(fn)                   custom work
// A missing argument or one that does not parse ends the handler without effect and
// without a log line; an unsubscribed delegate logs
// "[Delegate not implemented warning] missed : " and its name. A relay's warning may
// name another field (Relay(d, projection, "TolvaPlatform.delegate...")).
//
// Every platform singleton resets with sdk::ResetStatics() (tests); delegates are
// cleared then too.

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/OrderedMap.h"
#include "sdk/Delegate.h"
#include "sdk/MessageArgs.h"
#include "sdk/Statics.h"

namespace sdk {

// A handler of one message code.
using MessageProcess = std::function<void(const MessageArgs& args)>;

inline constexpr const char* kDelegateMissed = "[Delegate not implemented warning] missed : ";
// Logs the unsubscribed-delegate warning for `name` ("Class.field").
void WarnMissed(const std::string& name);

// --- Projections: the values a relay passes, or nothing when the arguments are short ---

template <class... A>
using Projection = std::function<std::optional<std::tuple<A...>>(const MessageArgs&)>;

// The array unchanged (absent stays absent).
Projection<MessageArgs> Whole();
// The array when it has at least `n` elements.
Projection<MessageArgs> AtLeast(std::size_t n);
// A new array of these elements.
Projection<MessageArgs> Only(std::initializer_list<std::size_t> indexes);
// A new array from element `first` on.
Projection<MessageArgs> From(std::size_t first);
// The first N elements as N texts.
template <std::size_t N>
auto Strings() {
  return [](const MessageArgs& args) {
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
      using T = decltype(std::tuple{(static_cast<void>(I), std::string())...});
      if (args.size() < N) return std::optional<T>();
      return std::optional<T>(T{args.values()[I]...});
    }(std::make_index_sequence<N>{});
  };
}

// --- Rules ---

namespace detail {
template <class... A>
MessageProcess MakeRelay(Delegate<A...>& d, std::type_identity_t<Projection<A...>> project, std::string warning,
                         bool warn) {
  if (warning.empty()) warning = d.name();
  return [&d, project = std::move(project), warning = std::move(warning), warn](const MessageArgs& args) {
    std::optional<std::tuple<A...>> values = project(args);
    if (!values) return;
    if (d.empty()) {
      if (warn) WarnMissed(warning);
      return;
    }
    std::apply([&d](const A&... a) { d.Invoke(a...); }, *values);
  };
}
}  // namespace detail

inline MessageProcess Relay(Delegate<>& d, std::string warning = {}) {
  return detail::MakeRelay<>(
      d, [](const MessageArgs&) { return std::optional<std::tuple<>>(std::tuple<>()); }, std::move(warning), true);
}
inline MessageProcess Relay(Delegate<MessageArgs>& d, Projection<MessageArgs> project = Whole(),
                            std::string warning = {}) {
  return detail::MakeRelay<MessageArgs>(d, std::move(project), std::move(warning), true);
}
template <class... A, class P>
  requires(sizeof...(A) > 0)
MessageProcess Relay(Delegate<A...>& d, P project, std::string warning = {}) {
  return detail::MakeRelay<A...>(d, Projection<A...>(std::move(project)), std::move(warning), true);
}

inline MessageProcess RelaySilently(Delegate<>& d) {
  return detail::MakeRelay<>(
      d, [](const MessageArgs&) { return std::optional<std::tuple<>>(std::tuple<>()); }, {}, false);
}
inline MessageProcess RelaySilently(Delegate<MessageArgs>& d, Projection<MessageArgs> project = Whole()) {
  return detail::MakeRelay<MessageArgs>(d, std::move(project), {}, false);
}
template <class... A, class P>
  requires(sizeof...(A) > 0)
MessageProcess RelaySilently(Delegate<A...>& d, P project) {
  return detail::MakeRelay<A...>(d, Projection<A...>(std::move(project)), {}, false);
}

struct Outcome {
  int value;
  MessageProcess rule;
};
// Argument `index` as an integer picks the rule of that value, else `otherwise` (when
// set). A missing or unreadable outcome ends the handler.
MessageProcess ByOutcome(std::size_t index, std::vector<Outcome> outcomes, MessageProcess otherwise = nullptr);
// Runs `rule` when argument `index` reads as an integer that `pred` accepts.
MessageProcess WhenInt(std::size_t index, std::function<bool(int)> pred, MessageProcess rule);
inline bool Positive(int n) { return n > 0; }
// Logs the unsubscribed warning of `d` and stops when nothing is subscribed; runs
// `rule` otherwise.
template <class... A>
MessageProcess WarnUnset(Delegate<A...>& d, MessageProcess rule) {
  return [&d, rule = std::move(rule)](const MessageArgs& args) {
    if (d.empty()) {
      WarnMissed(d.name());
      return;
    }
    rule(args);
  };
}
MessageProcess Seq(std::vector<MessageProcess> rules);
inline MessageProcess Do(MessageProcess fn) { return fn; }

// --- The platform singleton ---

// A plain class made on first use through Instance(), with a table from message code
// to handler filled by its constructor. `Handler` is MessageProcess for every class
// but those whose handlers take more than the argument array.
template <class T, class Handler = MessageProcess>
class PlatformSingleton {
 public:
  static T& Instance() {
    if (!mInstance) {
      static const int resetId = statics::Add([] { mInstance.reset(); });
      static_cast<void>(resetId);
      mInstance = std::make_unique<T>();
    }
    return *mInstance;
  }
  static bool Exists() { return mInstance != nullptr; }

  // Runs the handler of `code`; false when the class has none.
  bool DoMessageProcess(const std::string& code, const MessageArgs& args)
    requires std::is_same_v<Handler, MessageProcess>
  {
    const Handler* h = Find(code);
    if (!h) return false;
    (*h)(args);
    return true;
  }

  bool HasCode(const std::string& code) const { return mMsgProcesses.contains(code); }
  std::vector<std::string> Codes() const { return mMsgProcesses.Keys(); }

 protected:
  PlatformSingleton() = default;
  ~PlatformSingleton() = default;

  void Code(const std::string& code, Handler handler) { mMsgProcesses.insert_or_assign(code, std::move(handler)); }
  const Handler* Find(const std::string& code) const {
    auto it = mMsgProcesses.find(code);
    return it == mMsgProcesses.end() ? nullptr : &it->second;
  }

  core::OrderedMap<std::string, Handler> mMsgProcesses;

 private:
  static inline std::unique_ptr<T> mInstance;
};

}  // namespace sdk
