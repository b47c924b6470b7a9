/*
 * Checks a key-value preference store against real SQLite files, with a new temporary folder for
 * each fixture test. Writes are staged in the store and reach the prefs table on Save, so the
 * tests compare what the live store answers, what a reopened store answers, and what a separate
 * raw connection finds in the file. Warning lines are collected by the fixture and counted, which
 * tells a silent outcome from a reported one. The last test needs no folder: it covers the static
 * facade and the switch between its own in-memory store and an installed one.
 */
#include "platform/store/preferences.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;
using namespace std::string_literals;

// Fixed, so that the invalid-file test can build the exact name of a file that was set aside.
constexpr char kStamp[] = "20261223T080000";

// A second, plain SQLite connection to the same file, standing in for any
// outside tool (and, in a few tests, for a rival writer).
class RawDb {
 public:
  // The create flag lets a test lay down a database before any store has opened the folder. A
  // failed open is reported with EXPECT because the ASSERT macros return from the function, which
  // a constructor does not allow.
  explicit RawDb(const fs::path& file) {
    EXPECT_EQ(
        sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
        SQLITE_OK);
  }
  // Temporaries such as RawDb(file_) close here at the end of their statement, so they hold no
  // lock when the store saves next.
  ~RawDb() { sqlite3_close_v2(db_); }

  // Runs semicolon-separated statements in order and stops at the first that fails, returning its
  // code. Freeing the message is harmless on success, when it is still null.
  int Exec(const std::string& sql) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message);
    sqlite3_free(message);
    return rc;
  }

  // key -> {type column, storage class of value}
  std::map<std::string, std::pair<std::string, std::string>> Rows() {
    std::map<std::string, std::pair<std::string, std::string>> rows;
    sqlite3_stmt* stmt = nullptr;
    EXPECT_EQ(
        sqlite3_prepare_v2(db_, "SELECT key, type, typeof(value) FROM prefs", -1, &stmt, nullptr),
        SQLITE_OK);
    while (sqlite3_step(stmt) == SQLITE_ROW) rows[Text(stmt, 0)] = {Text(stmt, 1), Text(stmt, 2)};
    sqlite3_finalize(stmt);
    return rows;
  }

  // Returns -999 when the key has no row, a value no test stores, so a missing row cannot pass for
  // a real one.
  int64_t IntValue(const std::string& key) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db_, "SELECT value FROM prefs WHERE key = ?1", -1, &stmt, nullptr);
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    const int64_t value = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : -999;
    sqlite3_finalize(stmt);
    return value;
  }

 private:
  static std::string Text(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    // The explicit byte count keeps embedded NULs: "a\0b" comes back as 3 bytes, where a plain C
    // string would end after "a". The text is fetched before its size because fetching may convert
    // the value and change the byte count.
    return std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column)));
  }

  sqlite3* db_ = nullptr;
};

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Opening for output truncates, so earlier content is replaced. The temporary stream is flushed
// and closed at the end of the statement, before a store opens the file.
void WriteFile(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

class PreferencesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::path(::testing::TempDir()) / "prefs-test-XXXXXX").string();
    // mkdtemp overwrites the six X characters in place, so it needs the writable buffer, and
    // pattern holds the real folder name afterwards. A failure here keeps the test body from
    // running.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    file_ = dir_ / "prefs.sqlite3";
  }
  void TearDown() override {
    // With an error code remove_all reports trouble without throwing, so a failed cleanup does not
    // fail the test.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // The callback captures the fixture, so the store must not outlive it. Warnings from successive
  // stores pile up in one list until a test clears it.
  std::unique_ptr<PreferenceStore> OpenStore() {
    return PreferenceStore::Open(dir_, kStamp,
                                 [this](const std::string& line) { warnings_.push_back(line); });
  }

  fs::path dir_;
  fs::path file_;
  std::vector<std::string> warnings_;
};

// Spliced into SQL text, this would close the quoted literal and drop the table. It survives as a
// key and as a value only if it is passed as data.
const std::string kHostileKey = "'); DROP TABLE prefs; --";
const std::string kUtf8 = "加载赛车ID:";
// The length is spelled out because the constructor from a bare literal would stop at the NUL.
const std::string kWithNul = std::string("a\0b", 3);

