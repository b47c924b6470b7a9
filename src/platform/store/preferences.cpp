#include "platform/store/preferences.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>
#include <utility>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace vantrel {

namespace fs = std::filesystem;

namespace {

constexpr int kBusyTimeoutMs = 2000;
constexpr char kFileName[] = "prefs.sqlite3";

constexpr char kCreateTable[] =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, "
    "type TEXT NOT NULL CHECK (type IN ('int','float','string')), value NOT NULL)";
constexpr char kSelectAll[] = "SELECT key, type, value FROM prefs";
constexpr char kUpsert[] =
    "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr char kDeleteOne[] = "DELETE FROM prefs WHERE key = ?1";
constexpr char kDeleteAll[] = "DELETE FROM prefs";

constexpr char kNotKept[] = "; playing on an in-memory store, progress will not be kept";

// Owns one prepared statement for the length of a scope.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) : rc_(sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr)) {}
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool ok() const { return rc_ == SQLITE_OK && stmt_ != nullptr; }
  int prepareResult() const { return rc_; }
  sqlite3_stmt* get() const { return stmt_; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int rc_;
};

std::string Describe(sqlite3* db, int rc) {
  std::string text = sqlite3_errstr(rc);
  if (db != nullptr) {
    const char* detail = sqlite3_errmsg(db);
    if (detail != nullptr && text != detail) text += std::string(": ") + detail;
  }
  return text;
}

bool IsCorruption(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string ColumnString(sqlite3_stmt* stmt, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  const int size = sqlite3_column_bytes(stmt, column);
  return text == nullptr ? std::string() : std::string(text, static_cast<size_t>(size));
}

// Turns one row into a value, or nullopt when the row cannot be trusted: an
// unknown type name, a value of another storage class than its type says,
// or a number outside the range of the type. Such rows count as absent.
std::optional<PreferenceStore::Value> DecodeValue(sqlite3_stmt* stmt) {
  if (sqlite3_column_type(stmt, 1) != SQLITE_TEXT) return std::nullopt;
  const std::string type = ColumnString(stmt, 1);
  const int storage = sqlite3_column_type(stmt, 2);
  if (type == "int" && storage == SQLITE_INTEGER) {
    const sqlite3_int64 v = sqlite3_column_int64(stmt, 2);
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
      return std::nullopt;
    }
    return PreferenceStore::Value(std::in_place_type<int32_t>, static_cast<int32_t>(v));
  }
  if (type == "float" && storage == SQLITE_FLOAT) {
    const double v = sqlite3_column_double(stmt, 2);
    // Converting a finite double beyond the float range is undefined, and no
    // float this store wrote can be there, so such a value is foreign.
    if (std::isfinite(v) && std::fabs(v) > std::numeric_limits<float>::max()) return std::nullopt;
    return PreferenceStore::Value(std::in_place_type<float>, static_cast<float>(v));
  }
  if (type == "string" && storage == SQLITE_TEXT) {
    return PreferenceStore::Value(std::in_place_type<std::string>, ColumnString(stmt, 2));
  }
  return std::nullopt;
}

enum class OpenOutcome {
  kOpened,        // ready for reads and writes
  kNotADatabase,  // the file is not a preference database we can use
  kReadOnly,      // the rows were read but the file cannot be written
  kUnusable,      // could not be opened or written for another reason
};

struct OpenResult {
  OpenOutcome outcome = OpenOutcome::kUnusable;
  sqlite3* db = nullptr;  // set only for kOpened
  std::map<std::string, PreferenceStore::Value> rows;
  std::string reason;
};

OpenResult Fail(sqlite3* db, int rc, OpenOutcome outcome) {
  OpenResult result;
  result.outcome = IsCorruption(rc) ? OpenOutcome::kNotADatabase : outcome;
  result.reason = Describe(db, rc);
  sqlite3_close_v2(db);
  return result;
}

// Reads every usable row of an open database into `rows`; false with the
// failing result code in `rc`.
bool LoadRows(sqlite3* db, std::map<std::string, PreferenceStore::Value>* rows, int* rc) {
  Statement select(db, kSelectAll);
  if (!select.ok()) {
    *rc = select.prepareResult();
    return false;
  }
  while ((*rc = sqlite3_step(select.get())) == SQLITE_ROW) {
    if (sqlite3_column_type(select.get(), 0) != SQLITE_TEXT) continue;
    std::optional<PreferenceStore::Value> value = DecodeValue(select.get());
    if (value) rows->insert_or_assign(ColumnString(select.get(), 0), std::move(*value));
  }
  return *rc == SQLITE_DONE;
}

// Opens `file`, checks that it is a sound preference database (creating the
// table in a new one) and loads its rows.
OpenResult OpenDatabase(const fs::path& file) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return Fail(db, rc, OpenOutcome::kUnusable);
  sqlite3_busy_timeout(db, kBusyTimeoutMs);

