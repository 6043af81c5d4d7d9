#include "player/DemoComponents.h"

#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"

namespace player {

void QuitAfter::Start() { started_ = engine::Time::time(); }

void QuitAfter::Update() {
  if (engine::Time::time() - started_ < seconds || engine::Application::IsQuitRequested()) return;
  engine::Debug::Log("QuitAfter: " + gameObject()->name() + " quits the application");
  engine::Application::Quit();
}

void FrameLogger::Update() {
  ++frames_;
  if (every > 0 && frames_ % every == 0) engine::Debug::Log("frame " + std::to_string(frames_));
}

void RegisterDemoComponents() {
  engine::ComponentRegistry::Register<QuitAfter>("QuitAfter").Field("seconds", &QuitAfter::seconds);
  engine::ComponentRegistry::Register<FrameLogger>("FrameLogger").Field("every", &FrameLogger::every);
}

}  // namespace player