TEST_F(PreferencesTest, TypedValuesRoundTripAcrossReopenWithPlainSqliteTypes) {
  const std::vector<std::pair<std::string, int32_t>> ints = {
      {"min", std::numeric_limits<int32_t>::min()},
      {"max", std::numeric_limits<int32_t>::max()},
      {"zero", 0},
      {"minus one", -1}};
  // Every float, the smallest denormal included, has an exact double counterpart, so widening for
  // storage and narrowing on read must return the same value.
  const std::vector<std::pair<std::string, float>> floats = {
      {"tenth", 0.1f},
      {"lowest", std::numeric_limits<float>::lowest()},
      {"denormal", std::numeric_limits<float>::denorm_min()},
      {"infinity", std::numeric_limits<float>::infinity()},
      {"odd", 123.456f}};
  const std::vector<std::pair<std::string, std::string>> strings = {
      {kUtf8, kUtf8}, {kHostileKey, kHostileKey}, {"empty", ""}, {kWithNul, kWithNul}};

  {
    auto store = OpenStore();
    // An in-memory fallback could also report a successful Save, but would leave nothing for the
    // reopen below.
    ASSERT_FALSE(store->inMemory());
    for (const auto& [k, v] : ints) store->SetInt(k, v);
    for (const auto& [k, v] : floats) store->SetFloat(k, v);
    for (const auto& [k, v] : strings) store->SetString(k, v);
    ASSERT_TRUE(store->Save());
  }
  auto store = OpenStore();
  EXPECT_THAT(warnings_, IsEmpty());
  // The default 7 is none of the stored values, so a lookup that falls back to it shows up as a
  // mismatch.
  for (const auto& [k, v] : ints) EXPECT_EQ(store->GetInt(k, 7), v) << k;
  for (const auto& [k, v] : floats) {
    // Bit-exact: the float went through a double REAL and back.
    EXPECT_EQ(store->GetFloat(k, 7.0f), v) << k;
  }
  for (const auto& [k, v] : strings) EXPECT_EQ(store->GetString(k, "default"), v) << k;

  RawDb raw(file_);
  const auto rows = raw.Rows();
  // 4 ints, 5 floats and 4 strings make 13 rows. The exact count shows that no two keys were
  // merged, for instance by cutting one at its NUL, and that the store adds no rows of its own.
  EXPECT_THAT(rows, SizeIs(ints.size() + floats.size() + strings.size()));
  for (const auto& [k, v] : ints) EXPECT_EQ(rows.at(k), std::make_pair("int"s, "integer"s)) << k;
  for (const auto& [k, v] : floats) EXPECT_EQ(rows.at(k), std::make_pair("float"s, "real"s)) << k;
  for (const auto& [k, v] : strings) {
    EXPECT_EQ(rows.at(k), std::make_pair("string"s, "text"s)) << k;
  }
  EXPECT_EQ(raw.IntValue("min"), std::numeric_limits<int32_t>::min());
}

TEST_F(PreferencesTest, AbsentKeysAndOtherTypesGiveTheDefault) {
  auto store = OpenStore();
  store->SetInt("i", 5);
  store->SetFloat("f", 2.5f);
  store->SetString("s", "text");
  // Both before and after saving: staged and saved values answer alike.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "staged" : "saved");
    EXPECT_EQ(store->GetInt("absent", 11), 11);
    EXPECT_EQ(store->GetFloat("absent", 1.5f), 1.5f);
    EXPECT_EQ(store->GetString("absent", "dflt"), "dflt");
    EXPECT_FALSE(store->HasKey("absent"));
    EXPECT_FALSE(store->Get("absent").has_value());

    // Types are not converted: the float 2.5 is not truncated to 2, nor the int 5 widened to 5.0.
    // A mismatch answers as an absent key does.
    EXPECT_EQ(store->GetInt("f", -1), -1);
    EXPECT_EQ(store->GetInt("s", -1), -1);
    EXPECT_EQ(store->GetFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(store->GetFloat("s", -1.0f), -1.0f);
    EXPECT_EQ(store->GetString("i", "x"), "x");
    EXPECT_EQ(store->GetString("f", "x"), "x");
    EXPECT_TRUE(store->HasKey("i"));
    EXPECT_TRUE(std::holds_alternative<float>(*store->Get("f")));

    // A later write of another type replaces the key's type.
    store->SetString("i", "now text");
    EXPECT_EQ(store->GetInt("i", -1), -1);
    EXPECT_EQ(store->GetString("i"), "now text");
    // Puts the int back before saving, so the second pass starts with the same three values, now
    // read from saved state.
    store->SetInt("i", 5);
    ASSERT_TRUE(store->Save());
  }
}

