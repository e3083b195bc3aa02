// What the store does with a settings file it cannot trust: set it aside, say so once,
// start from defaults — and never treat a healthy file that way.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include "platform/settings/settings_store.h"
#include "temp_dir.h"

namespace kb {
namespace {

using test::readFile;
using test::TempDir;
using test::writeFile;

class DamagedFileTest : public ::testing::Test {
 protected:
  std::filesystem::path file() const { return dir.path() / "settings.db"; }

  std::unique_ptr<SettingsStore> openStore() {
    // Another process's lock is waited for milliseconds here, not the game's seconds.
    return SettingsStore::open(
        dir.path(), [this](const std::string& line) { errors.push_back(line); },
        StoreWaits{.openMs = 20, .writeMs = 2});
  }

  std::vector<std::filesystem::path> setAside() const {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with("settings.db.corrupt-") && !name.ends_with("-wal") &&
          !name.ends_with("-shm"))
        found.push_back(entry.path());
    }
    std::sort(found.begin(), found.end());
    return found;
  }

  // The store must be usable from defaults and keep what it is given from now on.
  void expectWorkingFromDefaults(std::unique_ptr<SettingsStore> store) {
    EXPECT_TRUE(store->isPersistent());
    EXPECT_TRUE(store->list().empty());
    store->setInt("Cash", 12);
    store.reset();
    errors.clear();
    EXPECT_EQ(openStore()->getInt("Cash"), 12);
    EXPECT_TRUE(errors.empty());
  }

  TempDir dir;
  std::vector<std::string> errors;
};

struct DamageCase {
  const char* name;
  std::function<void(const std::filesystem::path&)> damage;
};

void PrintTo(const DamageCase& c, std::ostream* out) {
  *out << c.name;
}

class DamagedFileCases : public DamagedFileTest,
                         public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedFileCases, IsSetAsideWithOneLineAndTheStoreStartsFromDefaults) {
  GetParam().damage(file());
  const std::string before = readFile(file());

  auto store = openStore();

  ASSERT_EQ(errors.size(), 1u);
  const std::vector<std::filesystem::path> moved = setAside();
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_TRUE(readFile(moved.front()) == before) << "the set-aside file lost its bytes";
  EXPECT_NE(errors.front().find(moved.front().string()), std::string::npos) << errors.front();
  EXPECT_EQ(errors.front().find('\n'), std::string::npos);
  expectWorkingFromDefaults(std::move(store));
}

INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedFileCases,
    ::testing::Values(
        DamageCase{"Garbage", [](const auto& f) { writeFile(f, std::string(4096, '\x5a')); }},
        DamageCase{"ShortGarbage", [](const auto& f) { writeFile(f, "not a database at all"); }},
        DamageCase{"OverwrittenPage",
                   [](const auto& f) {
                     // A healthy store with enough rows for several pages, then one
                     // page in the middle trampled: the header still says "database".
                     {
                       auto store = SettingsStore::open(f.parent_path(), nullptr);
                       for (int i = 0; i < 400; ++i)
                         store->setInt("BuyItem_" + std::to_string(i), i);
                     }
                     std::string bytes = readFile(f);
                     ASSERT_GT(bytes.size(), 3u * 4096u);
                     std::fill(bytes.begin() + 4096, bytes.begin() + 2 * 4096, '\x33');
                     writeFile(f, bytes);
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DamagedFileTest, ItsWriteAheadLogMovesWithItUntouched) {
  // A damaged database whose writer died without closing: its -wal file must travel with it
  // rather than be folded in, replayed or deleted.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    sqlite3* db = nullptr;
    sqlite3_open(file().c_str(), &db);
    sqlite3_exec(db,
                 "PRAGMA journal_mode = WAL; CREATE TABLE scores (points INT);"
                 "INSERT INTO scores VALUES (42);",
                 nullptr, nullptr, nullptr);
    _exit(0);
  }
  ASSERT_EQ(waitpid(child, nullptr, 0), child);
  const std::filesystem::path wal = dir.path() / "settings.db-wal";
  ASSERT_TRUE(std::filesystem::exists(wal));
  // Then both files are trampled: the main file's header, and the log's salt, so that none
  // of its pages count. (An intact log would supply the first page and heal the file.)
  writeFile(file(), std::string(4096, '\x5a'));
  std::string log = readFile(wal);
  log[16] = static_cast<char>(log[16] ^ 0x5a);
  writeFile(wal, log);
  const std::string walBytes = readFile(wal);
  const std::string mainBytes = readFile(file());

  auto store = openStore();
  ASSERT_EQ(setAside().size(), 1u) << (errors.empty() ? "" : errors.front());
  std::filesystem::path movedWal = setAside().front();
  movedWal += "-wal";
  EXPECT_TRUE(readFile(setAside().front()) == mainBytes);
  EXPECT_TRUE(readFile(movedWal) == walBytes);
  EXPECT_EQ(errors.size(), 1u);
  expectWorkingFromDefaults(std::move(store));
}

TEST_F(DamagedFileTest, AnEarlierSetAsideFileIsNeverOverwritten) {
  // Twice within the same second gives the same timestamp; both copies must survive.
  writeFile(file(), "first damaged file....");
  openStore();
  writeFile(file(), "second damaged file...");
  openStore();

  const std::vector<std::filesystem::path> moved = setAside();
  ASSERT_EQ(moved.size(), 2u);
  std::vector<std::string> contents = {readFile(moved[0]), readFile(moved[1])};
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents,
            (std::vector<std::string>{"first damaged file....", "second damaged file..."}));
  EXPECT_EQ(errors.size(), 2u);
}

