// The typed key-value preference store (int, float, string) on SQLite.
//
// Writes are staged in memory and Save() commits all of them in one
// transaction, so a crash leaves either the old or the new state on disk,
// never a torn one. A failed Save keeps the staged writes (a later Save
// retries them) and never touches what was saved before.
//
// The file is an ordinary SQLite database with one table:
//   CREATE TABLE prefs (key TEXT PRIMARY KEY,
//                       type TEXT NOT NULL CHECK (type IN ('int','float','string')),
//                       value NOT NULL)
// Keys and values reach SQLite only as bound parameters.
//
// Threading: main thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

struct sqlite3;

namespace vantrel {

class PreferenceStore {
 public:
  using Value = std::variant<int32_t, float, std::string>;
  // Receives one line for each problem the store works around (a corrupt
  // file kept aside, an unwritable folder, a failed save).
  using WarningSink = std::function<void(const std::string&)>;

  // Opens (or creates) `dir`/prefs.sqlite3. Never fails: a file that is not a
  // valid database is renamed prefs.sqlite3.corrupt-<stamp> (stamp as
  // YYYYMMDDTHHMMSS, given by the caller) and a fresh store starts; a folder
  // that cannot be created or written gives an in-memory store. Both cases
  // are reported to `warn`.
  static std::unique_ptr<PreferenceStore> Open(const std::filesystem::path& dir,
                                               const std::string& corruptStamp,
                                               WarningSink warn = {});
  // A store that lives only in memory (tests, fallback).
  static std::unique_ptr<PreferenceStore> OpenInMemory(WarningSink warn = {});

  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  // Reads see staged writes. A key stored with another type than the one
  // asked for gives the caller's default.
  int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const;
  float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
  std::optional<Value> Get(const std::string& key) const;
  bool HasKey(const std::string& key) const;

  void SetInt(const std::string& key, int32_t value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);
  void DeleteKey(const std::string& key);
  void DeleteAll();

  // Commits every staged write in one transaction. Returns false (and warns)
  // when the commit failed; the staged writes are then kept.
  [[nodiscard]] bool Save();
  bool HasUnsavedChanges() const { return !staged_.empty() || clearAll_; }

  bool inMemory() const { return inMemory_; }
  const std::filesystem::path& path() const { return path_; }

 private:
  PreferenceStore() = default;
  // The value a read sees: the staged write if there is one, else the saved
  // value unless DeleteAll is pending. nullptr when the key is absent.
  const Value* Find(const std::string& key) const;
  // Runs the staged writes as one transaction; false (with the reason) when
  // any step failed, leaving the transaction for the caller to roll back.
  [[nodiscard]] bool WriteStaged(std::string* error);
  // Folds the staged writes into saved_ once they are on disk.
  void MergeStaged();
  void Warn(const std::string& line) const;

  sqlite3* db_ = nullptr;
  bool inMemory_ = true;
  std::filesystem::path path_;
  WarningSink warn_;
  std::map<std::string, Value> saved_;                  // what the database holds
  std::map<std::string, std::optional<Value>> staged_;  // nullopt = delete
  bool clearAll_ = false;
};

// The game's store, reached from anywhere as the engine the game logic was
// written for offers it. The engine installs the store it opened; without
// one, a fresh in-memory store is used.
class PlayerPrefs {
 public:
  static PreferenceStore& Store();
  // Installs `store` (not owned) as the current one; nullptr returns to the
  // built-in in-memory store.
  static void Use(PreferenceStore* store);
  // Replaces the built-in in-memory store with an empty one (tests).
  static void ResetInMemory();

  static int32_t GetInt(const std::string& key, int32_t defaultValue = 0) {
    return Store().GetInt(key, defaultValue);
  }
  static float GetFloat(const std::string& key, float defaultValue = 0.0f) {
    return Store().GetFloat(key, defaultValue);
  }
  static std::string GetString(const std::string& key, const std::string& defaultValue = "") {
    return Store().GetString(key, defaultValue);
  }
  static bool HasKey(const std::string& key) { return Store().HasKey(key); }
  static void SetInt(const std::string& key, int32_t v) { Store().SetInt(key, v); }
  static void SetFloat(const std::string& key, float v) { Store().SetFloat(key, v); }
  static void SetString(const std::string& key, const std::string& v) { Store().SetString(key, v); }
  static void DeleteKey(const std::string& key) { Store().DeleteKey(key); }
  static void DeleteAll() { Store().DeleteAll(); }
  // The game's commit, as its rules call it after a change. A failure is
  // logged by the store and the changes stay pending, so the next save
  // retries them; code that acts on the outcome uses TrySave.
  static void Save() { (void)Store().Save(); }
  [[nodiscard]] static bool TrySave() { return Store().Save(); }
};

}  // namespace vantrel
