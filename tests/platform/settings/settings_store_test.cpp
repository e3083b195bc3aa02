/*
 * Exercises SettingsStore on a real database file: typed reads and writes, listing, deletion,
 * reopening, sharing and crashes. Tests open stores on the fixture's directory, mostly through
 * openStore(), which gathers reported lines in `errors`; many then require that list to be empty.
 * Durability is checked by destroying a store, or ending a forked child that holds one, and
 * opening the same directory again. The last test uses a store made without a directory, which
 * keeps its values in memory.
 */
#include "platform/settings/settings_store.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <limits>
#include <thread>

#include "temp_dir.h"

namespace kb {
namespace {

using test::TempDir;

class SettingsStoreTest : public ::testing::Test {
 protected:
  // The callback holds `this`, so a store must not outlive the fixture; the tests keep theirs in
  // local variables. Stores opened in one test share the same error list.
  std::unique_ptr<SettingsStore> openStore() {
    return SettingsStore::open(dir.path(),
                               [this](const std::string& line) { errors.push_back(line); });
  }

  TempDir dir;
  std::vector<std::string> errors;
};

TEST_F(SettingsStoreTest, FreshStoreReadsZeroForEveryKeyAndCreatesItsFile) {
  auto store = openStore();
  EXPECT_EQ(store->getInt("Cash"), 0);
  EXPECT_EQ(store->getFloat("G_Music"), 0.0f);
  EXPECT_FALSE(store->hasKey("Cash"));
  EXPECT_TRUE(store->list().empty());
  EXPECT_TRUE(store->isPersistent());
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "settings.db"));
  EXPECT_TRUE(errors.empty());
}

// Both levels, "a" and "a/b", are missing, so one open has to create the whole chain.
TEST_F(SettingsStoreTest, CreatesAMissingDataDirectory) {
  auto store = SettingsStore::open(dir.path() / "a" / "b", nullptr);
  store->setInt("Cash", 5);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "a" / "b" / "settings.db"));
}

