#include "sdk/ClipboardHelper.h"

#include "platform/engine/GUI.h"

namespace sdk {

std::string ClipboardHelper::clipBoard() { return engine::GUIUtility::systemCopyBuffer(); }
void ClipboardHelper::set_clipBoard(std::string text) { engine::GUIUtility::set_systemCopyBuffer(std::move(text)); }

}  // namespace sdk
