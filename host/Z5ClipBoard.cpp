#include "host/Z5ClipBoard.h"

#include "platform/java/Java.h"

namespace host {

std::string Z5ClipBoard::GetFromClipBoard() {
  return java::Activity().Call<std::string>("systemCopyBuffer");
}

}  // namespace host
