#pragma once
// The engine's stored settings: integers, floats and texts by key, kept in
// <persistent data folder>/settings.sqlite. Every change is written through at
// once, so a second process, or this one after Close(), reads it back.
//
// A setting stored as one type and read as another gives the default. The file is
// opened on first use and again whenever the persistent data folder has changed
// since. When it cannot be opened (or no folder is set), one error is logged and
// the values live in memory for the rest of the run (until Close()).
// Safe from any thread.

#include <string>
#include <string_view>

namespace engine {

class Settings {
 public:
  static void SetInt(std::string_view key, int value);
  static int GetInt(std::string_view key, int defaultValue = 0);
  static void SetFloat(std::string_view key, float value);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static void SetString(std::string_view key, std::string_view value);
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  // Nothing to do: every change is already on disk.
  static void Save();

  // Closes the file and forgets the in-memory fallback; the next call opens the file
  // of the current persistent data folder (engine reset, tests).
  static void Close();
  // The file in use, or "" when none is open.
  static std::string FilePath();
};

}  // namespace engine