TEST_F(SettingsStoreTest, IntsRoundTripAcrossTheirWholeRange) {
  auto store = openStore();
  for (std::int32_t value : {0, 1, -1, 1000, -250, std::numeric_limits<std::int32_t>::max(),
                             std::numeric_limits<std::int32_t>::min()}) {
    store->setInt("Cash", value);
    EXPECT_EQ(store->getInt("Cash"), value);
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(SettingsStoreTest, FloatsRoundTripExactly) {
  auto store = openStore();
  for (float value :
       {0.0f, 0.75f, -0.1f, 1.0f / 3.0f, 1e-30f, 3.4e38f, std::numeric_limits<float>::denorm_min(),
        std::numeric_limits<float>::infinity()}) {
    store->setFloat("G_Sound", value);
    // Exact equality on purpose: each float fits unchanged in the 8-byte REAL that SQLite uses,
    // even the smallest denormal and infinity.
    EXPECT_EQ(store->getFloat("G_Sound"), value);
  }
  // SQLite has no NaN; the store must still hand one back rather than 0 or an error.
  store->setFloat("G_Sound", std::numeric_limits<float>::quiet_NaN());
  // NaN compares unequal to itself, so an equality check could not pass here.
  EXPECT_TRUE(std::isnan(store->getFloat("G_Sound")));
  EXPECT_TRUE(errors.empty());
}

TEST_F(SettingsStoreTest, IntAndFloatKeysAreDisjoint) {
  auto store = openStore();
  store->setInt("Level_Number", 3);
  store->setFloat("G_Music", 0.5f);
  EXPECT_EQ(store->getFloat("Level_Number"), 0.0f);
  EXPECT_EQ(store->getInt("G_Music"), 0);
  EXPECT_TRUE(store->hasKey("Level_Number"));

  // A write of the other type replaces value and type.
  store->setFloat("Level_Number", 2.5f);
  // The float 2.5 is not converted: asking for the other type gives 0, not 2.
  EXPECT_EQ(store->getInt("Level_Number"), 0);
  EXPECT_EQ(store->getFloat("Level_Number"), 2.5f);
  store->setInt("G_Music", 7);
  EXPECT_EQ(store->getInt("G_Music"), 7);
  EXPECT_EQ(store->getFloat("G_Music"), 0.0f);
}

TEST_F(SettingsStoreTest, KeysAreTakenLiterally) {
  // Keys come from outside; quotes, wildcards and near-misses must not reach other keys.
  auto store = openStore();
  // In a LIKE pattern "levels_0_%" would match this key; the other near-misses try a prefix,
  // another letter case, a trailing space and a quote that would end an SQL string.
  store->setInt("levels_0_1", 1);
  for (const char* other : {"levels_0_%", "levels_0_", "Levels_0_1", "levels_0_1 ", "' OR 1=1 --"})
    EXPECT_FALSE(store->hasKey(other)) << other;
  // Were the key pasted into the SQL text, this would drop the table; the reads that follow show
  // that the table and the older key are still there.
  store->setInt("x'); DROP TABLE settings; --", 4);
  EXPECT_EQ(store->getInt("x'); DROP TABLE settings; --"), 4);
  EXPECT_EQ(store->getInt("levels_0_1"), 1);
  store->setInt("", 9);
  store->setInt("Grüße", 2);
  EXPECT_EQ(store->getInt(""), 9);
  EXPECT_EQ(store->getInt("Grüße"), 2);
}

TEST_F(SettingsStoreTest, ListIsSortedAndTyped) {
  auto store = openStore();
  store->setInt("levels_0_1", 1);
  store->setFloat("G_Sound", 0.25f);
  store->setInt("Cash", -40);
  // The second write replaces the first, so four writes leave three entries and Cash reads 1000.
  store->setInt("Cash", 1000);
  const std::vector<SettingEntry> entries = store->list();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].key, "Cash");
  EXPECT_EQ(entries[0].type, SettingType::Int);
  EXPECT_EQ(entries[0].intValue, 1000);
  EXPECT_EQ(entries[1].key, "G_Sound");
  EXPECT_EQ(entries[1].type, SettingType::Float);
  EXPECT_EQ(entries[1].floatValue, 0.25f);
  EXPECT_EQ(entries[2].key, "levels_0_1");

  const std::optional<SettingEntry> found = store->find("G_Sound");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->type, SettingType::Float);
  // find() needs the whole key; a part of "G_Sound" does not match.
  EXPECT_FALSE(store->find("Sound"));
}

TEST_F(SettingsStoreTest, ResetDeletesEverythingAndStaysDeleted) {
  auto store = openStore();
  store->setInt("Cash", 10);
  store->setFloat("G_Music", 1.0f);
  // This deletes the settings and leaves the store usable, while store.reset() further down
  // destroys the store object. The reopened file then holds just the one entry written in between.
  store->reset();
  EXPECT_FALSE(store->hasKey("Cash"));
  EXPECT_TRUE(store->list().empty());
  store->setInt("Privacy", 1);
  store.reset();
  EXPECT_EQ(openStore()->list().size(), 1u);
}

TEST_F(SettingsStoreTest, ValuesSurviveReopeningInANewStore) {
  {
    auto store = openStore();
    store->setInt("Level_Number", 4);
    store->setFloat("G_Sound", 0.8f);
  }
  // The first store was destroyed at the end of the block, so these values can come only from the
  // file.
  auto again = openStore();
  EXPECT_EQ(again->getInt("Level_Number"), 4);
  EXPECT_EQ(again->getFloat("G_Sound"), 0.8f);
  EXPECT_TRUE(errors.empty());
}

TEST_F(SettingsStoreTest, TwoOpenStoresSeeEachOthersWrites) {
  // The command line may change a value while the game has the store open.
  auto game = openStore();
  auto tool = openStore();
  tool->setInt("Cash", 500);
  // Both stores stay open, so a store that kept its own copy of values already read or written
  // would fail one of these checks.
  EXPECT_EQ(game->getInt("Cash"), 500);
  game->setInt("Cash", 400);
  EXPECT_EQ(tool->getInt("Cash"), 400);
}