  // quick_check reads every page, so damage anywhere in a file with a valid
  // header shows up now rather than as a failure in the middle of a game.
  // It also reports rows that break a CHECK or NOT NULL constraint; those
  // are single bad rows, which loading skips, not a damaged file.
  {
    Statement check(db, "PRAGMA quick_check");
    if (!check.ok()) return Fail(db, check.prepareResult(), OpenOutcome::kUnusable);
    std::string damage;
    while ((rc = sqlite3_step(check.get())) == SQLITE_ROW) {
      const std::string line = ColumnString(check.get(), 0);
      if (line == "ok" || line.starts_with("CHECK constraint failed") ||
          line.starts_with("NULL value in")) {
        continue;
      }
      if (damage.empty()) damage = line;
    }
    if (rc != SQLITE_DONE) return Fail(db, rc, OpenOutcome::kUnusable);
    if (!damage.empty()) {
      OpenResult result;
      result.outcome = OpenOutcome::kNotADatabase;
      result.reason = "integrity check: " + damage;
      // close_v2 waits for the statement, which is finalised when it leaves scope.
      sqlite3_close_v2(db);
      return result;
    }
  }

  rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return Fail(db, rc, OpenOutcome::kUnusable);

  // A database of some other program may hold a "prefs" table of another
  // shape. Saving into it would fail forever, so it counts as not ours.
  for (const char* sql : {kUpsert, kDeleteOne}) {
    Statement probe(db, sql);
    if (!probe.ok()) {
      const int prc = probe.prepareResult();
      return Fail(
          db, prc,
          (prc & 0xff) == SQLITE_ERROR ? OpenOutcome::kNotADatabase : OpenOutcome::kUnusable);
    }
  }

  OpenResult result;
  if (!LoadRows(db, &result.rows, &rc)) return Fail(db, rc, OpenOutcome::kUnusable);
  if (sqlite3_db_readonly(db, "main") == 1) {
    result.outcome = OpenOutcome::kReadOnly;
    result.reason = "the database is read-only";
    sqlite3_close_v2(db);
    return result;
  }
  result.outcome = OpenOutcome::kOpened;
  result.db = db;
  return result;
}

// Best effort for a folder we cannot write: the saved progress is still
// shown even though changes will not be kept. Nothing here is checked or
// repaired; whatever cannot be read is simply missing.
std::map<std::string, PreferenceStore::Value> ReadWhatWeCan(const fs::path& file) {
  std::map<std::string, PreferenceStore::Value> rows;
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return rows;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    int rc = SQLITE_OK;
    if (!LoadRows(db, &rows, &rc)) rows.clear();
  }
  sqlite3_close_v2(db);
  return rows;
}

// Creates the folder if needed and proves that a file can be made in it
// (SQLite needs that for its journal, even when the database file itself is
// writable). Returns the reason on failure, empty on success.
std::string PrepareFolder(const fs::path& dir) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) return ec.message();
  if (!fs::is_directory(dir, ec)) return "not a folder";
  const fs::path probe = dir / (".prefs-probe-" + std::to_string(getpid()));
  for (int attempt = 0; attempt < 2; ++attempt) {
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
      ::close(fd);
      ::unlink(probe.c_str());
      return {};
    }
    const int error = errno;
    // A probe left behind by a crashed run with the same process id.
    if (error != EEXIST || ::unlink(probe.c_str()) != 0) return std::strerror(error);
  }
  return "cannot create a file there";
}

// The stamp becomes part of a file name, so anything that could leave the
// folder or confuse a shell is replaced.
std::string SafeStamp(const std::string& stamp) {
  std::string safe = stamp;
  for (char& c : safe) {
    const bool ok = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                    c == '-' || c == '_';
    if (!ok) c = '_';
  }
  return safe;
}

