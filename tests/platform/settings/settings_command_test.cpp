/*
 * Runs the settings command inside the test process on a temporary data directory and checks its
 * exit code and what it writes to the two streams. The fixture clears both streams before each
 * command, so a check sees only the latest output, while stored values carry over between commands
 * of one test. Code 0 means done, 1 a key that is not stored or a directory that cannot be used,
 * and 2 a refused value, type or command line. Two tests also open the store directly to compare
 * what was saved.
 */
#include "platform/settings/settings_command.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/settings/settings_store.h"
#include "temp_dir.h"

namespace kb {
namespace {

class SettingsCommandTest : public ::testing::Test {
 protected:
  int run(const std::vector<std::string>& args) {
    out.str("");
    err.str("");
    return runSettingsCommand(args, dir.path(), out, err);
  }

  test::TempDir dir;
  std::ostringstream out;
  std::ostringstream err;
};

TEST_F(SettingsCommandTest, SetThenGetPrintsTheStoredValue) {
  EXPECT_EQ(run({"set", "Cash", "-1500"}), 0);
  EXPECT_EQ(run({"get", "Cash"}), 0);
  EXPECT_EQ(out.str(), "-1500\n");

  EXPECT_EQ(run({"set", "G_Music", "0.75", "--float"}), 0);
  EXPECT_EQ(run({"get", "G_Music"}), 0);
  EXPECT_EQ(out.str(), "0.75\n");
  EXPECT_EQ(SettingsStore::open(dir.path(), nullptr)->getFloat("G_Music"), 0.75f);
}

// Keys are matched by case, so "cash" is missing while "Cash" exists, and the stored key is only
// suggested. The newline right after "Never_Written" in the expected text rules out a suggestion
// there.
TEST_F(SettingsCommandTest, AKeyThatIsNotStoredIsNotReadAsZero) {
  run({"set", "Cash", "5"});
  struct Case {
    const char* key;
    const char* says;
  } cases[] = {
      {"Never_Written", "no such key \"Never_Written\"\n"},
      {"cash", "no such key \"cash\" (did you mean \"Cash\"?)\n"},
      {"CASH", "(did you mean \"Cash\"?)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run({"get", c.key}), 1) << c.key;
    EXPECT_EQ(out.str(), "") << c.key;
    EXPECT_NE(err.str().find(c.says), std::string::npos) << err.str();
  }
}

TEST_F(SettingsCommandTest, AKeyKeepsItsType) {
  run({"set", "Cash", "5"});
  run({"set", "G_Sound", "-20", "--float"});
  EXPECT_EQ(run({"set", "Cash", "5000.5", "--float"}), 2);
  EXPECT_NE(err.str().find("\"Cash\" is stored as an int; leave out --float"), std::string::npos)
      << err.str();
  EXPECT_EQ(run({"set", "G_Sound", "-30"}), 2);
  EXPECT_NE(err.str().find("\"G_Sound\" is stored as a float; add --float"), std::string::npos)
      << err.str();
  auto store = SettingsStore::open(dir.path(), nullptr);
  EXPECT_EQ(store->getInt("Cash"), 5);
  EXPECT_EQ(store->getFloat("G_Sound"), -20.0f);
  // Closes the test's own store before the command opens the same file.
  store.reset();
  EXPECT_EQ(run({"set", "G_Sound", "-30", "--float"}), 0) << "the same type is taken";
}

// A float cannot hold 0.1 exactly; its nearest value is about 0.1000000015. The output must be the
// short form, not those digits.
TEST_F(SettingsCommandTest, FloatFlagMayComeFirstAndFloatsPrintShortest) {
  EXPECT_EQ(run({"set", "--float", "G_Sound", "0.1"}), 0);
  EXPECT_EQ(run({"get", "G_Sound"}), 0);
  EXPECT_EQ(out.str(), "0.1\n");
}

// Written in the order levels_0_0, G_Sound, Cash, so the expected order can come only from
// sorting.
TEST_F(SettingsCommandTest, ListPrintsEveryEntrySortedWithItsType) {
  run({"set", "levels_0_0", "1"});
  run({"set", "G_Sound", "0.5", "--float"});
  run({"set", "Cash", "2147483647"});
  EXPECT_EQ(run({"list"}), 0);
  EXPECT_EQ(out.str(),
            "Cash = 2147483647 (int)\n"
            "G_Sound = 0.5 (float)\n"
            "levels_0_0 = 1 (int)\n");
}

TEST_F(SettingsCommandTest, ResetDeletesEverything) {
  run({"set", "Cash", "5"});
  EXPECT_EQ(run({"reset"}), 0);
  EXPECT_EQ(run({"list"}), 0);
  EXPECT_EQ(out.str(), "");
}

TEST_F(SettingsCommandTest, BadValuesAreRefusedAndNothingIsWritten) {
  // Numbers must be whole and in range: 2147483648 and -2147483649 are each one past a 32-bit
  // limit, the twenty nines exceed 64 bits too, and 1e39 is above the largest float, about 3.4e38.
  // The last three rows lack a value, have one too many, or have an empty key.
  const std::vector<std::vector<std::string>> refused = {
      {"set", "Cash", "abc"},
      {"set", "Cash", "12abc"},
      {"set", "Cash", "1.5"},
      {"set", "Cash", ""},
      {"set", "Cash", " 7"},
      {"set", "Cash", "0x10"},
      {"set", "Cash", "2147483648"},
      {"set", "Cash", "-2147483649"},
      {"set", "Cash", "99999999999999999999"},
      {"set", "G_Sound", "nan", "--float"},
      {"set", "G_Sound", "inf", "--float"},
      {"set", "G_Sound", "1e39", "--float"},
      {"set", "G_Sound", "0.5f", "--float"},
      {"set", "G_Sound", "", "--float"},
      {"set", "Cash"},
      {"set", "Cash", "1", "2"},
      {"set", "", "1"},
  };
  for (const auto& args : refused) {
    SCOPED_TRACE(::testing::PrintToString(args));
    EXPECT_EQ(run(args), 2);
    EXPECT_FALSE(err.str().empty());
    EXPECT_EQ(out.str(), "");
  }
  // Not even the database file was made.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "settings.db"));
}

TEST_F(SettingsCommandTest, ARefusedSetKeepsTheOldValue) {
  run({"set", "Cash", "300"});
  // A parser that stopped at the "e" would store 3, and the get below would show it.
  EXPECT_EQ(run({"set", "Cash", "3e2"}), 2);
  run({"get", "Cash"});
  EXPECT_EQ(out.str(), "300\n");
}

// Covers no command, an unknown one, and too few or too many arguments; the message must contain
// "usage".
TEST_F(SettingsCommandTest, UsageErrorsExitWithTwo) {
  for (const auto& args : std::vector<std::vector<std::string>>{
           {}, {"frobnicate"}, {"get"}, {"get", "a", "b"}, {"list", "extra"}, {"reset", "now"}}) {
    SCOPED_TRACE(::testing::PrintToString(args));
    EXPECT_EQ(run(args), 2);
    EXPECT_NE(err.str().find("usage"), std::string::npos);
  }
}

// A regular file stands where a parent directory is needed. The arguments are good, so the code is
// 1, not 2.
TEST_F(SettingsCommandTest, AnUnusableDataDirectoryFailsWithOne) {
  test::writeFile(dir.path() / "file", "x");
  std::ostringstream o, e;
  EXPECT_EQ(runSettingsCommand({"set", "Cash", "1"}, dir.path() / "file" / "sub", o, e), 1);
  EXPECT_FALSE(e.str().empty());
}

}  // namespace
}  // namespace kb
