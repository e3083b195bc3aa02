// Things other than regular files where the game keeps or writes its files: a FIFO, a device, a
// symbolic link. Each gets one line naming it and the documented exit, and nothing hangs.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>

#include "support/kerbside_run.h"
#include "support/world.h"

namespace {

using kb::test::Outcome;
namespace fs = std::filesystem;

// As runKerbside, but a run that hangs is ended after a while and shows as exit 124.
Outcome runWithin(const std::string& args) {
  return kb::test::runShell("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy timeout -k 5 60 " +
               std::string(KERBSIDE_BINARY) + " " + args + " 2>&1");
}

std::string contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct SpecialCase {
  const char* name;
  std::function<void(const fs::path& dir)> prepare;
  std::string args;  // after --data-dir DIR; "@" stands for DIR
  int code;          // the exit code expected
  const char* says;
};

std::string withDir(std::string args, const fs::path& dir) {
  for (std::size_t at; (at = args.find('@')) != std::string::npos;)
    args.replace(at, 1, dir.string());
  return args;
}

void fifo(const fs::path& path) {
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path;
}

TEST(SpecialFiles, AreRefusedWithOneLineAndNothingHangs) {
  const std::string play = "--headless --scene CoreDemo --frames 2";
  const SpecialCase cases[] = {
      {"settings.db a FIFO", [](auto& d) { fifo(d / "settings.db"); }, play, 0,
       "settings.db (it is a FIFO); it is left as it is; settings are kept in memory only"},
      {"journal a FIFO", [](auto& d) { fifo(d / "settings.db-journal"); }, play, 0,
       "settings.db-journal (it is a FIFO)"},
      {"settings list, journal a FIFO", [](auto& d) { fifo(d / "settings.db-journal"); },
       "settings list", 1, "settings.db-journal (it is a FIFO)"},
      {"settings get, store a FIFO", [](auto& d) { fifo(d / "settings.db"); }, "settings get Cash",
       1, "settings.db (it is a FIFO)"},
      {"settings set, wal a FIFO", [](auto& d) { fifo(d / "settings.db-wal"); },
       "settings set Cash 5", 1, "settings.db-wal (it is a FIFO)"},
      {"log a FIFO", [](auto& d) { fifo(d / "kerbside.log"); }, play, 0,
       "kerbside.log is a FIFO; this run's log is not kept"},
      {"settings.db a directory", [](auto& d) { fs::create_directory(d / "settings.db"); }, play, 0,
       "settings.db (it is a directory)"},
      {"--record to a FIFO", [](auto& d) { fifo(d / "out.jsonl"); }, play + " --record @/out.jsonl",
       2, "out.jsonl\" is a FIFO; only a regular file can be written"},
      {"--screenshot to a device", [](auto&) {}, "--screenshot /dev/full --frames 1", 2,
       "\"/dev/full\" is a device"},
      {"--screenshot to a FIFO", [](auto& d) { fifo(d / "shot.png"); },
       "--screenshot @/shot.png --frames 1", 2, "shot.png\" is a FIFO"},
  };
  for (const SpecialCase& c : cases) {
    kb::test::TempDir data;
    c.prepare(data.path());
    const Outcome r =
        runWithin("--data-dir " + data.path().string() + " " + withDir(c.args, data.path()));
    EXPECT_EQ(r.code, c.code) << c.name << "\n" << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << c.name << "\n" << r.out;
  }
}

TEST(SpecialFiles, SymbolicLinksInTheDataDirectoryAndForOutputsAreNotFollowed) {
  kb::test::TempDir data;
  kb::test::TempDir elsewhere;
  const fs::path target = elsewhere.path() / "precious.txt";
  std::ofstream(target) << "keep me";

  // The log: refused, its target untouched; the game still runs.
  fs::create_symlink(target, data.path() / "kerbside.log");
  Outcome r =
      runWithin("--headless --scene CoreDemo --frames 2 --data-dir " + data.path().string());
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("kerbside.log is a symbolic link"), std::string::npos) << r.out;
  EXPECT_EQ(contents(target), "keep me");

  // The store: refused; the linked file gets no table of ours.
  fs::remove(data.path() / "settings.db");
  fs::create_symlink(target, data.path() / "settings.db");
  r = runWithin("settings set Cash 5 --data-dir " + data.path().string());
  EXPECT_EQ(r.code, 1) << r.out;
  EXPECT_NE(r.out.find("settings.db (it is a symbolic link)"), std::string::npos) << r.out;
  EXPECT_EQ(contents(target), "keep me");

  // An output file.
  fs::remove(data.path() / "settings.db");
  fs::create_symlink(target, data.path() / "session.jsonl");
  r = runWithin("--headless --scene CoreDemo --frames 2 --record " +
                (data.path() / "session.jsonl").string());
  EXPECT_EQ(r.code, 2) << r.out;
  EXPECT_NE(r.out.find("is a symbolic link"), std::string::npos) << r.out;
  EXPECT_EQ(contents(target), "keep me");
}

TEST(SpecialFiles, AReaderThatGoesAwayIsAnErrorNotASignal) {
  // The reader (`true`) has long gone when the listing is written. Exit 141 would be SIGPIPE.
  kb::test::TempDir data;
  const std::string dir = " --data-dir " + data.path().string();
  ASSERT_EQ(runWithin("settings set Cash 5" + dir).code, 0);
  const Outcome gone = kb::test::runShell("exec 3>&1; { { sleep 1; " + std::string(KERBSIDE_BINARY) + dir +
                             " settings list 2>&3; echo \"exit $?\" >&3; } | true; } 2>&1");
  EXPECT_NE(gone.out.find("exit 1"), std::string::npos) << gone.out;
  EXPECT_NE(gone.out.find("cannot write the output"), std::string::npos) << gone.out;
}

}  // namespace