TEST_F(SettingsStoreTest, WriteSurvivesAProcessThatDiesWithoutClosing) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Opened after the fork, because an SQLite connection must not be carried from a parent into
    // its child.
    auto store = openStore();
    store->setInt("Level_Number", 7);
    store->setFloat("G_Music", 0.3f);
    _exit(0);  // no destructors: the connection is never closed, the WAL never checkpointed
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  auto store = openStore();
  EXPECT_EQ(store->getInt("Level_Number"), 7);
  EXPECT_EQ(store->getFloat("G_Music"), 0.3f);
  EXPECT_TRUE(errors.empty());
}

// The child sends each number through the pipe only after both of its writes have returned, so a
// number the parent has read is a promise that the file holds at least that much.
TEST_F(SettingsStoreTest, KillingAWriterMidStreamLosesNoAcknowledgedWrite) {
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipeEnds[0]);
    auto store = SettingsStore::open(dir.path(), nullptr);
    for (std::int32_t i = 1;; ++i) {
      store->setInt("Cash", i);
      // Cycles through 50 keys, so rows are both added and replaced: 1 and 51 both go to
      // BuyItem_1.
      store->setInt(std::string("BuyItem_") + std::to_string(i % 50), i);
      if (write(pipeEnds[1], &i, sizeof i) != sizeof i) _exit(1);
    }
  }
  // While the parent held a write end, read() would wait forever if the child died early; with it
  // closed, read() returns 0 and the ASSERT fails.
  close(pipeEnds[1]);
  std::int32_t acknowledged = 0;
  // The child counts from 1, so after 300 reads `acknowledged` is 300.
  for (int reads = 0; reads < 300; ++reads)
    ASSERT_EQ(read(pipeEnds[0], &acknowledged, sizeof acknowledged),
              static_cast<ssize_t>(sizeof acknowledged));
  kill(child, SIGKILL);
  // Waits until the child is gone, and its file locks with it, before the file is opened again.
  waitpid(child, nullptr, 0);
  close(pipeEnds[0]);

  auto store = openStore();
  EXPECT_TRUE(errors.empty()) << errors.front();
  // Not equality: the child may have written further numbers that were still in the pipe when it
  // was killed.
  EXPECT_GE(store->getInt("Cash"), acknowledged);
}

TEST_F(SettingsStoreTest, WritesFromAnotherThreadInterleaveSafely) {
  // Rewarded-ad callbacks write from the ad network's thread while the game reads.
  auto store = openStore();
  constexpr int kWrites = 300;
  std::thread writer([&] {
    for (int i = 0; i < kWrites; ++i) store->setInt("BuyItem_" + std::to_string(i), i);
  });
  for (int i = 0; i < kWrites; ++i) {
    store->setFloat("G_Sound", static_cast<float>(i));
    const std::int32_t seen = store->getInt("BuyItem_" + std::to_string(i));
    // The writer may not have reached this key yet, which reads as 0; any value other than 0 or i
    // would be a torn or misplaced read.
    EXPECT_TRUE(seen == 0 || seen == i);
  }
  writer.join();
  for (int i = 0; i < kWrites; ++i) ASSERT_EQ(store->getInt("BuyItem_" + std::to_string(i)), i);
  // 300 BuyItem_ keys and G_Sound, which was overwritten each time, make 301 entries.
  EXPECT_EQ(store->list().size(), static_cast<std::size_t>(kWrites + 1));
  EXPECT_TRUE(errors.empty());
}

TEST(SettingsStoreInMemory, BehavesLikeTheFileStoreButKeepsNothing) {
  SettingsStore store;
  EXPECT_FALSE(store.isPersistent());
  EXPECT_EQ(store.getInt("Cash"), 0);
  store.setInt("Cash", -3);
  store.setFloat("G_Music", 0.5f);
  EXPECT_EQ(store.getInt("Cash"), -3);
  EXPECT_EQ(store.getFloat("Cash"), 0.0f);
  EXPECT_EQ(store.list().size(), 2u);
  // `store` is the object itself here, not a pointer, so this call deletes the settings.
  store.reset();
  EXPECT_FALSE(store.hasKey("Cash"));
}

}  // namespace
}  // namespace kb