TEST_F(PreferencesTest, StagedWritesReachTheDiskOnlyOnSave) {
  auto store = OpenStore();
  store->SetInt("coins", 100);
  EXPECT_EQ(store->GetInt("coins"), 100);
  EXPECT_TRUE(store->HasUnsavedChanges());
  {
    RawDb raw(file_);
    // Rows also expects its query to succeed, so the table must exist once the store is open, even
    // though no row has been written.
    EXPECT_THAT(raw.Rows(), IsEmpty());
  }
  ASSERT_TRUE(store->Save());
  EXPECT_FALSE(store->HasUnsavedChanges());
  {
    RawDb raw(file_);
    EXPECT_EQ(raw.IntValue("coins"), 100);
  }

  // Dropping the store without Save keeps only what was saved.
  store->SetInt("coins", 200);
  store->SetInt("gems", 5);
  // Closes the old store first. Assigning directly would open the new one while the old was still
  // alive.
  store.reset();
  store = OpenStore();
  EXPECT_EQ(store->GetInt("coins"), 100);
  EXPECT_FALSE(store->HasKey("gems"));
}

TEST_F(PreferencesTest, CrashBetweenWritesAndSaveLosesOnlyTheUnsavedWrites) {
  // The fork happens while no store is open, because an SQLite connection must not be carried into
  // a child process.
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    // No test macros here: the child reports through its exit status only.
    auto store = PreferenceStore::Open(dir_, kStamp, [](const std::string&) {});
    store->SetInt("A", 1);
    // A distinct exit status separates a failed first Save from the intended abrupt end, which
    // exits with 0.
    if (!store->Save()) _exit(2);
    store->SetInt("B", 2);
    _exit(0);  // no destructors, no flush: as abrupt as a crash
  }
  int status = 0;
  // Waiting makes sure the child and its file locks are gone before the parent opens the same
  // database.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);

  auto store = OpenStore();
  EXPECT_THAT(warnings_, IsEmpty());
  EXPECT_EQ(store->GetInt("A"), 1);
  EXPECT_FALSE(store->HasKey("B"));
}

TEST_F(PreferencesTest, DeleteKeyAndDeleteAllAreStagedThenSaved) {
  auto store = OpenStore();
  for (const char* key : {"a", "b", "c"}) store->SetInt(key, 1);
  ASSERT_TRUE(store->Save());

  store->DeleteKey("a");
  store->SetInt("b", 2);
  store->DeleteKey("b");  // the last staged write wins
  EXPECT_FALSE(store->HasKey("a"));
  EXPECT_FALSE(store->HasKey("b"));
  // The deletions are still staged, so the file keeps its three rows although the store already
  // answers that "a" and "b" are gone.
  EXPECT_EQ(RawDb(file_).Rows().size(), 3u);
  ASSERT_TRUE(store->Save());
  EXPECT_EQ(RawDb(file_).Rows().count("a"), 0u);
  EXPECT_EQ(RawDb(file_).Rows().count("b"), 0u);

  store->DeleteAll();
  // Order matters: DeleteAll covers what came before it, so this later write survives the same
  // Save.
  store->SetString("d", "after");
  EXPECT_FALSE(store->HasKey("c"));  // saved before DeleteAll: gone
  EXPECT_EQ(store->GetString("d"), "after");
  EXPECT_EQ(RawDb(file_).Rows().count("c"), 1u);
  ASSERT_TRUE(store->Save());
  EXPECT_FALSE(store->HasKey("c"));

  store.reset();
  store = OpenStore();
  EXPECT_FALSE(store->HasKey("c"));
  EXPECT_EQ(store->GetString("d"), "after");
  EXPECT_EQ(RawDb(file_).Rows().size(), 1u);
}

TEST_F(PreferencesTest, RowsThatDoNotFitTheirTypeAreTreatedAsAbsent) {
  {
    RawDb raw(file_);
    // The value column has no declared type, so SQLite keeps each value's storage class and '12'
    // stays text. 1099511627776 is 2^40, above the int32 maximum of 2147483647, and 1e300 is
    // beyond the float range. A NULL key is possible because SQLite permits NULL in a primary key
    // that is not an INTEGER one. The CHECK has to be switched off before the 'bool' row can go
    // in.
    ASSERT_EQ(raw.Exec("CREATE TABLE prefs (key TEXT PRIMARY KEY, type TEXT NOT NULL CHECK "
                       "(type IN ('int','float','string')), value NOT NULL);"
                       "INSERT INTO prefs VALUES ('good', 'int', 4),"
                       " ('int as text', 'int', '12'), ('float as int', 'float', 3),"
                       " ('string as real', 'string', 1.5), ('too big', 'int', 1099511627776),"
                       " ('huge float', 'float', 1e300), (NULL, 'int', 1);"
                       "PRAGMA ignore_check_constraints = ON;"
                       "INSERT INTO prefs VALUES ('unknown type', 'bool', 1);"),
              SQLITE_OK);
  }
  auto store = OpenStore();
  // Unusable rows are passed over silently, and they do not cause the file to be set aside as
  // invalid.
  EXPECT_THAT(warnings_, IsEmpty());
  EXPECT_EQ(store->GetInt("good"), 4);
  for (const char* key :
       {"int as text", "float as int", "string as real", "too big", "huge float", "unknown type"}) {
    EXPECT_FALSE(store->HasKey(key)) << key;
  }
  EXPECT_EQ(store->GetInt("int as text", -1), -1);

  // Writing such a key replaces the bad row.
  store->SetInt("int as text", 12);
  ASSERT_TRUE(store->Save());
  EXPECT_EQ(RawDb(file_).Rows().at("int as text"), std::make_pair("int"s, "integer"s));
}

