#pragma once
// Outside events from a file (--events FILE): what the phone's outside world does, each
// at a given frame.
//
// One event a line: the frame at which it happens (Time.frameCount, counted from 1), a
// word naming the event, and the event's arguments, separated by blanks (spaces or
// tabs). Blank lines are skipped; "#" starts a comment that runs to the end of the
// line, except inside a text argument.
//
//   N pause                        the application loses focus
//   N resume                       the application regains focus
//   N message OBJECT METHOD TEXT   a message from the Java side to the scene object named
//                                  OBJECT; TEXT is the rest of the line from its first
//                                  non-blank character ("#" included), with the escapes
//                                  \n, \t and \\; it may be empty
//   N low-memory                   the system's low-memory warning
//   N quit                         the application is asked to quit
//   N touch FINGER PHASE X Y       a finger on the screen: FINGER a whole number (the
//                                  finger id), PHASE began, moved, stationary, ended or
//                                  canceled (or 0 to 4), X and Y screen pixels from the
//                                  bottom-left corner; the touch is in the engine's input
//                                  from that frame (each finger changes once a frame)
//
// The events of frame N run at the start of that frame, before its first update, in the
// order of the file (lines need not be sorted by frame). A malformed line is refused,
// naming the file and the line, before the first frame.
//
// Each event word is one row of EventKinds(): its words of arguments, whether a text
// follows them, a check of the arguments and what the event does. A new kind of line is
// one more row.

#include <string>
#include <string_view>
#include <vector>

namespace player {

struct EventKind;

struct Event {
  long frame = 0;
  int line = 0;  // in the file, from 1
  const EventKind* kind = nullptr;
  std::vector<std::string> args;  // the words, then the text when the kind has one
};

struct EventKind {
  std::string_view word;
  std::string_view usage;  // the arguments as the README writes them, "" for none
  int words = 0;           // arguments that are single words
  bool text = false;       // the rest of the line follows them as a text
  // Throws std::invalid_argument with the reason when the arguments are not usable; may
  // be null.
  void (*check)(const Event&) = nullptr;
  // Main thread, at the start of the event's frame.
  void (*run)(const Event&) = nullptr;
};

const std::vector<EventKind>& EventKinds();

// The events of a file's text, in the file's order. Throws UsageError
// ("SOURCE:LINE: reason") for the first malformed line.
std::vector<Event> ParseEvents(std::string_view text, const std::string& source);
// Reads and parses the file; a missing or unreadable file is a UsageError too.
std::vector<Event> LoadEvents(const std::string& path);

// Hands the events to the engine frame by frame.
class EventSchedule {
 public:
  explicit EventSchedule(std::vector<Event> events);
  // Queues the events of `frame` for the start of the next Engine::Step
  // (engine::MainThread::Post), which must be that frame.
  void Post(long frame);

 private:
  std::vector<Event> events_;  // by frame, then by line
  size_t next_ = 0;
};

}  // namespace player
