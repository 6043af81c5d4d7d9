#include "resources/Z5PersistentData.h"

#include "platform/engine/Paths.h"

namespace resources {

std::string Z5PersistentData::getPersistentPath(const std::string& relativePath) {
  return engine::Paths::PersistentData() + "/" + relativePath;
}

std::optional<std::string> Z5PersistentData::Load(const std::string& relativePath) {
  return Z5FileUtil::ReadTextFile(getPersistentPath(relativePath));
}

std::optional<Z5FileUtil::Bytes> Z5PersistentData::LoadRaw(const std::string& relativePath) {
  return Z5FileUtil::ReadRawFile(getPersistentPath(relativePath));
}

void Z5PersistentData::Save(const std::string& relativePath, std::string_view text) {
  Z5FileUtil::WriteTextFile(getPersistentPath(relativePath), text);
}

void Z5PersistentData::SaveRaw(const std::string& relativePath, std::span<const std::uint8_t> bytes) {
  Z5FileUtil::WriteRawFile(getPersistentPath(relativePath), bytes);
}

void Z5PersistentData::Append(const std::string& relativePath, std::string_view text) {
  Z5FileUtil::AppendTextFile(getPersistentPath(relativePath), text);
}

}  // namespace resources
