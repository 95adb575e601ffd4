/*
 * Keeps one best score per player and leaderboard in a SQLite table and turns it into text lines
 * for the overlay panel. Sign-ins wait in a list until their time has come, and score reports are
 * stored at once while their answers wait; poll() runs both kinds of callback, so none runs inside
 * the call that asked for it. If the database cannot be opened or prepared, its handle is null,
 * statements on it test false, and queries come back empty. The avatar is computed from a hash of
 * the player's name.
 */
#include "app/host/LocalGameServices.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "app/DesktopEffects.h"
#include "engine/base/Log.h"
#include "engine/core/World.h"

namespace gunsim {

namespace {

// One prepared statement, finalized on scope exit.
class Statement {
 public:
  // A null database or SQL that does not compile leaves the statement null. Test it before bind();
  // row() and run() check for themselves, and finalizing null does nothing.
  Statement(sqlite3* db, const char* sql) {
    if (db && sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
      Log::error(std::string("leaderboard: ") + sqlite3_errmsg(db));
      stmt_ = nullptr;
    }
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  explicit operator bool() const { return stmt_ != nullptr; }
  Statement& bind(int i, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the string may go away before the statement
    // runs. Parameters count from 1, while result columns count from 0.
    sqlite3_bind_text(stmt_, i, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Statement& bind(int i, int64_t value) {
    sqlite3_bind_int64(stmt_, i, value);
    return *this;
  }
  // True while there is a row.
  bool row() { return stmt_ && sqlite3_step(stmt_) == SQLITE_ROW; }
  bool run() { return stmt_ && sqlite3_step(stmt_) == SQLITE_DONE; }
  int64_t integer(int col) const { return sqlite3_column_int64(stmt_, col); }
  std::string text(int col) const {
    // The text is fetched before its byte count, because fetching may convert the value and change
    // its length. An SQL NULL becomes an empty string.
    auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
    return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt_, col))) : "";
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

// The 32-bit FNV-1a hash, wrapping on overflow. Bytes are taken as unsigned so that non-ASCII
// names hash alike whether char is signed or not.
uint32_t fnv1a(const std::string& s) {
  uint32_t h = 2166136261u;
  for (unsigned char c : s) h = (h ^ c) * 16777619u;
  return h;
}

// A saturated colour of hue 0..360.
void hueToRgb(float hue, uint8_t rgb[3]) {
  // Each channel is the same curve, shifted along the hue circle, running from 58 to 230. Hue 0
  // gives k = 5, 3 and 1 for red, green and blue, hence 230, 58, 58.
  auto channel = [&](float n) {
    float k = std::fmod(n + hue / 60.0f, 6.0f);
    float v = 1.0f - 0.75f * std::max(0.0f, std::min({k, 4.0f - k, 1.0f}));
    return static_cast<uint8_t>(std::lround(v * 230));
  };
  rgb[0] = channel(5);
  rgb[1] = channel(3);
  rgb[2] = channel(1);
}

}  // namespace

LocalGameServices::LocalGameServices(World& world, DesktopEffects& effects,
                                     const std::filesystem::path& dataFolder, std::string player)
    : world_(world), effects_(effects), player_(std::move(player)) {
  std::error_code ec;
  std::filesystem::create_directories(dataFolder, ec);
  const std::string file = (dataFolder / kFileName).string();
  if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) {
    // A failed open can still leave a handle, which holds the message and has to be closed, so the
    // error is read before closing.
    Log::error("leaderboard: cannot open " + file + ": " + sqlite3_errmsg(db_));
    sqlite3_close(db_);
    db_ = nullptr;
    return;
  }
  // Waits up to a second for another connection's lock before a statement fails as busy.
  sqlite3_busy_timeout(db_, 1000);
  char* error = nullptr;
  if (sqlite3_exec(db_,
                   "CREATE TABLE IF NOT EXISTS scores ("
                   " leaderboard TEXT NOT NULL, player TEXT NOT NULL, score INTEGER NOT NULL,"
                   " PRIMARY KEY (leaderboard, player))",
                   nullptr, nullptr, &error) != SQLITE_OK) {
    Log::error("leaderboard: " + file + ": " + (error ? error : "cannot create the table"));
    sqlite3_free(error);
    sqlite3_close(db_);
    db_ = nullptr;
  }
}

LocalGameServices::~LocalGameServices() {
  sqlite3_close(db_);
}

double LocalGameServices::now() const {
  // Unscaled, so slow motion does not slow the client down.
  return world_.time().unscaledTime;
}

void LocalGameServices::signIn(std::function<void(bool)> done) {
  // Each call gets its own entry and its own answer, even when several are pending.
  signIns_.push_back({now() + kSignInDelay, std::move(done)});
}

std::shared_ptr<Texture> LocalGameServices::avatar() const {
  // Both delays add up: a sign-in asked for at 10.0 completes at the first poll from 10.3 on, and
  // the picture is there about a second after that poll. It is drawn when first asked for, then
  // kept until sign-out.
  if (!signedIn_ || now() < avatarAt_) return nullptr;
  if (!avatar_) avatar_ = drawAvatar(player_);
  return avatar_;
}

void LocalGameServices::signOut() {
  signedIn_ = false;
  avatar_.reset();
}

void LocalGameServices::poll() {
  std::vector<std::function<void(bool)>> completed;
  // Due callbacks are moved out and run later, so one that calls signIn() again cannot change the
  // list while it is being walked.
  std::erase_if(signIns_, [&](PendingSignIn& p) {
    // The small margin lets a frame that lands on the due time count despite floating-point
    // rounding.
    if (p.due > now() + 1e-9) return false;
    completed.push_back(std::move(p.done));
    return true;
  });
  // The state changes before the callbacks run, so they already see signedIn() as true. A repeated
  // sign-in leaves the avatar's time alone.
  if (!completed.empty() && !signedIn_) {
    signedIn_ = true;
    avatarAt_ = now() + kAvatarDelay;
  }
  // Taken before any callback runs, so a report made from one is answered by the next poll.
  auto reports = std::exchange(completions_, {});
  for (auto& done : completed)
    if (done) done(true);
  for (auto& done : reports) done();
}

void LocalGameServices::reportScore(int64_t score, const std::string& leaderboard,
                                    std::function<void(bool)> done) {
  // When signed out, the database is not touched and the answer is false.
  bool ok = signedIn_ && storeBest(leaderboard, score);
  completions_.push_back([done = std::move(done), ok] {
    if (done) done(ok);
  });
}

bool LocalGameServices::storeBest(const std::string& leaderboard, int64_t score) {
  // The primary key on leaderboard and player turns a second insert into an update. There score is
  // the stored value and excluded.score the new one: with 120 stored, 90 leaves 120 and 150
  // replaces it. A lower score still counts as success.
  Statement upsert(db_,
                   "INSERT INTO scores (leaderboard, player, score) VALUES (?1, ?2, ?3)"
                   " ON CONFLICT (leaderboard, player) DO UPDATE"
                   " SET score = max(score, excluded.score)");
  if (!upsert) return false;
  upsert.bind(1, leaderboard).bind(2, player_).bind(3, score);
  if (upsert.run()) return true;
  Log::error(std::string("leaderboard: cannot keep a score: ") + sqlite3_errmsg(db_));
  return false;
}

std::vector<LocalGameServices::Entry> LocalGameServices::top(const std::string& leaderboard,
                                                             int count) const {
  std::vector<Entry> out;
  // Ordering ties by name keeps the list the same from call to call. SQLite takes a negative limit
  // as no limit.
  Statement q(db_,
              "SELECT player, score FROM scores WHERE leaderboard = ?1"
              " ORDER BY score DESC, player ASC LIMIT ?2");
  if (!q) return out;
  q.bind(1, leaderboard).bind(2, static_cast<int64_t>(count));
  while (q.row()) out.push_back({q.text(0), q.integer(1)});
  return out;
}

std::optional<int> LocalGameServices::rank(const std::string& leaderboard,
                                           const std::string& player) const {
  // One plus the number of strictly better scores, so equal scores share a rank: 300, 200, 200,
  // 100 rank 1, 2, 2, 4. A player without a score yields no row, hence no rank.
  Statement q(db_,
              "SELECT 1 + (SELECT count(*) FROM scores o WHERE o.leaderboard = s.leaderboard"
              "  AND o.score > s.score) FROM scores s WHERE s.leaderboard = ?1 AND s.player = ?2");
  if (!q) return std::nullopt;
  q.bind(1, leaderboard).bind(2, player);
  if (!q.row()) return std::nullopt;
  return static_cast<int>(q.integer(0));
}

int LocalGameServices::players(const std::string& leaderboard) const {
  Statement q(db_, "SELECT count(*) FROM scores WHERE leaderboard = ?1");
  if (!q) return 0;
  q.bind(1, leaderboard);
  return q.row() ? static_cast<int>(q.integer(0)) : 0;
}

std::vector<std::string> LocalGameServices::leaderboards() const {
  std::vector<std::string> out;
  Statement q(db_, "SELECT DISTINCT leaderboard FROM scores ORDER BY leaderboard");
  while (q.row()) out.push_back(q.text(0));
  return out;
}

std::vector<std::string> LocalGameServices::boardLines(const std::string& leaderboard) const {
  std::vector<std::string> lines;
  std::vector<Entry> best = top(leaderboard, kShownEntries);
  for (size_t i = 0; i < best.size(); ++i)
    lines.push_back(std::to_string(i + 1) + ". " + best[i].player + "  " +
                    std::to_string(best[i].score));
  if (best.empty()) lines.push_back("No scores yet");
  if (!signedIn_) {
    lines.push_back("Sign in to see your rank");
  } else if (auto r = rank(leaderboard, player_)) {
    lines.push_back("Your rank: " + std::to_string(*r) + " of " +
                    std::to_string(players(leaderboard)));
  } else {
    lines.push_back("No score of yours yet");
  }
  return lines;
}

void LocalGameServices::showLeaderboard(const std::string& leaderboard) {
  effects_.showPanel("Leaderboard", boardLines(leaderboard));
}

void LocalGameServices::showAllLeaderboards() {
  std::vector<std::string> lines;
  for (const std::string& board : leaderboards()) {
    // A blank line separates boards, so none comes before the first.
    if (!lines.empty()) lines.push_back("");
    lines.push_back(board);
    for (std::string& line : boardLines(board)) lines.push_back(std::move(line));
  }
  if (lines.empty()) lines.push_back("No scores yet");
  effects_.showPanel("Leaderboards", lines);
}

std::string LocalGameServices::localUserName() {
#ifdef __EMSCRIPTEN__
  // A page has no login of its own (emscripten calls everyone "web_user").
  return "Player";
#endif
  // The name is copied into the result at once, as getpwuid returns storage that a later call may
  // overwrite. An empty name falls through to the next source.
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_name && *pw->pw_name) return pw->pw_name;
  if (const char* user = std::getenv("USER"); user && *user) return user;
  return "Player";
}

std::shared_ptr<Texture> LocalGameServices::drawAvatar(const std::string& name, int size) {
  auto tex = Texture::make(size, size, "avatar:" + name);
  const uint32_t hash = fnv1a(name);
  uint8_t disc[3];
  hueToRgb(static_cast<float>(hash % 360), disc);

  // A 5 by 5 grid mirrored left to right, so it reads as a face-like mark; 15 bits of the hash.
  const float cell = size / 8.0f;
  // Centres the five cells: at size 64 a cell is 8 pixels and the grid covers pixels 12 to 51 each
  // way.
  const float gridLeft = (size - 5 * cell) / 2;
  const float centre = (size - 1) / 2.0f, radius = size / 2.0f - 0.5f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      uint8_t* px = &tex->rgba[(static_cast<size_t>(y) * size + x) * 4];
      float dx = x - centre, dy = y - centre;
      if (dx * dx + dy * dy > radius * radius) continue;  // transparent outside the disc
      px[0] = disc[0];
      px[1] = disc[1];
      px[2] = disc[2];
      px[3] = 255;
      // Floor, not a plain cast: pixel 11 gives -0.125, which a cast would turn into column 0,
      // widening it beyond the grid.
      int col = static_cast<int>(std::floor((x - gridLeft) / cell));
      int row = static_cast<int>(std::floor((y - gridLeft) / cell));
      if (col < 0 || col > 4 || row < 0 || row > 4) continue;
      // Folds columns 0 to 4 into 0, 1, 2, 1, 0, which makes the mirror image. Row 2, column 4
      // thus reads bit 8 + 6 + 0 = 14, the same as column 0; the bits used run from 8 to 22.
      int half = col < 3 ? col : 4 - col;
      if ((hash >> (8 + row * 3 + half)) & 1u) px[0] = px[1] = px[2] = 255;
    }
  return tex;
}

}  // namespace gunsim