TEST_F(PreferencesTest, NotANumberIsRefusedSoItCannotBlockEverySave) {
  auto store = OpenStore();
  store->SetFloat("speed", 3.0f);
  // SQLite stores NaN as NULL, which a NOT NULL value column rejects. Staged, it would make the
  // whole save fail again at each retry, so it is refused at the call with one warning and the
  // earlier 3.0 stays.
  store->SetFloat("speed", std::numeric_limits<float>::quiet_NaN());
  EXPECT_THAT(warnings_, SizeIs(1));
  EXPECT_EQ(store->GetFloat("speed"), 3.0f);
  EXPECT_TRUE(store->Save());
}

struct BadFile {
  const char* name;
  std::string bytes;
};

TEST_F(PreferencesTest, AnInvalidFileIsKeptAsideAndAFreshStoreStarts) {
  std::string foreignDb;
  {
    // A real SQLite database whose "prefs" table has another shape.
    const fs::path foreign = dir_ / "foreign.db";
    RawDb raw(foreign);
    ASSERT_EQ(raw.Exec("CREATE TABLE prefs (name, data); INSERT INTO prefs VALUES (1, 2);"),
              SQLITE_OK);
    // The statements above committed on their own, so the file is complete even though the
    // connection is still open.
    foreignDb = ReadFile(foreign);
  }
  std::string damagedHeader = "SQLite format 3";
  // The SQLite header string is 16 bytes, 15 characters and a closing NUL, which the assignment
  // from a literal leaves out. With it the file passes for a database until the fields behind it
  // are read.
  damagedHeader.push_back('\0');
  damagedHeader += std::string(4096, '\x5a');
  const BadFile cases[] = {
      {"garbage", "this is not a database at all\x01\x02\x03\xff"},
      {"valid magic, garbage body", damagedHeader},
      {"foreign table", foreignDb},
  };

  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    warnings_.clear();
    // Replaces the healthy database left by the previous round, whose store has already gone out
    // of scope.
    WriteFile(file_, cases[i].bytes);
    // Same stamp every time: later copies get -1, -2 so none is overwritten.
    const fs::path kept =
        dir_ / ("prefs.sqlite3.corrupt-"s + kStamp + (i == 0 ? "" : "-" + std::to_string(i)));

    {
      auto store = OpenStore();
      ASSERT_THAT(warnings_, SizeIs(1));
      EXPECT_THAT(warnings_[0], HasSubstr(kept.string()));
      EXPECT_FALSE(store->inMemory());
      EXPECT_FALSE(store->HasKey("name"));
      // Storing the round number lets the reopen below tell this round's fresh file from an
      // earlier one.
      store->SetInt("fresh", static_cast<int32_t>(i));
      ASSERT_TRUE(store->Save());
    }
    // The copy must match byte for byte, so the bad file is preserved as it was and not repaired
    // or rewritten.
    EXPECT_EQ(ReadFile(kept), cases[i].bytes);

    warnings_.clear();
    auto store = OpenStore();
    EXPECT_THAT(warnings_, IsEmpty());
    EXPECT_EQ(store->GetInt("fresh", -1), static_cast<int32_t>(i));
  }
}

TEST_F(PreferencesTest, AFolderThatCannotBeCreatedRunsInMemory) {
  WriteFile(dir_ / "file", "a regular file");
  // Nobody, root included, can create a folder below a regular file.
  auto store =
      PreferenceStore::Open(dir_ / "file" / "sub", kStamp,
                            [this](const std::string& line) { warnings_.push_back(line); });
  ASSERT_THAT(warnings_, SizeIs(1));
  EXPECT_THAT(warnings_[0], HasSubstr("in-memory"));
  EXPECT_TRUE(store->inMemory());

  store->SetString("name", "driver");
  store->SetInt("coins", 3);
  // Without a file, Save still succeeds and clears the unsaved state, so callers need no special
  // case.
  EXPECT_TRUE(store->Save());
  EXPECT_FALSE(store->HasUnsavedChanges());
  store->DeleteKey("coins");
  EXPECT_TRUE(store->Save());
  EXPECT_EQ(store->GetString("name"), "driver");
  EXPECT_FALSE(store->HasKey("coins"));
  // The fallback is reported once, at opening; the later writes and saves add no warning.
  EXPECT_THAT(warnings_, SizeIs(1));
}

