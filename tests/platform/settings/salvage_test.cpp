// A store damaged somewhere other than its settings (a free-list page, another table's page, an
// index) still holds the player's progress: every row is kept, in a new file, and the damaged
// file is set aside beside it with one line saying so.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <functional>

#include "platform/settings/settings_store.h"
#include "temp_dir.h"

namespace kb {
namespace {

using test::readFile;
using test::TempDir;
using test::writeFile;

constexpr std::size_t kPage = 4096;

// A store with the game's rows, then, written by hand beside them, a table of other rows with an
// index, and a dropped table whose pages went to the free list.
void makeStore(const std::filesystem::path& dir) {
  {
    auto store = SettingsStore::open(dir, nullptr);
    store->setInt("Cash", 123456);
    store->setInt("Level_Number", 7);
    store->setFloat("G_Sound", -30.5f);
    for (int i = 0; i < 40; ++i) store->setInt("BuyItem_" + std::to_string(i), i);
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((dir / "settings.db").c_str(), &db), SQLITE_OK);
  const char* sql =
      "PRAGMA journal_mode = DELETE;"
      "CREATE TABLE history (id INTEGER PRIMARY KEY, note TEXT);"
      "CREATE INDEX history_note ON history (note);"
      "CREATE TABLE scratch (blob BLOB);"
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000)"
      "  INSERT INTO history (note) SELECT printf('note %05d of the player''s day', i) FROM n;"
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40)"
      "  INSERT INTO scratch SELECT randomblob(3000) FROM n;"
      "DROP TABLE scratch;";
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// The page number SQLite reports for `sql` (one integer) in the closed file.
long pageOf(const std::filesystem::path& file, const char* sql) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* statement = nullptr;
  long page = 0;
  if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK &&
      sqlite3_step(statement) == SQLITE_ROW)
    page = sqlite3_column_int64(statement, 0);
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return page;
}

void trample(const std::filesystem::path& file, long page) {
  ASSERT_GT(page, 1);
  std::string bytes = readFile(file);
  ASSERT_GE(bytes.size(), static_cast<std::size_t>(page) * kPage);
  std::fill(bytes.begin() + (page - 1) * kPage, bytes.begin() + page * kPage, '\x33');
  writeFile(file, bytes);
}

struct SalvageCase {
  const char* name;
  std::function<long(const std::filesystem::path&)> page;  // which page to trample
};

void PrintTo(const SalvageCase& c, std::ostream* out) {
  *out << c.name;
}

class SalvageCases : public ::testing::TestWithParam<SalvageCase> {};

TEST_P(SalvageCases, EveryRowIsKeptInANewFileAndTheOldOneIsSetAside) {
  TempDir dir;
  const std::filesystem::path file = dir.path() / "settings.db";
  makeStore(dir.path());
  std::vector<SettingEntry> before = SettingsStore::open(dir.path(), nullptr)->list();
  ASSERT_EQ(before.size(), 43u);
  trample(file, GetParam().page(file));
  const std::string damaged = readFile(file);

  std::vector<std::string> errors;
  auto store =
      SettingsStore::open(dir.path(), [&](const std::string& line) { errors.push_back(line); });

  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors.front().find("is damaged"), std::string::npos) << errors.front();
  EXPECT_NE(errors.front().find("its 43 settings read whole"), std::string::npos) << errors.front();
  EXPECT_TRUE(store->isPersistent());
  const std::vector<SettingEntry> after = store->list();
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < after.size(); ++i) {
    EXPECT_EQ(after[i].key, before[i].key);
    EXPECT_EQ(after[i].type, before[i].type) << after[i].key;
    EXPECT_EQ(after[i].intValue, before[i].intValue) << after[i].key;
    EXPECT_EQ(after[i].floatValue, before[i].floatValue) << after[i].key;
  }
  // The damaged file is beside the new one, byte for byte, and named in the line.
  std::vector<std::filesystem::path> aside;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    if (const std::string name = entry.path().filename().string();
        name.starts_with("settings.db.corrupt-") && !name.ends_with("-wal") &&
        !name.ends_with("-shm"))
      aside.push_back(entry.path());
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_TRUE(readFile(aside.front()) == damaged);
  EXPECT_NE(errors.front().find(aside.front().string()), std::string::npos) << errors.front();

  // The new file is sound: opened again it says nothing and keeps what it is given.
  store->setInt("Cash", 5);
  store.reset();
  errors.clear();
  store = SettingsStore::open(dir.path(), [&](const std::string& line) { errors.push_back(line); });
  EXPECT_TRUE(errors.empty()) << errors.front();
  EXPECT_EQ(store->getInt("Cash"), 5);
  EXPECT_EQ(store->getFloat("G_Sound"), -30.5f);
}

INSTANTIATE_TEST_SUITE_P(
    Damage, SalvageCases,
    ::testing::Values(
        SalvageCase{"AnotherTablesPage",
                    [](const auto& f) {
                      return pageOf(f, "SELECT rootpage FROM sqlite_schema WHERE name = 'history'");
                    }},
        SalvageCase{"AnIndexPage",
                    [](const auto& f) {
                      return pageOf(
                          f, "SELECT rootpage FROM sqlite_schema WHERE name = 'history_note'");
                    }},
        SalvageCase{"TheFreeListTrunk",
                    [](const auto& f) {
                      // The first trunk page's number sits at byte 32 of the header, big-endian.
                      const std::string bytes = readFile(f);
                      long page = 0;
                      for (int i = 32; i < 36; ++i)
                        page = page * 256 + static_cast<unsigned char>(bytes[i]);
                      return page;
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Salvage, ASettingsTableThatCannotBeReadIsStillSetAsideWithNothingKept) {
  TempDir dir;
  const std::filesystem::path file = dir.path() / "settings.db";
  {
    auto store = SettingsStore::open(dir.path(), nullptr);
    for (int i = 0; i < 400; ++i) store->setInt("BuyItem_" + std::to_string(i), i);
  }
  trample(file, pageOf(file, "SELECT rootpage FROM sqlite_schema WHERE name = 'settings'"));
  std::vector<std::string> errors;
  auto store =
      SettingsStore::open(dir.path(), [&](const std::string& line) { errors.push_back(line); });
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors.front().find("started from defaults"), std::string::npos) << errors.front();
  EXPECT_TRUE(store->list().empty());
}

}  // namespace
}  // namespace kb
