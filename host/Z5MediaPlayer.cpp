#include "host/Z5MediaPlayer.h"

#include "platform/lua/Lua.h"

namespace host {

namespace {
lua::Function& begin() {
  static lua::Function f;
  return f;
}
lua::Function& end() {
  static lua::Function f;
  return f;
}
}  // namespace

void Z5MediaPlayer::SetMediaPlayerBeginHandle(lua::Function fn) { begin() = std::move(fn); }
void Z5MediaPlayer::SetMediaPlayerEndHandle(lua::Function fn) { end() = std::move(fn); }

void Z5MediaPlayer::MediaPlayerBeginCallback(const std::string& fileName) {
  lua::Function f = begin();
  if (f) f.Call(fileName);
}

void Z5MediaPlayer::MediaPlayerEndCallback(const std::string& fileName) {
  lua::Function f = end();
  if (f) f.Call(fileName);
}

const lua::Function& Z5MediaPlayer::playerBeginHandle() { return begin(); }
const lua::Function& Z5MediaPlayer::playerEndHandle() { return end(); }

void Z5MediaPlayer::RegisterMessages() {
  engine::RegisterMessage<Z5MediaPlayer>("MediaPlayerBeginCallback", &Z5MediaPlayer::OnBeginMessage);
  engine::RegisterMessage<Z5MediaPlayer>("MediaPlayerEndCallback", &Z5MediaPlayer::OnEndMessage);
}

void Z5MediaPlayer::ResetStatics() {
  begin() = lua::Function();
  end() = lua::Function();
}

}  // namespace host
