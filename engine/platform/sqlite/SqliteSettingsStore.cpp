#include "engine/platform/sqlite/SqliteSettingsStore.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cstdio>
#include <limits>

#include "engine/base/Log.h"

namespace gunsim {

namespace {

// Marks the file as ours, so a database of some other program is never mistaken for a store.
constexpr int kApplicationId = 0x67736d73;  // "gsms"
constexpr int kSchemaVersion = 1;
constexpr const char* kCreateTable =
    "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL) STRICT, "
    "WITHOUT ROWID";
constexpr int kBusyTimeoutMs = 200;

enum class OpenOutcome { Opened, Broken, Failed };

struct OpenFailure {
  OpenOutcome outcome = OpenOutcome::Opened;
  std::string reason;
};

bool isCorruption(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

bool fileExists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

struct SqliteSettingsStore::Db {
  sqlite3* handle = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* remove = nullptr;

  ~Db() {
    sqlite3_finalize(upsert);
    sqlite3_finalize(remove);
    sqlite3_close_v2(handle);
  }

  OpenFailure open(const std::string& path, std::map<std::string, Value>& values);

  OpenFailure failure(int rc, const std::string& what) const {
    return {isCorruption(rc) ? OpenOutcome::Broken : OpenOutcome::Failed, what + ": " + message()};
  }

  std::string message() const { return handle ? sqlite3_errmsg(handle) : "out of memory"; }

  int exec(const char* sql) { return sqlite3_exec(handle, sql, nullptr, nullptr, nullptr); }

  // Runs a statement that yields one row with one column.
  int queryOne(const char* sql, std::string* text, long long* number) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(handle, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
      rc = sqlite3_step(stmt);
      if (rc == SQLITE_ROW) {
        if (text) {
          const unsigned char* t = sqlite3_column_text(stmt, 0);
          *text = t ? reinterpret_cast<const char*>(t) : "";
        }
        if (number) *number = sqlite3_column_int64(stmt, 0);
        rc = SQLITE_OK;
      } else if (rc == SQLITE_DONE) {
        rc = SQLITE_ERROR;
      }
    }
    sqlite3_finalize(stmt);
    return rc;
  }
};

// Opens, checks and loads the store. A file that SQLite calls corrupt, or one that holds
// something other than our table, comes back Broken; trouble with the disk comes back Failed
// and the file is left as it is.
OpenFailure SqliteSettingsStore::Db::open(const std::string& path,
                                          std::map<std::string, Value>& values) {
  Db& db = *this;
  int rc = sqlite3_open_v2(path.c_str(), &db.handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                           nullptr);
  if (rc != SQLITE_OK) return db.failure(rc, "cannot open");
  sqlite3_extended_result_codes(db.handle, 1);
  sqlite3_busy_timeout(db.handle, kBusyTimeoutMs);

  std::string check;
  rc = db.queryOne("PRAGMA quick_check", &check, nullptr);
  if (rc != SQLITE_OK) return db.failure(rc, "cannot check");
  if (check != "ok") return {OpenOutcome::Broken, "damaged: " + check};

  long long appId = 0, version = 0, objects = 0;
  if ((rc = db.queryOne("PRAGMA application_id", nullptr, &appId)) != SQLITE_OK ||
      (rc = db.queryOne("PRAGMA user_version", nullptr, &version)) != SQLITE_OK ||
      (rc = db.queryOne("SELECT count(*) FROM sqlite_schema", nullptr, &objects)) != SQLITE_OK) {
    return db.failure(rc, "cannot read the schema");
  }
  const bool fresh = appId == 0 && version == 0 && objects == 0;
  if (!fresh && (appId != kApplicationId || version != kSchemaVersion)) {
    return {OpenOutcome::Broken, "not a settings store (application id " + std::to_string(appId) +
                                     ", version " + std::to_string(version) + ")"};
  }

  // Only a file known to be ours is touched: switching the journal writes to the file.
  std::string mode;
  rc = db.queryOne("PRAGMA journal_mode=WAL", &mode, nullptr);
  if (rc != SQLITE_OK) return db.failure(rc, "cannot set the journal");
  if (mode != "wal") {
    Log::warning("settings: " + path + " cannot use a write-ahead log; using " + mode);
  }
  // FULL makes each commit reach the disk before save() returns.
  rc = db.exec("PRAGMA synchronous=FULL");
  if (rc != SQLITE_OK) return db.failure(rc, "cannot set the sync mode");

  if (fresh) {
    // A new (or empty) file. The schema is made in one transaction, so a kill halfway leaves an
    // empty file that the next start fills in again.
    std::string create = std::string("BEGIN IMMEDIATE; ") + kCreateTable +
                         "; PRAGMA application_id=" + std::to_string(kApplicationId) +
                         "; PRAGMA user_version=" + std::to_string(kSchemaVersion) + "; COMMIT";
    rc = db.exec(create.c_str());
    if (rc != SQLITE_OK) {
      OpenFailure f = db.failure(rc, "cannot create the table");
      db.exec("ROLLBACK");
      return f;
    }
  }

  sqlite3_stmt* stmt = nullptr;
  rc = sqlite3_prepare_v2(db.handle, "SELECT key, value FROM settings", -1, &stmt, nullptr);
  if (rc != SQLITE_OK) {
    // Our id and version but not our table: as foreign as any other schema.
    OpenOutcome outcome =
        (rc & 0xff) == SQLITE_ERROR || isCorruption(rc) ? OpenOutcome::Broken : OpenOutcome::Failed;
    return {outcome, "cannot read the table: " + db.message()};
  }
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    if (sqlite3_column_type(stmt, 0) != SQLITE_TEXT) continue;
    std::string key(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                    static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
    switch (sqlite3_column_type(stmt, 1)) {
      case SQLITE_INTEGER: {
        long long v = sqlite3_column_int64(stmt, 1);
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
          values[key] = static_cast<int>(v);
        }
        break;
      }
      case SQLITE_TEXT:
        values[key] = std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)),
                                  static_cast<size_t>(sqlite3_column_bytes(stmt, 1)));
        break;
      default:
        break;  // not a type this store writes
    }
  }
  sqlite3_finalize(stmt);
  if (rc != SQLITE_DONE) {
    values.clear();
    return db.failure(rc, "cannot read the values");
  }

  const char* upsert = "INSERT OR REPLACE INTO settings (key, value) VALUES (?1, ?2)";
  const char* remove = "DELETE FROM settings WHERE key = ?1";
  if ((rc = sqlite3_prepare_v2(db.handle, upsert, -1, &db.upsert, nullptr)) != SQLITE_OK ||
      (rc = sqlite3_prepare_v2(db.handle, remove, -1, &db.remove, nullptr)) != SQLITE_OK) {
    values.clear();
    return db.failure(rc, "cannot prepare");
  }
  return {};
}

