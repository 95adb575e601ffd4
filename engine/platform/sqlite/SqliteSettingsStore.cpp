#include "engine/platform/sqlite/SqliteSettingsStore.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Threads.h"

namespace gunsim {

namespace {

// Marks the file as ours, so a database of some other program is never mistaken for a store.
constexpr int kApplicationId = 0x67736d73;  // "gsms"
constexpr int kSchemaVersion = 1;
constexpr const char* kCreateTable =
    "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL) STRICT, "
    "WITHOUT ROWID";
// Opening may wait longer than a commit: it happens once, before the first frame.
constexpr int kOpenBusyMs = 200;
// While finishSaving waits, a failed commit is tried again this soon.
constexpr auto kUrgentRetry = std::chrono::milliseconds(20);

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

// A stored value as the store keeps it. Files from other programs may hold reals and blobs: a
// real that is a whole number is that integer; anything else is kept as its text, so that a
// reader that wants a number sees it is none, and the value is never lost.
std::optional<Setting> columnSetting(sqlite3_stmt* stmt, int column) {
  switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
      return std::int64_t{sqlite3_column_int64(stmt, column)};
    case SQLITE_FLOAT: {
      double d = sqlite3_column_double(stmt, column);
      // 2^63 as a double: the first value past the largest integer.
      if (std::isfinite(d) && d == std::floor(d) && d >= -0x1p63 && d < 0x1p63)
        return static_cast<std::int64_t>(d);
      char text[32];
      std::snprintf(text, sizeof text, "%.17g", d);
      return std::string(text);
    }
    case SQLITE_TEXT:
    case SQLITE_BLOB:
      return columnText(stmt, column);
    default:
      return std::nullopt;
  }
}

// Binds a value to the upsert's second parameter, as the integer or the text it is.
void bindSetting(sqlite3_stmt* stmt, const Setting& value) {
  if (const std::int64_t* i = std::get_if<std::int64_t>(&value)) {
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

  OpenResult open(const std::string& path, const Options& options, MemorySettingsStore& values);
  OpenResult checkOurs(bool& fresh);
  OpenResult setUpJournal(const std::string& path);
  OpenResult createTable();
  OpenResult load(MemorySettingsStore& values);
  OpenResult prepareStatements();
  // Writes the changes in one transaction; empty when it committed, else what went wrong.
  std::string commit(const std::map<std::string, std::optional<Setting>>& changes);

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
// A read-only store checks and loads, and writes nothing: no journal switch, no table made.
OpenResult SqliteSettingsStore::Db::open(const std::string& path, const Options& options,
                                         MemorySettingsStore& values) {
  const int flags =
      options.readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  int rc = sqlite3_open_v2(path.c_str(), &handle, flags,
                           options.vfs.empty() ? nullptr : options.vfs.c_str());
  if (rc != SQLITE_OK) return failure(rc, "cannot open");
  sqlite3_extended_result_codes(handle, 1);
  sqlite3_busy_timeout(handle, kOpenBusyMs);

  bool fresh = false;
  OpenResult result = checkOurs(fresh);
  if (options.readOnly) {
    if (result.ok() && !fresh) result = load(values);
    return result;
  }
  if (result.ok()) result = setUpJournal(path);
  if (result.ok() && fresh) result = createTable();
  if (result.ok()) result = load(values);
  if (result.ok()) result = prepareStatements();
  // Commits give up on another connection's lock soon, to try again later.
  if (result.ok()) sqlite3_busy_timeout(handle, options.busyMillis);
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
  // FULL makes each commit reach the disk before the writer counts it done.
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

// Every row whose key is a text.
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
    if (std::optional<Setting> value = columnSetting(stmt, 1))
      values.set(columnText(stmt, 0), std::move(*value));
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

std::string SqliteSettingsStore::Db::commit(
    const std::map<std::string, std::optional<Setting>>& changes) {
  int rc = exec("BEGIN IMMEDIATE");
  for (auto it = changes.begin(); rc == SQLITE_OK && it != changes.end(); ++it) {
    const auto& [key, value] = *it;
    sqlite3_stmt* stmt = value ? upsert : remove;
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (value) bindSetting(stmt, *value);
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
  }
  if (rc == SQLITE_OK) rc = exec("COMMIT");
  if (rc == SQLITE_OK) return {};
  std::string what = message();
  if (!sqlite3_get_autocommit(handle)) exec("ROLLBACK");
  return what;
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

// What commits. save() queues the changes under the lock and returns; a thread takes them all,
// commits them outside the lock and, on a failure, puts back those that no newer save has
// replaced, to try again later. Generations count the saves queued and the ones committed.
// Where there are no threads, the caller of save() and finishSaving() commits instead.
struct SqliteSettingsStore::Writer {
  using Clock = std::chrono::steady_clock;
  using Changes = std::map<std::string, std::optional<Setting>>;

  Writer(Db& db, const Options& options)
      : db(db),
        retry(std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(options.retrySeconds))),
        committedHook(options.committed) {
    if constexpr (kThreads) thread = std::thread([this] { run(); });
  }

  ~Writer() {
    if (!thread.joinable()) return;
    {
      std::lock_guard lock(mutex);
      stopping = true;
    }
    wake.notify_all();
    thread.join();
  }

  void queue(Changes changes) {
    std::unique_lock lock(mutex);
    for (auto& [key, value] : changes) queued[key] = std::move(value);
    ++saved;
    if (!thread.joinable()) return commitQueued(lock);
    lock.unlock();
    wake.notify_all();
  }

  bool waitForCommits(double seconds) {
    std::unique_lock lock(mutex);
    const long target = saved;
    if (!thread.joinable()) {
      if (!queued.empty()) commitQueued(lock);
      return committed >= target;
    }
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(seconds));
    ++waiting;
    wake.notify_all();
    bool done = committedWait.wait_until(lock, deadline, [&] { return committed >= target; });
    --waiting;
    return done;
  }

  std::vector<std::string> takeFailures() {
    std::lock_guard lock(mutex);
    return std::exchange(failures, {});
  }

  void run() {
    std::unique_lock lock(mutex);
    for (;;) {
      // A failed batch waits for its retry; sooner when someone waits for it.
      auto due = [&] { return lastFailure + (waiting > 0 ? kUrgentRetry : retry); };
      while (!stopping && (queued.empty() || Clock::now() < due())) {
        if (queued.empty())
          wake.wait(lock);
        else
          wake.wait_until(lock, due());
      }
      if (stopping) return;
      commitQueued(lock);
    }
  }

  // One try at everything queued, outside the lock.
  void commitQueued(std::unique_lock<std::mutex>& lock) {
    Changes batch = std::exchange(queued, {});
    const long generation = saved;
    lock.unlock();
    std::string error = db.commit(batch);
    if (error.empty() && committedHook) committedHook();
    lock.lock();
    if (error.empty()) {
      committed = generation;
      failing = false;
      committedWait.notify_all();
      return;
    }
    // What a newer save queued meanwhile replaces what failed.
    for (auto& [key, value] : batch) queued.try_emplace(key, std::move(value));
    lastFailure = Clock::now();
    // One line for a run of failures, not one per try.
    if (!failing) failures.push_back(error);
    failing = true;
  }

  Db& db;
  const Clock::duration retry;
  const std::function<void()> committedHook;
  std::mutex mutex;
  std::condition_variable wake, committedWait;
  Changes queued;
  long saved = 0, committed = 0;
  int waiting = 0;
  bool stopping = false;
  bool failing = false;
  Clock::time_point lastFailure{};
  std::vector<std::string> failures;
  std::thread thread;  // started once everything above is made
};

SqliteSettingsStore::SqliteSettingsStore(std::string path, Options options)
    : path_(std::move(path)), options_(std::move(options)) {
  // Nothing saved yet, and nothing to be saved by this program.
  if (options_.readOnly && !fileExists(path_)) return;
  // The values are taken only from a store that opened whole.
  auto db = std::make_unique<Db>();
  MemorySettingsStore loaded;
  OpenResult result = db->open(path_, options_, loaded);
  if (result.outcome == OpenOutcome::Broken && options_.readOnly) {
    Log::warning("settings: " + path_ + " is not a valid store (" + result.reason +
                 "); left it as it is and started with none");
    return;
  }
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
    result = db->open(path_, options_, loaded);
  }
  if (!result.ok()) {
    Log::error("settings: " + path_ + " " + result.reason +
               "; the settings last for this run only");
    return;
  }
  values_ = std::move(loaded);
  db_ = std::move(db);
  if (!options_.readOnly) writer_ = std::make_unique<Writer>(*db_, options_);
}

SqliteSettingsStore::~SqliteSettingsStore() {
  if (!writer_) return;
  if (!finishSaving(options_.endSeconds))
    Log::error("settings: the last save did not reach " + path_ + " in time; it is lost");
  writer_.reset();
}

void SqliteSettingsStore::set(const std::string& key, Setting value) {
  values_.set(key, std::move(value));
  dirty_.insert(key);
}

void SqliteSettingsStore::deleteKey(const std::string& key) {
  if (!values_.hasKey(key)) return;
  values_.deleteKey(key);
  dirty_.insert(key);
}

void SqliteSettingsStore::save() {
  reportFailures();
  if (dirty_.empty() || options_.readOnly) return;
  if (!writer_) {
    Log::error("settings: not saved, " + path_ + " could not be opened");
    return;
  }
  Writer::Changes changes;
  for (const std::string& key : dirty_) changes[key] = values_.get(key);
  writer_->queue(std::move(changes));
  dirty_.clear();
}

bool SqliteSettingsStore::finishSaving(double seconds) {
  if (!writer_) return true;
  bool done = writer_->waitForCommits(seconds);
  reportFailures();
  return done;
}

void SqliteSettingsStore::reportFailures() {
  if (!writer_) return;
  for (const std::string& error : writer_->takeFailures())
    Log::error("settings: saving " + path_ + " failed: " + error + "; trying again");
}

}  // namespace gunsim
