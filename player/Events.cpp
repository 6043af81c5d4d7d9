#include "player/Events.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "host/Z5MemoryManager.h"
#include "platform/core/Files.h"
#include "platform/core/Numbers.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Messages.h"
#include "player/Player.h"

namespace player {

namespace {

constexpr std::size_t kMaxEventsFile = 16u << 20;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

void Focus(bool focused) {
  engine::Application::set_isFocused(focused);
  engine::Engine::SetPaused(!focused);
}

void RunMessage(const Event& e) { engine::MainThread::Deliver({e.args[0], e.args[1], e.args[2]}); }

// The native side's low-memory message, to every object that holds a memory manager.
void RunLowMemory(const Event&) {
  std::vector<engine::Ref<engine::GameObject>> targets;
  for (host::Z5MemoryManager* m : engine::GameObject::FindObjectsOfType<host::Z5MemoryManager>()) {
    engine::GameObject* go = m->gameObject();
    if (std::none_of(targets.begin(), targets.end(), [go](const auto& t) { return t.get() == go; }))
      targets.emplace_back(go);
  }
  for (auto& t : targets)
    if (engine::GameObject* go = t.get()) go->SendMessage("ReceivedMemoryWarning", "");
}

// A touch line's phase: its name or the engine's number for it.
std::optional<engine::TouchPhase> TouchPhaseOf(std::string_view word) {
  static constexpr std::string_view kNames[] = {"began", "moved", "stationary", "ended", "canceled"};
  for (size_t i = 0; i < std::size(kNames); ++i)
    if (word == kNames[i] || (word.size() == 1 && word[0] == static_cast<char>('0' + i)))
      return static_cast<engine::TouchPhase>(i);
  return std::nullopt;
}

void CheckTouch(const Event& e) {
  std::optional<std::int32_t> finger = core::ParseInt32(e.args[0]);
  if (!finger || *finger < 0 || e.args[0].find_first_not_of("0123456789") != std::string::npos)
    throw std::invalid_argument("the finger must be a whole number of 0 or more, not '" + e.args[0] + "'");
  if (!TouchPhaseOf(e.args[1]))
    throw std::invalid_argument("the phase must be began, moved, stationary, ended or canceled (or 0 to 4), not '" +
                                e.args[1] + "'");
  for (int i = 2; i < 4; ++i) {
    std::optional<float> v = core::ParseFloat(e.args[static_cast<size_t>(i)]);
    if (!v || !std::isfinite(*v))
      throw std::invalid_argument("the position must be two numbers (screen pixels), not '" + e.args[static_cast<size_t>(i)] + "'");
  }
}

void RunTouch(const Event& e) {
  engine::Input::FeedTouch(*core::ParseInt32(e.args[0]), *TouchPhaseOf(e.args[1]),
                           {*core::ParseFloat(e.args[2]), *core::ParseFloat(e.args[3])});
}

// The text argument: the escapes \n, \t and \\ resolved.
std::string Unescape(std::string_view raw) {
  std::string out;
  out.reserve(raw.size());
  for (size_t i = 0; i < raw.size(); ++i) {
    char c = raw[i];
    if (c != '\\') {
      out.push_back(c);
      continue;
    }
    if (i + 1 == raw.size()) throw std::invalid_argument("the text ends in a lone backslash");
    switch (raw[++i]) {
      case 'n': out.push_back('\n'); break;
      case 't': out.push_back('\t'); break;
      case '\\': out.push_back('\\'); break;
      default: throw std::invalid_argument(std::string("unknown escape \\") + raw[i] + " in the text (\\n, \\t and \\\\ are known)");
    }
  }
  return out;
}

// The next word of `rest` (blanks before it skipped); empty at the line's end or at a
// comment.
std::string_view NextWord(std::string_view& rest) {
  size_t i = 0;
  while (i < rest.size() && IsBlank(rest[i])) ++i;
  size_t j = i;
  while (j < rest.size() && !IsBlank(rest[j]) && rest[j] != '#') ++j;
  std::string_view word = rest.substr(i, j - i);
  rest.remove_prefix(j);
  return word;
}

bool OnlyCommentLeft(std::string_view rest) {
  size_t i = 0;
  while (i < rest.size() && IsBlank(rest[i])) ++i;
  return i == rest.size() || rest[i] == '#';
}

const EventKind* FindKind(std::string_view word) {
  for (const EventKind& k : EventKinds())
    if (k.word == word) return &k;
  return nullptr;
}

std::string KnownWords() {
  std::string out;
  for (const EventKind& k : EventKinds()) {
    if (!out.empty()) out += ", ";
    out += k.word;
  }
  return out;
}

std::string Usage(const EventKind& k) {
  std::string out = "N " + std::string(k.word);
  if (!k.usage.empty()) out += " " + std::string(k.usage);
  return out;
}

// One line that holds an event; throws std::invalid_argument with the reason.
Event ParseLine(std::string_view line, int number) {
  std::string_view rest = line;
  std::string_view frameText = NextWord(rest);
  Event e;
  e.line = number;
  bool digits = !frameText.empty() && std::all_of(frameText.begin(), frameText.end(), [](char c) { return c >= '0' && c <= '9'; });
  std::optional<std::int32_t> frame = digits ? core::ParseInt32(frameText) : std::nullopt;
  if (!frame || *frame < 1)
    throw std::invalid_argument("the line must start with a frame number of 1 or more, not '" + std::string(frameText) + "'");
  e.frame = *frame;
  std::string_view word = NextWord(rest);
  if (word.empty()) throw std::invalid_argument("an event word must follow the frame number (" + KnownWords() + ")");
  e.kind = FindKind(word);
  if (!e.kind) throw std::invalid_argument("unknown event '" + std::string(word) + "' (known: " + KnownWords() + ")");
  const EventKind& k = *e.kind;
  for (int i = 0; i < k.words; ++i) {
    std::string_view arg = NextWord(rest);
    if (arg.empty()) throw std::invalid_argument("'" + std::string(k.word) + "' is written " + Usage(k));
    e.args.emplace_back(arg);
  }
  if (k.text) {
    size_t i = 0;
    while (i < rest.size() && IsBlank(rest[i])) ++i;
    e.args.push_back(Unescape(rest.substr(i)));
  } else if (!OnlyCommentLeft(rest)) {
    throw std::invalid_argument("'" + std::string(k.word) + "' is written " + Usage(k) + "; more follows");
  }
  if (k.check) k.check(e);
  return e;
}

}  // namespace

const std::vector<EventKind>& EventKinds() {
  static const std::vector<EventKind> kinds = {
      {"pause", "", 0, false, nullptr, [](const Event&) { Focus(false); }},
      {"resume", "", 0, false, nullptr, [](const Event&) { Focus(true); }},
      {"message", "OBJECT METHOD TEXT", 2, true, nullptr, &RunMessage},
      {"low-memory", "", 0, false, nullptr, &RunLowMemory},
      {"quit", "", 0, false, nullptr, [](const Event&) { engine::Application::Quit(); }},
      {"touch", "FINGER PHASE X Y", 4, false, &CheckTouch, &RunTouch},
  };
  return kinds;
}

std::vector<Event> ParseEvents(std::string_view text, const std::string& source) {
  std::vector<Event> events;
  int number = 0;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (OnlyCommentLeft(line)) continue;
    try {
      events.push_back(ParseLine(line, number));
    } catch (const std::invalid_argument& e) {
      throw UsageError{source + ":" + std::to_string(number) + ": " + e.what()};
    }
  }
  return events;
}

std::vector<Event> LoadEvents(const std::string& path) {
  std::string text;
  std::error_code ec = core::files::ReadFile(path, kMaxEventsFile, text);
  if (ec == std::errc::no_such_file_or_directory) throw UsageError{"events file not found: " + path};
  if (ec) throw UsageError{"cannot read the events file " + path + ": " + ec.message()};
  return ParseEvents(text, path);
}

EventSchedule::EventSchedule(std::vector<Event> events) : events_(std::move(events)) {
  std::stable_sort(events_.begin(), events_.end(), [](const Event& a, const Event& b) { return a.frame < b.frame; });
}

void EventSchedule::Post(long frame) {
  while (next_ < events_.size() && events_[next_].frame <= frame) {
    const Event& e = events_[next_++];
    engine::MainThread::Post([e] {
      if (e.kind && e.kind->run) e.kind->run(e);
    });
  }
}

}  // namespace player
