// The engine log over a long session: memory stays flat and the file does not fill up with a
// line written every frame.
#include "platform/core/log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace kb {
namespace {

std::string readAll(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(Log, KeepsTheLatestEntriesOnlyAndTheFileCountsRepeatedLines) {
  const auto file = std::filesystem::temp_directory_path() / "kerbside_log_test.log";
  std::filesystem::remove(file);
  {
    Log log;
    log.setEcho(false);
    ASSERT_TRUE(log.openFile(file));
    log.plain("Level started");
    for (int i = 0; i < 3 * static_cast<int>(Log::kHistory); ++i) log.plain("Guard in Range");
    log.error("Guard in Range");  // the same text as an error is a line of its own
    log.plain("Level failed");
    EXPECT_LE(log.entries().size(), Log::kHistory);
    EXPECT_EQ(log.entries().back().text, "Level failed");
    EXPECT_FALSE(log.contains("Level started"));  // the oldest went
    log.plain("Level failed");
  }  // closing writes the last count
  const std::string expected = "Level started\nGuard in Range\n(the line above came " +
                               std::to_string(3 * Log::kHistory - 1) +
                               " more times)\nerror: Guard in Range\nLevel failed\n"
                               "(the line above came 1 more time)\n";
  EXPECT_EQ(readAll(file), expected);
  std::filesystem::remove(file);
}

// What each level prints and writes: quiet lines (another program's output) reach the file
// only, debug lines nothing but the kept entries unless verbose.
TEST(Log, EachLevelIsPrintedAndWrittenWhereItBelongs) {
  const auto file = std::filesystem::temp_directory_path() / "kerbside_log_levels.log";
  std::filesystem::remove(file);
  std::string printed;
  {
    Log log;
    ASSERT_TRUE(log.openFile(file));
    testing::internal::CaptureStdout();
    log.plain("plain line");
    log.error("error line");
    log.quiet("xdg-open: no method available");
    log.debug("debug line");
    printed = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(log.contains("debug line"));
  }
  EXPECT_EQ(printed, "plain line\nerror: error line\n");
  EXPECT_EQ(readAll(file), "plain line\nerror: error line\nxdg-open: no method available\n");
  std::filesystem::remove(file);
}

TEST(Log, EachRunIsAddedAfterItsStartLineAndOldLogsAreRotated) {
  const auto dir = std::filesystem::temp_directory_path() / "kerbside_log_rotation";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const auto file = dir / "kerbside.log";
  for (int run = 1; run <= 2; ++run) {
    Log log;
    log.setEcho(false);
    ASSERT_TRUE(log.openFile(file, "--- run " + std::to_string(run) + " ---"));
    log.plain("Level started");
    log.debug("Start Function   MainMenu");  // kept, but not written without verbose
    EXPECT_TRUE(log.contains("Start Function"));
  }
  EXPECT_EQ(readAll(file), "--- run 1 ---\nLevel started\n--- run 2 ---\nLevel started\n");

  // Past its size the file moves to .1 (and .1 to .2 ...), keeping kKeptFiles old ones.
  for (int run = 0; run < Log::kKeptFiles + 2; ++run) {
    std::ofstream(file, std::ios::app) << std::string(Log::kRotateBytes, 'x');
    Log log;
    log.setEcho(false);
    log.setVerbose(true);
    ASSERT_TRUE(log.openFile(file, "--- rotated " + std::to_string(run) + " ---"));
    log.debug("Package Name IS :x");
  }
  EXPECT_EQ(readAll(file),
            "--- rotated " + std::to_string(Log::kKeptFiles + 1) + " ---\nPackage Name IS :x\n");
  for (int n = 1; n <= Log::kKeptFiles; ++n)
    EXPECT_TRUE(std::filesystem::exists(dir / ("kerbside.log." + std::to_string(n)))) << n;
  EXPECT_FALSE(
      std::filesystem::exists(dir / ("kerbside.log." + std::to_string(Log::kKeptFiles + 1))));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace kb
