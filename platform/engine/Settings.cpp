#include "platform/engine/Settings.h"

#include <sqlite3.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <type_traits>
#include <variant>

#include "platform/engine/Log.h"
#include "platform/engine/Paths.h"

namespace engine {

namespace {

constexpr const char* kFileName = "settings.sqlite";

// Stored type tags; a value read as another type gives the caller's default.
enum Kind : int { kInt = 0, kFloat = 1, kString = 2 };

using Value = std::variant<int, float, std::string>;

class Statement {
 public:
  Statement() = default;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement() { Finalize(); }

  bool Prepare(sqlite3* db, const char* sql) {
    Finalize();
    return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) == SQLITE_OK;
  }
  void Finalize() {
    if (stmt_) sqlite3_finalize(stmt_);
    stmt_ = nullptr;
  }
  sqlite3_stmt* get() const { return stmt_; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

// Resets a statement and clears its bindings when a use of it ends.
struct Use {
  explicit Use(sqlite3_stmt* s) : stmt(s) {}
  ~Use() {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
  }
  Use(const Use&) = delete;
  Use& operator=(const Use&) = delete;
  sqlite3_stmt* stmt;
};

void BindText(sqlite3_stmt* s, int index, std::string_view text) {
  sqlite3_bind_text64(s, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

class Store {
 public:
  ~Store() { CloseLocked(); }

  std::mutex mutex;

  // Opens the file of the current persistent data folder when it is not the one in
  // use. Errors go to `error`, to be logged once the lock is released.
  void Ensure(std::string& error) {
    std::string folder = Paths::PersistentData();
    if (ready_ && folder == folder_) return;
    CloseLocked();
    ready_ = true;
    folder_ = folder;
    if (folder.empty()) {
      error = "Settings: no persistent data folder is set; settings are kept in memory for this run";
      return;
    }
    std::filesystem::path path = std::filesystem::path(folder) / kFileName;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::string why;
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
      why = db_ ? sqlite3_errmsg(db_) : "out of memory";
    } else {
      sqlite3_busy_timeout(db_, 5000);
      char* msg = nullptr;
      if (sqlite3_exec(db_,
                       "CREATE TABLE IF NOT EXISTS settings ("
                       "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)",
                       nullptr, nullptr, &msg) != SQLITE_OK) {
        why = msg ? msg : sqlite3_errmsg(db_);
      }
      sqlite3_free(msg);
      if (why.empty() &&
          !(set_.Prepare(db_, "INSERT INTO settings (key, type, value) VALUES (?1, ?2, ?3) "
                              "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value") &&
            get_.Prepare(db_, "SELECT type, value FROM settings WHERE key = ?1") &&
            delete_.Prepare(db_, "DELETE FROM settings WHERE key = ?1") &&
            deleteAll_.Prepare(db_, "DELETE FROM settings"))) {
        why = sqlite3_errmsg(db_);
      }
    }
    if (!why.empty()) {
      error = "Settings: cannot open " + path.string() + ": " + why + "; settings are kept in memory for this run";
      CloseLocked();
      ready_ = true;
      folder_ = folder;
      return;
    }
    path_ = path.string();
  }

  void CloseLocked() {
    set_.Finalize();
    get_.Finalize();
    delete_.Finalize();
    deleteAll_.Finalize();
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    ready_ = false;
    folder_.clear();
    path_.clear();
    memory_.clear();
  }

  const std::string& path() const { return path_; }

  void Set(std::string_view key, const Value& value, std::string& error) {
    if (!db_) {
      memory_.insert_or_assign(std::string(key), value);
      return;
    }
    Use use(set_.get());
    sqlite3_stmt* s = use.stmt;
    BindText(s, 1, key);
    sqlite3_bind_int(s, 2, static_cast<int>(value.index()));
    if (auto* i = std::get_if<int>(&value)) {
      sqlite3_bind_int64(s, 3, *i);
    } else if (auto* f = std::get_if<float>(&value)) {
      // SQLite stores NaN as NULL; a float row with NULL reads back as NaN.
      if (std::isnan(*f))
        sqlite3_bind_null(s, 3);
      else
        sqlite3_bind_double(s, 3, *f);
    } else {
      BindText(s, 3, std::get<std::string>(value));
    }
    if (sqlite3_step(s) != SQLITE_DONE) WriteError("write", key, error);
  }

  // The value of `key` when it is stored as a T.
  template <class T>
  std::optional<T> Get(std::string_view key) {
    if (!db_) {
      auto it = memory_.find(key);
      if (it == memory_.end()) return std::nullopt;
      if (auto* v = std::get_if<T>(&it->second)) return *v;
      return std::nullopt;
    }
    Use use(get_.get());
    sqlite3_stmt* s = use.stmt;
    BindText(s, 1, key);
    if (sqlite3_step(s) != SQLITE_ROW) return std::nullopt;
    int kind = sqlite3_column_int(s, 0);
    if constexpr (std::is_same_v<T, int>) {
      if (kind != kInt) return std::nullopt;
      sqlite3_int64 v = sqlite3_column_int64(s, 1);
      if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
      return static_cast<int>(v);
    } else if constexpr (std::is_same_v<T, float>) {
      if (kind != kFloat) return std::nullopt;
      if (sqlite3_column_type(s, 1) == SQLITE_NULL) return std::numeric_limits<float>::quiet_NaN();
      return static_cast<float>(sqlite3_column_double(s, 1));
    } else {
      if (kind != kString) return std::nullopt;
      const char* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
      if (!text) return std::string();
      return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(s, 1)));
    }
  }

  bool Has(std::string_view key) {
    if (!db_) return memory_.find(key) != memory_.end();
    Use use(get_.get());
    BindText(use.stmt, 1, key);
    return sqlite3_step(use.stmt) == SQLITE_ROW;
  }

  void Delete(std::string_view key, std::string& error) {
    if (!db_) {
      auto it = memory_.find(key);
      if (it != memory_.end()) memory_.erase(it);
      return;
    }
    Use use(delete_.get());
    BindText(use.stmt, 1, key);
    if (sqlite3_step(use.stmt) != SQLITE_DONE) WriteError("delete", key, error);
  }

  void DeleteAll(std::string& error) {
    if (!db_) {
      memory_.clear();
      return;
    }
    Use use(deleteAll_.get());
    if (sqlite3_step(use.stmt) != SQLITE_DONE) error = std::string("Settings: cannot delete all keys: ") + sqlite3_errmsg(db_);
  }

 private:
  void WriteError(const char* what, std::string_view key, std::string& error) {
    error = std::string("Settings: cannot ") + what + " key '" + std::string(key) + "': " + sqlite3_errmsg(db_);
  }

  bool ready_ = false;
  std::string folder_, path_;
  sqlite3* db_ = nullptr;
  Statement set_, get_, delete_, deleteAll_;
  std::map<std::string, Value, std::less<>> memory_;
};

Store& store() {
  static Store s;
  return s;
}

// Runs `fn(store, error)` under the lock, then logs any error outside it (a log
// subscriber may call back into the settings).
template <class Fn>
auto WithStore(Fn&& fn) {
  auto& s = store();
  std::string error;
  struct LogAfter {
    std::string& error;
    ~LogAfter() {
      if (!error.empty()) Debug::LogError(error);
    }
  } logAfter{error};
  std::lock_guard lock(s.mutex);
  s.Ensure(error);
  return fn(s, error);
}

}  // namespace

void Settings::SetInt(std::string_view key, int value) {
  WithStore([&](Store& s, std::string& error) { s.Set(key, Value(value), error); });
}

int Settings::GetInt(std::string_view key, int defaultValue) {
  return WithStore([&](Store& s, std::string&) {
    return s.Get<int>(key).value_or(defaultValue);
  });
}

void Settings::SetFloat(std::string_view key, float value) {
  WithStore([&](Store& s, std::string& error) { s.Set(key, Value(value), error); });
}

float Settings::GetFloat(std::string_view key, float defaultValue) {
  return WithStore([&](Store& s, std::string&) {
    return s.Get<float>(key).value_or(defaultValue);
  });
}

void Settings::SetString(std::string_view key, std::string_view value) {
  WithStore([&](Store& s, std::string& error) { s.Set(key, Value(std::string(value)), error); });
}

std::string Settings::GetString(std::string_view key, std::string_view defaultValue) {
  return WithStore([&](Store& s, std::string&) {
    auto v = s.Get<std::string>(key);
    return v ? std::move(*v) : std::string(defaultValue);
  });
}

bool Settings::HasKey(std::string_view key) {
  return WithStore([&](Store& s, std::string&) { return s.Has(key); });
}

void Settings::DeleteKey(std::string_view key) {
  WithStore([&](Store& s, std::string& error) { s.Delete(key, error); });
}

void Settings::DeleteAll() {
  WithStore([&](Store& s, std::string& error) { s.DeleteAll(error); });
}

void Settings::Save() {}

void Settings::Close() {
  auto& s = store();
  std::lock_guard lock(s.mutex);
  s.CloseLocked();
}

std::string Settings::FilePath() {
  auto& s = store();
  std::lock_guard lock(s.mutex);
  return s.path();
}

}  // namespace engine