// Moves `file` out of the way as <file>.corrupt-<stamp>[-n], together with
// any journal next to it (left in place, a journal could be played back
// into the fresh database). Returns the new name, or empty with `error` set.
fs::path KeepAside(const fs::path& file, const std::string& stamp, std::string* error) {
  const std::string base = file.string() + ".corrupt-" + SafeStamp(stamp);
  fs::path target = base;
  std::error_code ec;
  for (int n = 1; fs::exists(fs::symlink_status(target, ec)); ++n) {
    target = base + "-" + std::to_string(n);
  }
  fs::rename(file, target, ec);
  if (ec) {
    *error = ec.message();
    return {};
  }
  for (const char* suffix : {"-journal", "-wal"}) {
    const fs::path side = file.string() + suffix;
    if (fs::exists(fs::symlink_status(side, ec))) {
      fs::rename(side, target.string() + suffix, ec);
      if (ec) fs::remove(side, ec);
    }
  }
  fs::remove(file.string() + "-shm", ec);
  return target;
}

}  // namespace

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const fs::path& dir,
                                                       const std::string& corruptStamp,
                                                       WarningSink warn) {
  std::unique_ptr<PreferenceStore> store(new PreferenceStore());
  store->warn_ = std::move(warn);
  store->path_ = dir / kFileName;
  const fs::path& file = store->path_;

  const std::string folderProblem = PrepareFolder(dir);
  if (!folderProblem.empty()) {
    store->saved_ = ReadWhatWeCan(file);
    store->Warn("preferences: cannot write to " + dir.string() + " (" + folderProblem + ")" +
                kNotKept);
    return store;
  }

  OpenResult result = OpenDatabase(file);
  if (result.outcome == OpenOutcome::kNotADatabase) {
    std::string error;
    const fs::path kept = KeepAside(file, corruptStamp, &error);
    if (kept.empty()) {
      store->Warn("preferences: " + file.string() + " is not a valid database (" + result.reason +
                  ") and cannot be moved aside (" + error + ")" + kNotKept);
      return store;
    }
    store->Warn("preferences: " + file.string() + " is not a valid database (" + result.reason +
                "); kept it as " + kept.string() + " and started a fresh store");
    result = OpenDatabase(file);
    if (result.outcome != OpenOutcome::kOpened) {
      store->Warn("preferences: cannot create a fresh store at " + file.string() + " (" +
                  result.reason + ")" + kNotKept);
      return store;
    }
  }

  switch (result.outcome) {
    case OpenOutcome::kOpened:
      store->db_ = result.db;
      store->inMemory_ = false;
      store->saved_ = std::move(result.rows);
      break;
    case OpenOutcome::kReadOnly:
      store->saved_ = std::move(result.rows);
      store->Warn("preferences: cannot write to " + file.string() + " (" + result.reason + ")" +
                  kNotKept);
      break;
    case OpenOutcome::kNotADatabase:  // handled above
    case OpenOutcome::kUnusable:
      store->Warn("preferences: cannot write to " + dir.string() + " (" + result.reason + ")" +
                  kNotKept);
      break;
  }
  return store;
}

std::unique_ptr<PreferenceStore> PreferenceStore::OpenInMemory(WarningSink warn) {
  std::unique_ptr<PreferenceStore> store(new PreferenceStore());
  store->warn_ = std::move(warn);
  return store;
}

PreferenceStore::~PreferenceStore() {
  // Staged writes are dropped on purpose: only Save puts them on disk, so
  // losing the store without it behaves exactly like a crash.
  sqlite3_close_v2(db_);
}

const PreferenceStore::Value* PreferenceStore::Find(const std::string& key) const {
  const auto staged = staged_.find(key);
  if (staged != staged_.end()) return staged->second ? &*staged->second : nullptr;
  if (clearAll_) return nullptr;
  const auto saved = saved_.find(key);
  return saved != saved_.end() ? &saved->second : nullptr;
}

int32_t PreferenceStore::GetInt(const std::string& key, int32_t defaultValue) const {
  const Value* v = Find(key);
  const int32_t* i = v != nullptr ? std::get_if<int32_t>(v) : nullptr;
  return i != nullptr ? *i : defaultValue;
}

float PreferenceStore::GetFloat(const std::string& key, float defaultValue) const {
  const Value* v = Find(key);
  const float* f = v != nullptr ? std::get_if<float>(v) : nullptr;
  return f != nullptr ? *f : defaultValue;
}

std::string PreferenceStore::GetString(const std::string& key,
                                       const std::string& defaultValue) const {
  const Value* v = Find(key);
  const std::string* s = v != nullptr ? std::get_if<std::string>(v) : nullptr;
  return s != nullptr ? *s : defaultValue;
}

std::optional<PreferenceStore::Value> PreferenceStore::Get(const std::string& key) const {
  const Value* v = Find(key);
  if (v == nullptr) return std::nullopt;
  return *v;
}

bool PreferenceStore::HasKey(const std::string& key) const { return Find(key) != nullptr; }

void PreferenceStore::SetInt(const std::string& key, int32_t value) {
  staged_.insert_or_assign(key, Value(std::in_place_type<int32_t>, value));
}

