#include "engine/platform/sqlite/SqliteSettingsStore.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cstdio>
#include <limits>
#include <variant>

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

struct OpenResult {
  OpenOutcome outcome = OpenOutcome::Opened;
  std::string reason;
  bool ok() const { return outcome == OpenOutcome::Opened; }
};

bool isCorruption(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

bool fileExists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// A text column whole, NULs included. The text is read before its length, as SQLite asks.
std::string columnText(sqlite3_stmt* stmt, int column) {
  const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  return std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column)));
}

// Binds a value to the upsert's second parameter, as the integer or the text it is.
void bindSetting(sqlite3_stmt* stmt, const MemorySettingsStore::Setting& value) {
  if (const int* i = std::get_if<int>(&value)) {
    sqlite3_bind_int64(stmt, 2, *i);
  } else {
    const std::string& s = std::get<std::string>(value);
    sqlite3_bind_text(stmt, 2, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
  }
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

  OpenResult open(const std::string& path, MemorySettingsStore& values);
  OpenResult checkOurs(bool& fresh);
  OpenResult setUpJournal(const std::string& path);
  OpenResult createTable();
  OpenResult load(MemorySettingsStore& values);
  OpenResult prepareStatements();

  OpenResult failure(int rc, const std::string& what) const {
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
OpenResult SqliteSettingsStore::Db::open(const std::string& path, MemorySettingsStore& values) {
  int rc =
      sqlite3_open_v2(path.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return failure(rc, "cannot open");
  sqlite3_extended_result_codes(handle, 1);
  sqlite3_busy_timeout(handle, kBusyTimeoutMs);

  bool fresh = false;
  OpenResult result = checkOurs(fresh);
  if (result.ok()) result = setUpJournal(path);
  if (result.ok() && fresh) result = createTable();
  if (result.ok()) result = load(values);
  if (result.ok()) result = prepareStatements();
  return result;
}

// A file is ours when it bears our id and version; fresh when it is new or empty.
OpenResult SqliteSettingsStore::Db::checkOurs(bool& fresh) {
  std::string check;
  int rc = queryOne("PRAGMA quick_check", &check, nullptr);
  if (rc != SQLITE_OK) return failure(rc, "cannot check");
  if (check != "ok") return {OpenOutcome::Broken, "damaged: " + check};

  long long appId = 0, version = 0, objects = 0;
  if ((rc = queryOne("PRAGMA application_id", nullptr, &appId)) != SQLITE_OK ||
      (rc = queryOne("PRAGMA user_version", nullptr, &version)) != SQLITE_OK ||
      (rc = queryOne("SELECT count(*) FROM sqlite_schema", nullptr, &objects)) != SQLITE_OK) {
    return failure(rc, "cannot read the schema");
  }
  fresh = appId == 0 && version == 0 && objects == 0;
  if (!fresh && (appId != kApplicationId || version != kSchemaVersion)) {
    return {OpenOutcome::Broken, "not a settings store (application id " + std::to_string(appId) +
                                     ", version " + std::to_string(version) + ")"};
  }
  return {};
}

// Only a file known to be ours gets here: switching the journal writes to the file.
OpenResult SqliteSettingsStore::Db::setUpJournal(const std::string& path) {
  std::string mode;
  int rc = queryOne("PRAGMA journal_mode=WAL", &mode, nullptr);
  if (rc != SQLITE_OK) return failure(rc, "cannot set the journal");
  if (mode != "wal") {
    Log::warning("settings: " + path + " cannot use a write-ahead log; using " + mode);
  }
  // FULL makes each commit reach the disk before save() returns.
  rc = exec("PRAGMA synchronous=FULL");
  if (rc != SQLITE_OK) return failure(rc, "cannot set the sync mode");
  return {};
}

// The schema of a new (or empty) file, made in one transaction, so a kill halfway leaves an
// empty file that the next start fills in again.
OpenResult SqliteSettingsStore::Db::createTable() {
  std::string create = std::string("BEGIN IMMEDIATE; ") + kCreateTable +
                       "; PRAGMA application_id=" + std::to_string(kApplicationId) +
                       "; PRAGMA user_version=" + std::to_string(kSchemaVersion) + "; COMMIT";
  int rc = exec(create.c_str());
  if (rc == SQLITE_OK) return {};
  OpenResult result = failure(rc, "cannot create the table");
  exec("ROLLBACK");
  return result;
}

// Every row of a type this store writes; integers beyond an int's range are passed over.
OpenResult SqliteSettingsStore::Db::load(MemorySettingsStore& values) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(handle, "SELECT key, value FROM settings", -1, &stmt, nullptr);
  if (rc != SQLITE_OK) {
    // Our id and version but not our table: as foreign as any other schema.
    OpenOutcome outcome =
        (rc & 0xff) == SQLITE_ERROR || isCorruption(rc) ? OpenOutcome::Broken : OpenOutcome::Failed;
    return {outcome, "cannot read the table: " + message()};
  }
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    if (sqlite3_column_type(stmt, 0) != SQLITE_TEXT) continue;
    std::string key = columnText(stmt, 0);
    switch (sqlite3_column_type(stmt, 1)) {
      case SQLITE_INTEGER: {
        long long v = sqlite3_column_int64(stmt, 1);
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
          values.setInt(key, static_cast<int>(v));
        }
        break;
      }
      case SQLITE_TEXT:
        values.setString(key, columnText(stmt, 1));
        break;
      default:
        break;  // not a type this store writes
    }
  }
  sqlite3_finalize(stmt);
  if (rc != SQLITE_DONE) return failure(rc, "cannot read the values");
  return {};
}

OpenResult SqliteSettingsStore::Db::prepareStatements() {
  const char* upsertSql = "INSERT OR REPLACE INTO settings (key, value) VALUES (?1, ?2)";
  const char* removeSql = "DELETE FROM settings WHERE key = ?1";
  int rc;
  if ((rc = sqlite3_prepare_v2(handle, upsertSql, -1, &upsert, nullptr)) != SQLITE_OK ||
      (rc = sqlite3_prepare_v2(handle, removeSql, -1, &remove, nullptr)) != SQLITE_OK) {
    return failure(rc, "cannot prepare");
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
  // The values are taken only from a store that opened whole.
  auto db = std::make_unique<Db>();
  MemorySettingsStore loaded;
  OpenResult result = db->open(path_, loaded);
  if (result.outcome == OpenOutcome::Broken) {
    db.reset();
    std::string aside;
    if (!setAside(path_, aside)) {
      Log::error("settings: " + path_ + " is " + result.reason +
                 ", and it cannot be moved aside; the settings last for this run only");
      return;
    }
    Log::warning("settings: " + path_ + " is not a valid store (" + result.reason +
                 "); moved it to " + aside + " and started a fresh one");
    db = std::make_unique<Db>();
    loaded = MemorySettingsStore();
    result = db->open(path_, loaded);
  }
  if (!result.ok()) {
    Log::error("settings: " + path_ + " " + result.reason +
               "; the settings last for this run only");
    return;
  }
  db_ = std::move(db);
  values_ = std::move(loaded);
}

SqliteSettingsStore::~SqliteSettingsStore() = default;

void SqliteSettingsStore::setInt(const std::string& key, int value) {
  values_.setInt(key, value);
  dirty_.insert(key);
}

void SqliteSettingsStore::setString(const std::string& key, const std::string& value) {
  values_.setString(key, value);
  dirty_.insert(key);
}

void SqliteSettingsStore::deleteKey(const std::string& key) {
  if (!values_.hasKey(key)) return;
  values_.deleteKey(key);
  dirty_.insert(key);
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
    const std::string& key = *it;
    const MemorySettingsStore::Setting* value = values_.find(key);
    sqlite3_stmt* stmt = value ? db.upsert : db.remove;
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (value) bindSetting(stmt, *value);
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
