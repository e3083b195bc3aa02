// Opening addresses: only web and store addresses pass, refusals are logged, and an allowed
// address reaches the opener program as exactly one argument, with no shell in between.
#include "platform/services/url_opener.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/services/app_services.h"
#include "support/world.h"

namespace kb {
namespace {

struct UrlCase {
  const char* url;
  bool allowed;
};
const UrlCase kUrls[] = {
    {"http://example.com/privacy", true},
    {"https://example.com/privacy?x=1&y=2", true},
    {"HTTPS://EXAMPLE.COM", true},
    {"market://details?id=com.example.game", true},
    {"market://details?id=", true},
    {"https://x; rm -rf /", true},  // harmless: it is one argument, never a command line
    {"", false},
    {"https://", false},
    {"file:///etc/passwd", false},
    {"javascript:alert(1)", false},
    {"-o foo", false},
    {"--help", false},
    {"ftp://example.com", false},
    {"example.com", false},
    {"https://example.com/\nsecond line", false},
};

TEST(UrlAllowList, AcceptsOnlyWebAndStoreAddresses) {
  for (const UrlCase& c : kUrls) EXPECT_EQ(urlAllowed(c.url), c.allowed) << '"' << c.url << '"';
}

TEST(UrlAllowList, AppServicesRecordsEveryRequestButOpensOnlyAllowedOnes) {
  test::World w;
  auto& services = w.engine().service<AppServices>();
  std::vector<std::string> opened;
  services.setUrlOpener([&](const std::string& url) { opened.push_back(url); });
  services.openUrl("https://example.com");
  services.openUrl("file:///etc/passwd");
  services.openUrl("market://details?id=com.example.game");
  EXPECT_EQ(services.openedUrls().size(), 3u);
  EXPECT_EQ(opened, (std::vector<std::string>{"https://example.com",
                                              "market://details?id=com.example.game"}));
  EXPECT_TRUE(w.log().contains(
      "refused to open \"file:///etc/passwd\": only http, https and market addresses are opened"));
}

// A stand-in opener that writes its argument count and arguments to a file.
std::filesystem::path recordingOpener(const std::filesystem::path& dir) {
  const auto script = dir / "opener.sh";
  std::ofstream(script) << "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do echo \"$a\"; done; } > \""
                        << (dir / "args.tmp").string() << "\"\nmv \"" << (dir / "args.tmp").string()
                        << "\" \"" << (dir / "args").string() << "\"\n";
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  return script;
}

std::string waitForFile(const std::filesystem::path& file) {
  for (int i = 0; i < 500 && !std::filesystem::exists(file); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(SystemUrlOpener, PassesTheAddressAsOneArgumentAndReapsTheChild) {
  test::TempDir dir;
  SystemUrlOpener opener(recordingOpener(dir.path()).string());
  const std::filesystem::path marker = dir.path() / "pwned";
  const std::string url =
      "https://x; touch " + marker.string() + " $(touch " + marker.string() + ")";
  ASSERT_TRUE(opener.open(url));
  EXPECT_EQ(waitForFile(dir.path() / "args"), "1\n" + url + "\n");
  EXPECT_FALSE(std::filesystem::exists(marker));
  for (int i = 0; i < 500 && opener.running() > 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    opener.reap();
  }
  EXPECT_EQ(opener.running(), 0u);
}

TEST(SystemUrlOpener, TheChildInheritsNoFileOfTheGame) {
  test::TempDir dir;
  const auto script = dir.path() / "fds.sh";
  // The shell's own descriptors are 0-2 (and 10 or 255 while reading a script); count the other
  // files. Pipes are left out: the shell holds its pipeline's for a moment, and a test runner
  // may hand its own down to every program it starts.
  std::ofstream(script) << "#!/bin/sh\nls -l /proc/$$/fd | grep -v -e ' [012] ->' -e ' 10 ->' -e ' 255 ->'"
                        << " -e 'pipe:' | grep -c -e '->' > \"" << (dir.path() / "n.tmp").string()
                        << "\"\nmv \"" << (dir.path() / "n.tmp").string() << "\" \""
                        << (dir.path() / "n").string() << "\"\n";
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  FILE* inheritable = std::fopen(script.c_str(), "r");  // opened without close-on-exec
  ASSERT_NE(inheritable, nullptr);
  SystemUrlOpener opener(script.string());
  ASSERT_TRUE(opener.open("https://example.org/"));
  EXPECT_EQ(waitForFile(dir.path() / "n"), "0\n");
  std::fclose(inheritable);
}

TEST(SystemUrlOpener, RefusedAddressesStartNothing) {
  test::TempDir dir;
  SystemUrlOpener opener(recordingOpener(dir.path()).string());
  EXPECT_FALSE(opener.open("-o foo"));
  EXPECT_FALSE(opener.open("file:///etc/passwd"));
  EXPECT_EQ(opener.running(), 0u);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "args"));
}

TEST(NetworkReachability, TestsCanSayOnlineOrOffline) {
  test::World w;
  auto& services = w.engine().service<AppServices>();
  bool online = false;
  services.setReachability([&] { return online; });
  EXPECT_FALSE(services.internetReachable());
  online = true;
  EXPECT_TRUE(services.internetReachable());
}

}  // namespace
}  // namespace kb