TEST_F(PreferencesTest, AFailedSaveRollsBackAndKeepsTheStagedWrites) {
  auto store = OpenStore();
  store->SetInt("a", 1);
  store->SetInt("b", 2);
  ASSERT_TRUE(store->Save());

  RawDb raw(file_);
  // Refuses one insert, after DeleteAll and the write of "a" already ran.
  ASSERT_EQ(raw.Exec("CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'z' "
                     "BEGIN SELECT RAISE(ABORT, 'refused'); END"),
            SQLITE_OK);
  // Replayed in this order, the save empties the table and writes "a" before the trigger aborts on
  // "z". Without a rollback the file would have lost "b" and the old value of "a".
  store->DeleteAll();
  store->SetInt("a", 10);
  store->SetInt("z", 26);
  EXPECT_FALSE(store->Save());
  ASSERT_THAT(warnings_, SizeIs(1));
  EXPECT_THAT(warnings_[0], HasSubstr("refused"));
  EXPECT_EQ(raw.IntValue("a"), 1);
  EXPECT_EQ(raw.IntValue("b"), 2);
  EXPECT_EQ(raw.Rows().size(), 2u);
  EXPECT_TRUE(store->HasUnsavedChanges());
  EXPECT_EQ(store->GetInt("a"), 10);
  // The staged DeleteAll is still pending after the failure, so it goes on hiding "b", which the
  // file still contains.
  EXPECT_FALSE(store->HasKey("b"));

  ASSERT_EQ(raw.Exec("DROP TRIGGER refuse"), SQLITE_OK);
  // Nothing is staged again here: the writes kept from the failed attempt go through once the
  // trigger is gone.
  EXPECT_TRUE(store->Save());
  EXPECT_FALSE(store->HasUnsavedChanges());
  EXPECT_EQ(raw.IntValue("a"), 10);
  EXPECT_EQ(raw.IntValue("z"), 26);
  EXPECT_EQ(raw.Rows().count("b"), 0u);
}

TEST_F(PreferencesTest, ASaveBlockedByAnotherWriterRetriesLater) {
  auto store = OpenStore();
  store->SetInt("a", 1);
  ASSERT_TRUE(store->Save());

  RawDb rival(file_);
  // An exclusive transaction keeps other connections from writing until it ends, which the
  // ROLLBACK below does.
  ASSERT_EQ(rival.Exec("BEGIN EXCLUSIVE"), SQLITE_OK);
  store->SetInt("a", 2);
  EXPECT_FALSE(store->Save());  // gives up after the busy timeout
  ASSERT_THAT(warnings_, SizeIs(1));
  EXPECT_EQ(store->GetInt("a"), 2);
  ASSERT_EQ(rival.Exec("ROLLBACK"), SQLITE_OK);
  EXPECT_EQ(rival.IntValue("a"), 1);

  EXPECT_TRUE(store->Save());
  EXPECT_EQ(rival.IntValue("a"), 2);
}

TEST(PlayerPrefsTest, FacadeFollowsTheInstalledStore) {
  // With no store installed, the facade works on an in-memory store of its own.
  PlayerPrefs::SetInt("where", 1);
  EXPECT_TRUE(PlayerPrefs::Store().inMemory());

  auto installed = PreferenceStore::OpenInMemory();
  // Use receives a plain pointer and the test keeps ownership, so the store has to be uninstalled
  // before it is destroyed.
  PlayerPrefs::Use(installed.get());
  EXPECT_FALSE(PlayerPrefs::HasKey("where"));
  PlayerPrefs::SetString("where", "installed");
  EXPECT_EQ(installed->GetString("where"), "installed");

  PlayerPrefs::Use(nullptr);
  // The facade's own store kept its value of 1 while the other was installed; switching neither
  // copies nor clears data.
  EXPECT_EQ(PlayerPrefs::GetInt("where"), 1);
  // The facade's state is static and outlives the test, so it is emptied here to keep the key from
  // leaking into later tests.
  PlayerPrefs::ResetInMemory();
  EXPECT_FALSE(PlayerPrefs::HasKey("where"));
}

}  // namespace
}  // namespace vantrel
