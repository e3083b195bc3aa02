// Saved progress that can still be read is never set aside: a file the game may not read or
// write, a table made by another hand, a newer schema. Each gives one line and loses nothing.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "platform/settings/settings_store.h"
#include "temp_dir.h"

namespace kb {
namespace {

using test::readFile;
using test::TempDir;

// Runs one or more statements separated by semicolons and closes the connection, so a byte
// snapshot taken afterwards is of a file nobody holds open. A failed ASSERT returns from this
// helper only; the calling test carries on.
void runSql(const std::filesystem::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
      << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// Looks for the word anywhere in the name, so a set-aside copy's -wal or -shm companion counts as
// well as the copy itself.
bool nothingSetAside(const std::filesystem::path& dir) {
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.path().filename().string().find("corrupt") != std::string::npos) return false;
  return true;
}

// Files another hand (or a later version of the game) made, that the store must still read.
struct KeptCase {
  const char* name;
  // Must leave Cash at 750 and G_Sound at 0.5, because the test reads those two values in each
  // case.
  const char* sql;
  bool writable;  // whether the store may write to the file afterwards
};

// GoogleTest finds this overload by argument type and prints the case's name in a failure message
// instead of its raw bytes.
void PrintTo(const KeptCase& c, std::ostream* out) {
  *out << c.name;
}

class KeptFile : public ::testing::TestWithParam<KeptCase> {};

TEST_P(KeptFile, IsReadAndNeverSetAside) {
  TempDir dir;
  const auto file = dir.path() / SettingsStore::kFileName;
  runSql(file, GetParam().sql);
  // Taken before the store opens the file, so the comparison at the end covers opening, reading,
  // the attempted write and closing.
  const std::string before = readFile(file);
  std::vector<std::string> errors;
  auto store =
      SettingsStore::open(dir.path(), [&](const std::string& line) { errors.push_back(line); });

  EXPECT_EQ(store->getInt("Cash"), 750);
  EXPECT_FLOAT_EQ(store->getFloat("G_Sound"), 0.5f);
  EXPECT_TRUE(nothingSetAside(dir.path()));
  // The new value must read back from this store in both kinds of case. Whether it also reaches
  // the file is what the two branches below check.
  store->setInt("Cash", 10);
  EXPECT_EQ(store->getInt("Cash"), 10);
  if (GetParam().writable) {
    // The streamed message is evaluated only when the check fails, which is when errors has a
    // first element.
    EXPECT_TRUE(errors.empty()) << errors.front();
    // Closing first means the 10 read by the next store can come only from the file, not from this
    // store's memory.
    store.reset();
    EXPECT_EQ(SettingsStore::open(dir.path(), nullptr)->getInt("Cash"), 10);
  } else {
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors.front().find('\n'), std::string::npos);
    EXPECT_NE(errors.front().find("memory"), std::string::npos) << errors.front();
    // Closed before comparing, so a write made while closing would show up as a difference too.
    store.reset();
    EXPECT_TRUE(readFile(file) == before) << "a file that may not be written was changed";
  }
}

constexpr const char* kRows =
    "INSERT INTO settings VALUES ('Cash', 'int', 750), ('G_Sound', 'float', 0.5);";

// The two writable cases carry user_version 1, the last one 7. That last table has a fourth
// column, so its INSERT must name the three it fills: three bare values for four columns would be
// an SQL error. The closing lambda turns each name into part of the test's name, so names must be
// unique and without spaces.
INSTANTIATE_TEST_SUITE_P(
    Kept, KeptFile,
    ::testing::Values(
        KeptCase{"CreateTextInOtherWhitespace",
                 "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL,type TEXT NOT NULL,value "
                 "ANY) STRICT, "
                 "WITHOUT ROWID; PRAGMA user_version = 1;"
                 "INSERT INTO settings VALUES ('Cash', 'int', 750), ('G_Sound', 'float', 0.5);",
                 true},
        KeptCase{
            "ExtraIndexAndTable",
            "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value ANY);"
            "CREATE INDEX by_type ON settings (type); CREATE TABLE notes (text TEXT);"
            "PRAGMA user_version = 1;"
            "INSERT INTO settings VALUES ('Cash', 'int', 750), ('G_Sound', 'float', 0.5);",
            true},
        KeptCase{
            "NewerSchemaVersion",
            "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value ANY,"
            " extra TEXT); PRAGMA user_version = 7;"
            "INSERT INTO settings (key, type, value) VALUES ('Cash', 'int', 750), ('G_Sound', "
            "'float', 0.5);",
            false}),
    [](const auto& info) { return std::string(info.param.name); });

// An integer setting another program wrote beyond 32 bits, as a real or as text reads as the
// nearest value the game can hold, with one line per key however often it is read; a real
// setting beyond a float's range reads as 0, with its line.
TEST(KeptFileOddValues, IntegersTheGameCannotHoldReadAsTheNearestWithOneLineEach) {
  struct Case {
    const char* key;
    // Pasted unquoted into the INSERT, so it is an SQL literal and a text value brings its own
    // quotes.
    const char* stored;
    std::int32_t reads;
    const char* says;  // nullptr: read silently
  };
  // The lowest 32-bit value is written as a subtraction because 2147483648 alone does not fit a
  // 32-bit int. Out-of-range values stop at the nearer limit, the two exact limits are read
  // silently, and 12.75 loses its fraction to give 12 rather than rounding to 13.
  const Case cases[] = {
      {"Cash", "99999999999", 2147483647,
       "settings: \"Cash\" holds 99999999999, beyond what an integer setting can hold (32 bits); "
       "it reads as 2147483647"},
      {"Debt", "-99999999999", -2147483647 - 1, "\"Debt\" holds -99999999999, beyond"},
      {"AtMax", "2147483647", 2147483647, nullptr},
      {"AtMin", "-2147483648", -2147483647 - 1, nullptr},
      {"Half", "12.75", 12, "\"Half\" holds the real 12.750000, not an integer; it reads as 12"},
      {"HugeReal", "1e300", 2147483647, "\"HugeReal\" holds "},
      {"Text", "'seven'", 0, "\"Text\" holds text or nothing, not an integer; it reads as 0"},
      {"Nothing", "NULL", 0, "\"Nothing\" holds text or nothing"},
  };
  TempDir dir;
  std::string sql =
      "CREATE TABLE settings (key TEXT PRIMARY KEY, type TEXT, value ANY); PRAGMA user_version = 1;"
      "INSERT INTO settings VALUES ('Huge', 'float', 1e300)";
  // Extends a single INSERT row by row: the Half case adds ", ('Half', 'int', 12.75)". The final
  // semicolon is added when the text is run.
  for (const Case& c : cases) sql += std::string(", ('") + c.key + "', 'int', " + c.stored + ")";
  runSql(dir.path() / SettingsStore::kFileName, sql + ";");
  std::vector<std::string> errors;
  auto store =
      SettingsStore::open(dir.path(), [&](const std::string& line) { errors.push_back(line); });
  // Opening alone reports nothing; the line about an odd value comes when its key is read.
  ASSERT_TRUE(errors.empty()) << errors.front();
  // Three reads here and a find() below must still add up to one line.
  for (int read = 0; read < 3; ++read) EXPECT_EQ(store->getFloat("Huge"), 0.0f);
  EXPECT_EQ(store->find("Huge")->floatValue, 0.0f);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("\"Huge\" holds 1000000"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("beyond what a real setting can hold; it reads as 0"),
            std::string::npos)
      << errors[0];
  for (const Case& c : cases) {
    // Emptied for each key, so the count below belongs to this key alone. The store stays the same
    // throughout.
    errors.clear();
    for (int read = 0; read < 3; ++read) EXPECT_EQ(store->getInt(c.key), c.reads) << c.key;
    EXPECT_EQ(store->find(c.key)->intValue, c.reads) << c.key;
    if (!c.says) {
      EXPECT_TRUE(errors.empty()) << c.key << ": " << errors.front();
      continue;
    }
    ASSERT_EQ(errors.size(), 1u) << c.key;
    EXPECT_NE(errors[0].find(c.says), std::string::npos) << errors[0];
  }
}

// The table has no type column. The store must run in memory, say so in one line, and leave the
// file's bytes alone even after a setInt and a close.
TEST(KeptFileShape, ATableWithoutTheNeededColumnsIsLeftInPlace) {
  TempDir dir;
  const auto file = dir.path() / SettingsStore::kFileName;
  runSql(file,
         "CREATE TABLE settings (key TEXT PRIMARY KEY, value INT); INSERT INTO settings VALUES "
         "('Cash', 5);");
  const std::string before = readFile(file);
  std::vector<std::string> errors;
  auto store =
      SettingsStore::open(dir.path(), [&](const std::string& line) { errors.push_back(line); });
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors.front().find("left as it is"), std::string::npos) << errors.front();
  EXPECT_FALSE(store->isPersistent());
  store->setInt("Cash", 9);
  store.reset();
  EXPECT_TRUE(readFile(file) == before);
  EXPECT_TRUE(nothingSetAside(dir.path()));
}

