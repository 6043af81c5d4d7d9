#pragma once
// Script registration of the HTTP classes.

namespace lua {
class Registrar;
}

namespace resources {

// Binds Z5HttpLuaTool, Z5HttpClient and the engine form WWWForm under their own
// names. Z5HttpClient derives from MonoBehaviour: run after the engine's binder.
void BindHttp(lua::Registrar& r);

}  // namespace resources