namespace {

// Moves a broken store and its log out of the way; the main file is never deleted.
bool setAside(const std::string& path, std::string& aside) {
  for (int n = 1; n < 1000; ++n) {
    aside = path + ".broken-" + std::to_string(n);
    if (fileExists(aside)) continue;
    if (std::rename(path.c_str(), aside.c_str()) != 0) return false;
    std::string wal = path + "-wal";
    if (fileExists(wal)) std::rename(wal.c_str(), (aside + "-wal").c_str());
    std::remove((path + "-shm").c_str());
    return true;
  }
  return false;
}

}  // namespace

SqliteSettingsStore::SqliteSettingsStore(std::string path) : path_(std::move(path)) {
  auto db = std::make_unique<Db>();
  OpenFailure result = db->open(path_, values_);
  if (result.outcome == OpenOutcome::Broken) {
    db.reset();
    values_.clear();
    std::string aside;
    if (!setAside(path_, aside)) {
      Log::error("settings: " + path_ + " is " + result.reason +
                 ", and it cannot be moved aside; the settings last for this run only");
      return;
    }
    Log::warning("settings: " + path_ + " is not a valid store (" + result.reason +
                 "); moved it to " + aside + " and started a fresh one");
    db = std::make_unique<Db>();
    result = db->open(path_, values_);
  }
  if (result.outcome != OpenOutcome::Opened) {
    values_.clear();
    Log::error("settings: " + path_ + " " + result.reason +
               "; the settings last for this run only");
    return;
  }
  db_ = std::move(db);
}

SqliteSettingsStore::~SqliteSettingsStore() = default;

int SqliteSettingsStore::getInt(const std::string& key, int fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const int* v = std::get_if<int>(&it->second);
  return v ? *v : fallback;
}

std::string SqliteSettingsStore::getString(const std::string& key,
                                           const std::string& fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const std::string* v = std::get_if<std::string>(&it->second);
  return v ? *v : fallback;
}

bool SqliteSettingsStore::hasKey(const std::string& key) const {
  return values_.count(key) != 0;
}

void SqliteSettingsStore::setInt(const std::string& key, int value) {
  set(key, value);
}

void SqliteSettingsStore::setString(const std::string& key, const std::string& value) {
  set(key, value);
}

void SqliteSettingsStore::set(const std::string& key, Value value) {
  values_[key] = value;
  dirty_[key] = std::move(value);
}

void SqliteSettingsStore::deleteKey(const std::string& key) {
  if (values_.erase(key) == 0 && dirty_.count(key) == 0) return;
  dirty_[key] = std::nullopt;
}

void SqliteSettingsStore::save() {
  if (dirty_.empty()) return;
  if (!db_) {
    Log::error("settings: not saved, " + path_ + " could not be opened");
    return;
  }
  Db& db = *db_;
  int rc = db.exec("BEGIN IMMEDIATE");
  for (auto it = dirty_.begin(); rc == SQLITE_OK && it != dirty_.end(); ++it) {
    const std::string& key = it->first;
    sqlite3_stmt* stmt = it->second ? db.upsert : db.remove;
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (it->second) {
      if (const int* i = std::get_if<int>(&*it->second)) {
        sqlite3_bind_int64(stmt, 2, *i);
      } else {
        const std::string& s = std::get<std::string>(*it->second);
        sqlite3_bind_text(stmt, 2, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
      }
    }
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
  }
  if (rc == SQLITE_OK) rc = db.exec("COMMIT");
  if (rc != SQLITE_OK) {
    std::string message = db.message();
    if (!sqlite3_get_autocommit(db.handle)) db.exec("ROLLBACK");
    // The changes stay marked, so the next save tries them again.
    Log::error("settings: saving " + path_ + " failed: " + message);
    return;
  }
  dirty_.clear();
}

}  // namespace gunsim