// Runs `body` as an ordinary user (the root user reads every file whatever its mode) in a
// child process; returns its exit code. The body's directory is made and owned by that user.
int asOrdinaryUser(const std::filesystem::path& parent,
                   const std::function<int(const std::filesystem::path&)>& body) {
  // Lets the child create its directory here after it has given up root.
  chmod(parent.c_str(), 0777);
  // A failed EXPECT in the child would be recorded only in the child's copy of the test state, so
  // the body returns a number and the parent checks it.
  const pid_t child = fork();
  if (child == 0) {
    // The group is changed first: once the user id is no longer root, the process may not change
    // its group.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(90);
    const auto dir = parent / "data";
    std::filesystem::create_directory(dir);
    // Ends the child at once, without unwinding, so the parent's objects it copied are not
    // destroyed and the rest of the tests do not run a second time.
    _exit(body(dir));
  }
  int status = 0;
  waitpid(child, &status, 0);
  // 99 stands for a child that did not exit normally, such as one killed by a signal.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
}

// Gives 0 for exactly one line containing the text, 20 for one line with other wording, and
// otherwise 10 plus the count: no line gives 10, two give 12.
int countLines(const std::vector<std::string>& errors, const char* says) {
  if (errors.size() != 1) return 10 + static_cast<int>(errors.size());
  return errors.front().find(says) == std::string::npos ? 20 : 0;
}

