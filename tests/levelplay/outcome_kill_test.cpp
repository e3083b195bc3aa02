// The level outcome and Retry each write several progress keys; a kill between any two of
// those writes must leave all of the group or none of it in the saved store.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "gameplay_fixture.h"
#include "platform/settings/settings_store.h"

namespace kb::test {
namespace {

// Passes everything to the store on disk, and kills the process just before write number
// `killAt` (counted from 1), as a crash or a phone's task killer would.
class KillingStore : public Settings {
 public:
  KillingStore(std::shared_ptr<Settings> inner, int killAt)
      : inner_(std::move(inner)), killAt_(killAt) {}
  int getInt(const std::string& key) const override { return inner_->getInt(key); }
  float getFloat(const std::string& key) const override { return inner_->getFloat(key); }
  bool hasKey(const std::string& key) const override { return inner_->hasKey(key); }
  void setInt(const std::string& key, int value) override {
    countWrite();
    inner_->setInt(key, value);
  }
  void setFloat(const std::string& key, float value) override {
    countWrite();
    inner_->setFloat(key, value);
  }
  void beginBatch() override { inner_->beginBatch(); }
  void endBatch() override { inner_->endBatch(); }
  int writes() const { return writes_; }

 private:
  void countWrite() {
    if (++writes_ == killAt_) raise(SIGKILL);
  }
  std::shared_ptr<Settings> inner_;
  int killAt_;
  int writes_ = 0;
};

constexpr const char* kKeys[] = {"Level_Number", "Level_Completed", "levels_0_1", "levels_0_0"};

using Snapshot = std::vector<int>;

Snapshot snapshot(const std::filesystem::path& dir) {
  auto store = SettingsStore::open(dir, nullptr);
  Snapshot s;
  for (const char* k : kKeys) s.push_back(store->getInt(k));
  return s;
}

enum class Group { Completion, RetryAfterCompletion };

// Plays level 1 to the point where `group` is about to write, then runs it with the killing
// store (killAt 0: never kill). Returns the number of writes the group made; in the child.
int playGroup(const std::filesystem::path& dir, Group group, int killAt) {
  GamePlay t;
  std::shared_ptr<Settings> disk(SettingsStore::open(dir, nullptr));
  t.w.engine().service<SettingsService>().store = disk;
  // Level_Completed one ahead of Level_Number: completion raises both.
  t.store().setInt("Level_Completed", 2);
  t.load(1);
  t.confirmObjective();
  auto killer = std::make_shared<KillingStore>(disk, group == Group::Completion ? killAt : 0);
  t.w.engine().service<SettingsService>().store = killer;
  t.gm().OnLevelComplete();
  t.w.seconds(5.1);
  if (group == Group::Completion) return killer->writes();
  auto retryKiller = std::make_shared<KillingStore>(disk, killAt);
  t.w.engine().service<SettingsService>().store = retryKiller;
  t.gm().Retry();
  return retryKiller->writes();
}

// Runs playGroup in a child process; returns its exit code, or -SIGNAL.
int inChild(const std::filesystem::path& dir, Group group, int killAt) {
  const pid_t child = fork();
  if (child == 0) _exit(playGroup(dir, group, killAt));
  int status = 0;
  waitpid(child, &status, 0);
  return WIFSIGNALED(status) ? -WTERMSIG(status) : WEXITSTATUS(status);
}

class OutcomeKill : public ::testing::TestWithParam<Group> {};

TEST_P(OutcomeKill, AKillBetweenTwoWritesLeavesAllOfTheGroupOrNone) {
  const Group group = GetParam();
  // The group's start and end states, from runs that are not killed.
  TempDir clean;
  const int writes = inChild(clean.path(), group, 0);
  ASSERT_GE(writes, 2) << "the group writes a single key: nothing to keep together";
  const Snapshot after = snapshot(clean.path());
  // Killed before the group's first write: the state it starts from.
  TempDir cleanBefore;
  ASSERT_EQ(inChild(cleanBefore.path(), group, 1), -SIGKILL);
  const Snapshot before = snapshot(cleanBefore.path());
  ASSERT_NE(before, after);

  for (int killAt = 2; killAt <= writes; ++killAt) {
    TempDir dir;
    ASSERT_EQ(inChild(dir.path(), group, killAt), -SIGKILL) << "write " << killAt;
    const Snapshot left = snapshot(dir.path());
    EXPECT_TRUE(left == before || left == after)
        << "killed before write " << killAt << " of " << writes << ": half of the group was kept ("
        << ::testing::PrintToString(left) << ", want " << ::testing::PrintToString(before) << " or "
        << ::testing::PrintToString(after) << ")";
  }
}

INSTANTIATE_TEST_SUITE_P(Groups, OutcomeKill,
                         ::testing::Values(Group::Completion, Group::RetryAfterCompletion),
                         [](const auto& info) {
                           return std::string(info.param == Group::Completion ? "LevelCompletion"
                                                                              : "Retry");
                         });

}  // namespace
}  // namespace kb::test
