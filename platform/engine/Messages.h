#pragma once
// Work handed to the main thread from any thread: string messages to a named object
// and posted callbacks. Both are queued and run on the main thread at the start of
// the next frame, in the order they were queued.

#include <functional>
#include <string>
#include <vector>

namespace engine {

struct ObjectMessage {
  std::string objectName;
  std::string method;
  std::string text;
};

// Queues a message for the active object named `objectName` (any thread).
void SendMessage(std::string objectName, std::string method, std::string text);

namespace MainThread {
// Queues a callback for the main thread (any thread).
void Post(std::function<void()> fn);

// The frame loop's side: takes everything queued so far, in order.
struct Pending {
  std::vector<ObjectMessage> messages;
  std::vector<std::function<void()>> callbacks;
};
Pending TakePending();
// Delivers one message now (main thread): to the first active object of that name, or
// the engine's warning when there is none.
void Deliver(const ObjectMessage& message);
void Clear();  // drops everything queued (tests, engine reset)
}  // namespace MainThread

}  // namespace engine
