#pragma once
// Script surface and scene registration of the name boards, their click receiver and
// the floating text (part of the world subsystem's binder).

namespace lua {
class Registrar;
}

namespace world {

void BindNameBoards(lua::Registrar& r);
// Component types and the touch dispatch's hook for the click receiver.
void RegisterNameBoards();

}  // namespace world