TEST(KeptFilePermissions, AFileThatMayNotBeReadIsLeftAndTheGameRunsInMemory) {
  TempDir parent;
  const int code = asOrdinaryUser(parent.path(), [](const std::filesystem::path& dir) {
    // The temporary store is destroyed at the end of this statement, so Cash is in the file before
    // its mode changes.
    SettingsStore::open(dir, nullptr)->setInt("Cash", 5);
    const auto file = dir / SettingsStore::kFileName;
    chmod(file.c_str(), 0);
    std::vector<std::string> errors;
    auto store = SettingsStore::open(dir, [&](const std::string& line) { errors.push_back(line); });
    if (store->isPersistent()) return 1;
    if (int bad = countLines(errors, "left as it is")) return bad;
    if (!nothingSetAside(dir)) return 2;
    // Access is given back so that a new store can show the 5 survived; the child owns the file
    // and may change its mode.
    chmod(file.c_str(), 0600);
    return SettingsStore::open(dir, nullptr)->getInt("Cash") == 5 ? 0 : 3;
  });
  EXPECT_EQ(code, 0);
}

TEST(KeptFilePermissions, AReadOnlyDirectoryKeepsReadingTheFileThatIsThere) {
  TempDir parent;
  const int code = asOrdinaryUser(parent.path(), [](const std::filesystem::path& dir) {
    SettingsStore::open(dir, nullptr)->setInt("Cash", 5);
    // Entries can still be listed and opened, but none can be created or removed, so SQLite cannot
    // make a journal beside the database.
    chmod(dir.c_str(), 0555);
    std::vector<std::string> errors;
    auto store = SettingsStore::open(dir, [&](const std::string& line) { errors.push_back(line); });
    if (store->getInt("Cash") != 5) return 1;
    if (int bad = countLines(errors, "memory")) return bad;
    store->setInt("Cash", 6);
    if (store->getInt("Cash") != 6) return 2;
    chmod(dir.c_str(), 0755);
    // Still 5: the 6 set above lived only in the first store's memory.
    return SettingsStore::open(dir, nullptr)->getInt("Cash") == 5 && nothingSetAside(dir) ? 0 : 3;
  });
  EXPECT_EQ(code, 0);
}

}  // namespace
}  // namespace kb
