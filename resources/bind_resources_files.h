#pragma once
// Script registration of the local file classes.

namespace lua {
class Registrar;
}

namespace resources {

// Binds Z5IO under its own name. Z5FileUtil and Z5PersistentData have no script surface.
void BindFiles(lua::Registrar& r);

}  // namespace resources
