// Script surface of the local file toolbox: converts arguments and forwards.

#include "resources/bind_resources_files.h"

#include <string>

#include "platform/lua/Lua.h"
#include "resources/Z5IO.h"

namespace resources {

void BindFiles(lua::Registrar& r) {
  r.Class<Z5IO>("Z5IO")
      .Constructor<>()
      .StaticMethod("SaveFile", [](std::string path, std::string bytes) { Z5IO::SaveFile(path, bytes); })
      .StaticMethod("MkDir", [](std::string path) { Z5IO::MkDir(path); })
      .StaticMethod("Dirname", [](std::string path) { return Z5IO::Dirname(path); })
      .StaticMethod("DirectoryExists", [](std::string path) { return Z5IO::DirectoryExists(path); })
      .StaticMethod("FileExists", [](std::string path) { return Z5IO::FileExists(path); })
      .StaticMethod("DeleteFile", [](std::string path) { Z5IO::DeleteFile(path); })
      .StaticMethod("RemoveAllFileInDir", [](std::string path) { Z5IO::RemoveAllFileInDir(path); })
      .StaticMethod("DeleteDirectory", [](std::string path) { Z5IO::DeleteDirectory(path, false); })
      .StaticMethod("DeleteDirectory", [](std::string path, bool recursive) { Z5IO::DeleteDirectory(path, recursive); })
      .StaticMethod("MoveFileFromStreamingAssetPath",
                    [](std::string name, std::string target) { Z5IO::MoveFileFromStreamingAssetPath(name, target); })
      .StaticMethod("Move", [](std::string from, std::string to) { Z5IO::Move(from, to); });
}

}  // namespace resources
