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

}  // namespace
}  // namespace kb