void PreferenceStore::SetFloat(const std::string& key, float value) {
  // SQLite stores NaN as NULL, which the NOT NULL column refuses; letting it
  // through would make every later Save fail, so it is turned away here.
  if (std::isnan(value)) {
    Warn("preferences: refused to store NaN for key " + key);
    return;
  }
  staged_.insert_or_assign(key, Value(std::in_place_type<float>, value));
}

void PreferenceStore::SetString(const std::string& key, const std::string& value) {
  staged_.insert_or_assign(key, Value(std::in_place_type<std::string>, value));
}

void PreferenceStore::DeleteKey(const std::string& key) {
  staged_.insert_or_assign(key, std::nullopt);
}

void PreferenceStore::DeleteAll() {
  staged_.clear();
  clearAll_ = true;
}

bool PreferenceStore::WriteStaged(std::string* error) {
  int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK && clearAll_) rc = sqlite3_exec(db_, kDeleteAll, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    *error = Describe(db_, rc);
    return false;
  }

  Statement upsert(db_, kUpsert);
  Statement remove(db_, kDeleteOne);
  if (!upsert.ok() || !remove.ok()) {
    *error = Describe(db_, upsert.ok() ? remove.prepareResult() : upsert.prepareResult());
    return false;
  }
  for (const auto& [key, value] : staged_) {
    sqlite3_stmt* stmt = value ? upsert.get() : remove.get();
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    sqlite3_bind_text64(stmt, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (value) {
      if (const auto* i = std::get_if<int32_t>(&*value)) {
        sqlite3_bind_text(stmt, 2, "int", -1, SQLITE_STATIC);
        sqlite3_bind_int64(stmt, 3, *i);
      } else if (const auto* f = std::get_if<float>(&*value)) {
        sqlite3_bind_text(stmt, 2, "float", -1, SQLITE_STATIC);
        sqlite3_bind_double(stmt, 3, static_cast<double>(*f));
      } else {
        const std::string& s = std::get<std::string>(*value);
        sqlite3_bind_text(stmt, 2, "string", -1, SQLITE_STATIC);
        sqlite3_bind_text64(stmt, 3, s.data(), s.size(), SQLITE_STATIC, SQLITE_UTF8);
      }
    }
    rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE) {
      *error = Describe(db_, rc);
      return false;
    }
  }
  // Release the statements' hold on the database before committing.
  sqlite3_reset(upsert.get());
  sqlite3_reset(remove.get());

  rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    *error = Describe(db_, rc);
    return false;
  }
  return true;
}

void PreferenceStore::MergeStaged() {
  if (clearAll_) saved_.clear();
  for (auto& [key, value] : staged_) {
    if (value) {
      saved_.insert_or_assign(key, std::move(*value));
    } else {
      saved_.erase(key);
    }
  }
  staged_.clear();
  clearAll_ = false;
}

bool PreferenceStore::Save() {
  if (!HasUnsavedChanges()) return true;
  if (db_ != nullptr) {
    std::string error;
    if (!WriteStaged(&error)) {
      // A failed COMMIT may already have ended the transaction itself.
      if (sqlite3_get_autocommit(db_) == 0) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      }
      Warn("preferences: saving to " + path_.string() + " failed (" + error +
           "); the changes stay pending and the next save retries them");
      return false;
    }
  }
  MergeStaged();
  return true;
}

void PreferenceStore::Warn(const std::string& line) const {
  if (warn_) {
    warn_(line);
  } else {
    Debug::LogWarning(line);
  }
}

namespace {
PreferenceStore* g_installedStore = nullptr;

std::unique_ptr<PreferenceStore>& BuiltInStore() {
  static std::unique_ptr<PreferenceStore> store;
  return store;
}

// The frame loop commits unsaved preferences when the application goes to
// the background and at quit; it learns how from here, so that the loop
// itself knows no store.
void RegisterCommitHook() {
  static const bool registered = [] {
    Engine::SetPersistenceHook([] {
      if (PlayerPrefs::Store().HasUnsavedChanges()) PlayerPrefs::Save();
    });
    return true;
  }();
  (void)registered;
}
}  // namespace

PreferenceStore& PlayerPrefs::Store() {
  RegisterCommitHook();
  if (g_installedStore != nullptr) return *g_installedStore;
  std::unique_ptr<PreferenceStore>& builtIn = BuiltInStore();
  if (!builtIn) builtIn = PreferenceStore::OpenInMemory();
  return *builtIn;
}

void PlayerPrefs::Use(PreferenceStore* store) {
  RegisterCommitHook();
  g_installedStore = store;
}

void PlayerPrefs::ResetInMemory() { BuiltInStore() = PreferenceStore::OpenInMemory(); }

}  // namespace vantrel
