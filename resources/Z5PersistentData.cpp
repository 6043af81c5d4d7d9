#include "resources/Z5PersistentData.h"

#include "platform/core/Files.h"
#include "platform/engine/Log.h"
#include "platform/engine/Paths.h"

namespace resources {

namespace {

// A name joined to the persistent data folder stays inside it: no absolute path, no
// ".." segment, no NUL byte. A refused name is logged as the readers and writers log.
bool Joinable(const char* op, const std::string& relativePath) {
  if (core::files::IsRelativeName(relativePath)) return true;
  std::string shown = core::files::NamesFile(relativePath) ? " '" + relativePath + "'" : "";
  engine::Debug::LogException(std::string("IOException: Z5PersistentData.") + op + ": the name" + shown +
                              " is not a path inside the persistent data folder");
  return false;
}

}  // namespace

std::string Z5PersistentData::getPersistentPath(const std::string& relativePath) {
  return engine::Paths::PersistentData() + "/" + relativePath;
}

std::optional<std::string> Z5PersistentData::Load(const std::string& relativePath) {
  if (!Joinable("Load", relativePath)) return std::nullopt;
  return Z5FileUtil::ReadTextFile(getPersistentPath(relativePath));
}

std::optional<Z5FileUtil::Bytes> Z5PersistentData::LoadRaw(const std::string& relativePath) {
  if (!Joinable("LoadRaw", relativePath)) return std::nullopt;
  return Z5FileUtil::ReadRawFile(getPersistentPath(relativePath));
}

void Z5PersistentData::Save(const std::string& relativePath, std::string_view text) {
  if (Joinable("Save", relativePath)) Z5FileUtil::WriteTextFile(getPersistentPath(relativePath), text);
}

void Z5PersistentData::SaveRaw(const std::string& relativePath, std::span<const std::uint8_t> bytes) {
  if (Joinable("SaveRaw", relativePath)) Z5FileUtil::WriteRawFile(getPersistentPath(relativePath), bytes);
}

void Z5PersistentData::Append(const std::string& relativePath, std::string_view text) {
  if (Joinable("Append", relativePath)) Z5FileUtil::AppendTextFile(getPersistentPath(relativePath), text);
}

}  // namespace resources
