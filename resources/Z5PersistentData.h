#pragma once
// Paths relative to the persistent data folder, read and written through Z5FileUtil.
// A name that would leave the folder (absolute, with "..", or holding a NUL byte) is
// refused with a logged exception and nothing is read or written.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "resources/Z5FileUtil.h"

namespace resources {

class Z5PersistentData {
 public:
  // The persistent data folder, "/" and the relative path.
  static std::string getPersistentPath(const std::string& relativePath);

  static std::optional<std::string> Load(const std::string& relativePath);
  static std::optional<Z5FileUtil::Bytes> LoadRaw(const std::string& relativePath);
  static void Save(const std::string& relativePath, std::string_view text);
  static void SaveRaw(const std::string& relativePath, std::span<const std::uint8_t> bytes);
  static void Append(const std::string& relativePath, std::string_view text);
};

namespace Z5ResourseModule {
using resources::Z5PersistentData;
}

}  // namespace resources
