#include "sdk/PlatformTable.h"

#include "platform/engine/Log.h"

namespace sdk {

void WarnMissed(const std::string& name) { engine::Debug::LogWarning(kDelegateMissed + name); }

Projection<MessageArgs> Whole() {
  return [](const MessageArgs& args) { return std::optional<std::tuple<MessageArgs>>(std::tuple{args}); };
}

Projection<MessageArgs> AtLeast(std::size_t n) {
  return [n](const MessageArgs& args) -> std::optional<std::tuple<MessageArgs>> {
    if (args.size() < n) return std::nullopt;
    return std::tuple{args};
  };
}

Projection<MessageArgs> Only(std::initializer_list<std::size_t> indexes) {
  return [list = std::vector<std::size_t>(indexes)](const MessageArgs& args) -> std::optional<std::tuple<MessageArgs>> {
    std::vector<std::string> out;
    out.reserve(list.size());
    for (std::size_t i : list) {
      const std::string* s = args.At(i);
      if (!s) return std::nullopt;
      out.push_back(*s);
    }
    return std::tuple{MessageArgs(std::move(out))};
  };
}

Projection<MessageArgs> From(std::size_t first) {
  return [first](const MessageArgs& args) -> std::optional<std::tuple<MessageArgs>> {
    if (!args.present()) return std::nullopt;
    return std::tuple{args.From(first)};
  };
}

MessageProcess ByOutcome(std::size_t index, std::vector<Outcome> outcomes, MessageProcess otherwise) {
  return [index, outcomes = std::move(outcomes), otherwise = std::move(otherwise)](const MessageArgs& args) {
    std::optional<int> v = args.IntAt(index);
    if (!v) return;
    for (const Outcome& o : outcomes) {
      if (o.value == *v) {
        if (o.rule) o.rule(args);
        return;
      }
    }
    if (otherwise) otherwise(args);
  };
}

MessageProcess WhenInt(std::size_t index, std::function<bool(int)> pred, MessageProcess rule) {
  return [index, pred = std::move(pred), rule = std::move(rule)](const MessageArgs& args) {
    std::optional<int> v = args.IntAt(index);
    if (v && pred(*v)) rule(args);
  };
}

MessageProcess Seq(std::vector<MessageProcess> rules) {
  return [rules = std::move(rules)](const MessageArgs& args) {
    for (const auto& r : rules)
      if (r) r(args);
  };
}

}  // namespace sdk