TEST_F(DamagedFileTest, AnEmptyFileIsTakenAsANewDatabase) {
  writeFile(file(), "");
  expectWorkingFromDefaults(openStore());
  EXPECT_TRUE(setAside().empty());
}

TEST_F(DamagedFileTest, AHealthyFileIsLeftAlone) {
  openStore()->setInt("Level_Number", 3);
  auto store = openStore();
  EXPECT_EQ(store->getInt("Level_Number"), 3);
  EXPECT_TRUE(errors.empty());
  EXPECT_TRUE(setAside().empty());
}

TEST_F(DamagedFileTest, UnusableDirectoryFallsBackToMemoryWithOneLine) {
  // A regular file where the directory should be: nothing can be created under it.
  const std::filesystem::path blocker = dir.path() / "blocker";
  writeFile(blocker, "x");

  auto store = SettingsStore::open(blocker / "kerbside",
                                   [this](const std::string& line) { errors.push_back(line); });
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors.front().find("memory"), std::string::npos) << errors.front();
  EXPECT_FALSE(store->isPersistent());
  store->setInt("Cash", 8);
  EXPECT_EQ(store->getInt("Cash"), 8);
  EXPECT_EQ(readFile(blocker), "x");
}

TEST_F(DamagedFileTest, ADatabaseLockedByAnotherWriterIsNotMistakenForDamage) {
  openStore()->setInt("Cash", 70);
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(file().c_str(), &holder), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr,
                         nullptr, nullptr),
            SQLITE_OK);

  auto store = openStore();
  sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(holder);

  EXPECT_EQ(errors.size(), 1u);
  EXPECT_TRUE(setAside().empty());
  EXPECT_EQ(openStore()->getInt("Cash"), 70);
}

TEST_F(DamagedFileTest, WritesWhileAnotherProcessHoldsTheFileWaitInOrderAndAreReportedOnce) {
  auto store = openStore();
  store->setInt("Cash", 1);
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(file().c_str(), &holder), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  store->setInt("Cash", 2);  // waits a few milliseconds, then waits in memory
  {
    SettingsBatch batch(*store);  // a batch behind it waits with it, whole
    store->setInt("Cash", 3);
    store->setInt("Stars", 9);
  }
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_EQ(store->getInt("Cash"), 3) << "a waiting change reads back at once";
  EXPECT_TRUE(store->hasKey("Stars"));
  EXPECT_EQ(store->list().size(), 2u);
  EXPECT_EQ(store->pendingWrites(), 3u);
  EXPECT_FALSE(store->retryPending()) << "the file is still held";

  sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(holder);
  EXPECT_TRUE(store->retryPending());
  EXPECT_EQ(store->pendingWrites(), 0u);
  EXPECT_EQ(openStore()->getInt("Cash"), 3) << "committed, in order";
  EXPECT_EQ(openStore()->getInt("Stars"), 9);

  store->setInt("Cash", 4);
  EXPECT_EQ(openStore()->getInt("Cash"), 4);
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_TRUE(setAside().empty());
}

TEST_F(DamagedFileTest, ChangesStillWaitingWhenTheStoreClosesAreWrittenThenOrReportedLost) {
  sqlite3* holder = nullptr;
  {
    auto store = openStore();
    ASSERT_EQ(sqlite3_open(file().c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store->setInt("Cash", 5);
    store->setInt("Stars", 2);
  }
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors.back().find("2 changes could not be written"), std::string::npos)
      << errors.back();
  sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(holder);
  {
    auto store = openStore();
    ASSERT_EQ(sqlite3_open(file().c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store->setInt("Cash", 6);
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
  }  // free again by the time the store closes: the change is written then
  EXPECT_EQ(openStore()->getInt("Cash"), 6);
  EXPECT_EQ(openStore()->getInt("Stars"), 0);
}

}  // namespace
}  // namespace kb
