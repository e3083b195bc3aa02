// Opening addresses: only web and store addresses pass, refusals are logged, and an allowed
// address reaches the opener program as exactly one argument, with no shell in between.
#include "platform/services/url_opener.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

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
  std::ofstream(script)
      << "#!/bin/sh\nls -l /proc/$$/fd | grep -v -e ' [012] ->' -e ' 10 ->' -e ' 255 ->'"
      << " -e 'pipe:' | grep -c -e '->' > \"" << (dir.path() / "n.tmp").string() << "\"\nmv \""
      << (dir.path() / "n.tmp").string() << "\" \"" << (dir.path() / "n").string() << "\"\n";
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  FILE* inheritable = std::fopen(script.c_str(), "r");  // opened without close-on-exec
  ASSERT_NE(inheritable, nullptr);
  SystemUrlOpener opener(script.string());
  ASSERT_TRUE(opener.open("https://example.org/"));
  EXPECT_EQ(waitForFile(dir.path() / "n"), "0\n");
  std::fclose(inheritable);
}

// A stand-in opener: a shell script with the given body.
std::string scriptOpener(const std::filesystem::path& dir, const std::string& name,
                         const std::string& body) {
  const auto script = dir / name;
  std::ofstream(script) << "#!/bin/sh\n" << body << "\n";
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  return script.string();
}

// What the opener prints reaches the report (so not the game's terminal), and how it ended is
// one line: a failure names the address, the status and the first of what it said.
TEST(SystemUrlOpener, WhatTheOpenerPrintsAndHowItEndedIsReportedOnce) {
  struct Case {
    const char* body;
    bool reported, failed;
    const char* line;  // the whole line, after the program's path
  };
  const Case cases[] = {
      {"exit 0", false, false, ""},
      {"echo 'opening in the browser'\necho 'gio: ok' >&2", true, false,
       ": opening in the browser gio: ok"},
      {"echo 'xdg-open: no method available for opening' >&2\nexit 3", true, true,
       " exited with status 3 (it said: xdg-open: no method available for opening)"},
      {"exit 4", true, true, " exited with status 4"},
      {"kill -9 $$", true, true, " was ended by signal 9"},
      // More than is kept: the opener is not held up by a full pipe, and the line is cut.
      {"head -c 200000 /dev/zero | tr '\\0' 'x' >&2\nexit 1", true, true, nullptr},
  };
  int n = 0;
  for (const Case& c : cases) {
    test::TempDir dir;
    const std::string program = scriptOpener(dir.path(), "opener" + std::to_string(n++), c.body);
    std::vector<std::pair<bool, std::string>> reports;
    SystemUrlOpener opener(
        program, [&](bool failed, const std::string& line) { reports.emplace_back(failed, line); });
    ASSERT_TRUE(opener.open("https://example.org/page"));
    for (int i = 0; i < 1000 && opener.running() > 0; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      opener.reap();
    }
    ASSERT_EQ(opener.running(), 0u) << c.body;
    ASSERT_EQ(reports.size(), c.reported ? 1u : 0u) << c.body;
    if (!c.reported) continue;
    EXPECT_EQ(reports[0].first, c.failed) << c.body;
    const std::string head = c.failed ? "cannot open \"https://example.org/page\": " + program
                                      : program + " on \"https://example.org/page\"";
    if (c.line) {
      EXPECT_EQ(reports[0].second, head + c.line) << c.body;
    } else {
      EXPECT_EQ(reports[0].second.rfind(head + " exited with status 1 (it said: xxx", 0), 0u);
      EXPECT_LT(reports[0].second.size(), SystemUrlOpener::kKeptOutput + 200);
    }
  }
}

// An opener that leaves a program of its own running (a browser) that holds its output: the
// report comes when the opener ends, not when that program does.
TEST(SystemUrlOpener, TheReportDoesNotWaitForWhatTheOpenerLeftRunning) {
  test::TempDir dir;
  const auto fifo = dir.path() / "release";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string program =
      scriptOpener(dir.path(), "opener",
                   "(read x < '" + fifo.string() + "'; echo late) &\necho started\nexit 2");
  std::vector<std::string> reports;
  SystemUrlOpener opener(program, [&](bool, const std::string& line) { reports.push_back(line); });
  ASSERT_TRUE(opener.open("https://example.org/"));
  for (int i = 0; i < 1000 && reports.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    opener.reap();
  }
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("exited with status 2 (it said: started)"), std::string::npos);
  std::ofstream(fifo) << "go\n";  // lets the program left running finish
  for (int i = 0; i < 100; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    opener.reap();
  }
  EXPECT_EQ(reports.size(), 1u);  // its later output is not a second report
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
