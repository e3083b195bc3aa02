// The game executable as a player or a script runs it: headless runs, settings across
// processes, validation, and clear errors for bad input.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "support/kerbside_run.h"
#include "support/world.h"

namespace {

using kb::test::Outcome;

// The arguments travel as one string that a shell has to split: the cases below rely on quotes for
// empty or spaced values and on $(printf ...) for raw bytes. Paths are pasted in unquoted.
Outcome run(const std::string& args) {
  return kb::test::runKerbside(args);
}

TEST(CommandLine, HeadlessRunPrintsTheSceneLogAndEnds) {
  kb::test::TempDir data;
  const Outcome r =
      run("--headless --scene CoreDemo --seconds 2 --data-dir " + data.path().string());
  EXPECT_EQ(r.code, 0) << r.out;
  // Beat 3 must have come by two seconds and beat 5 must not. Beat 4 is left unchecked, so the
  // test does not depend on which side of the end it falls.
  EXPECT_NE(r.out.find("CoreDemo: beat 3"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("CoreDemo: beat 5"), std::string::npos) << r.out;
}

TEST(CommandLine, APlayedGameKeepsItsLogInTheDataDirectoryAndOffTheTerminal) {
  kb::test::TempDir data;
  const std::string args = "--scene CoreDemo --seconds 1 --data-dir " + data.path().string();
  const Outcome quiet = run(args);
  // Without --headless this run needs a window, so a machine that cannot make one skips the test
  // instead of failing it.
  if (kb::test::noGraphicsHere(quiet)) GTEST_SKIP() << quiet.out;
  EXPECT_EQ(quiet.code, 0) << quiet.out;
  // The same beat line is looked for in both places: absent from the output here, present in
  // kerbside.log below. Checking only one would not show that the log had moved.
  EXPECT_EQ(quiet.out.find("CoreDemo: beat 1"), std::string::npos) << quiet.out;
  std::ifstream log(data.path() / "kerbside.log");
  const std::string logged{std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>()};
  EXPECT_NE(logged.find("CoreDemo: beat 1"), std::string::npos) << logged;
  // With --verbose the line must come back to the output. This second run shares the data
  // directory, so the log file has to be read before it starts.
  EXPECT_NE(run(args + " --verbose").out.find("CoreDemo: beat 1"), std::string::npos);
}

TEST(CommandLine, BadInputGetsAClearErrorAndANonZeroExit) {
  struct Case {
    std::string args;
    const char* says;
  } cases[] = {
      {"--headless --scene NoSuchScene --frames 1", "there is no scene \"NoSuchScene\""},
      {"--no-such-option", "--no-such-option"},
      {"--headless --seconds -3", "--seconds"},
      {"settings set Cash lots", "not a whole 32-bit number"},
      {"--headless --seconds nan", "--seconds"},
      {"--headless --seconds inf", "--seconds"},
      {"--headless --frames 99999999999999999999", "--frames"},
      {"--headless --frames 1 --scene " + std::string(300, 'S'), "longer than a file name"},
      {"validate /proc/self/mem", "/proc/self/mem: cannot be read"},
      {"--data-dir '' settings list", "--data-dir"},
      {"settings --data-dir '' list", "--data-dir"},
      {"settings set \"$(printf 'Ca\\001sh')\" 5", "control character"},
      {"settings set \"$(printf 'Ca\\377sh')\" 5", "not valid UTF-8"},
      {"--headless --frames 1 --ads sometimes",
       "--ads: sometimes not in {fill,nofill,offline,slow,flaky}"},
      {"--headless --frames 1 --ads-seed many", "--ads-seed"},
      // Numbers are plain decimal digits: no prefix, sign, leading zero, space or exponent.
      {"--headless --frames 1 --level 0x1", "--level"},
      {"--headless --frames 1 --level +1", "--level"},
      {"--headless --frames 1 --level 01", "--level"},
      {"--headless --frames 1 --level ' 1'", "--level"},
      {"--headless --frames 1e2", "--frames"},
      {"--headless --seconds ' 2'", "--seconds"},
      {"--headless --seconds +2", "--seconds"},
      {"--headless --frames 1 --width 0x500", "--width"},
      {"--headless --frames 1 --ads-seed -1", "--ads-seed"},
      // Empty values.
      {"--headless --frames 1 --scene ''", "the scene name must not be empty"},
      {"--headless --frames 1 --ads-seed ''", "--ads-seed"},
  };
  // One data directory serves every case. Its option goes in front of the case's own arguments, so
  // the two cases with an empty --data-dir give that option a second time.
  kb::test::TempDir data;
  for (auto& c : cases) {
    const Outcome r = run("--data-dir " + data.path().string() + " " + c.args);
    // Any non-zero code will do here. The message is matched as a substring, so a case that lists
    // only an option's name asks no more than that the error mentions it.
    EXPECT_NE(r.code, 0) << c.args;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << "\n" << r.out;
    // An uncaught C++ exception also ends in a non-zero exit, and its text could even contain the
    // expected words. The runtime's "terminate" message tells such a crash from a reported error.
    EXPECT_EQ(r.out.find("terminate"), std::string::npos) << r.out;
  }
}

TEST(CommandLine, VersionPrintsTheVersionAndPlainNumbersAreTaken) {
  const Outcome version = run("--version");
  EXPECT_EQ(version.code, 0);
  // Searching backwards from position 0 can match only at the very start, so this means "begins
  // with" and gives 0 on success.
  EXPECT_EQ(version.out.rfind("kerbside ", 0), 0u) << version.out;
  kb::test::TempDir data;
  // The values sit next to the refused forms above: 10 and a lone 0 are taken although 01 is not,
  // and 0.5 shows that seconds may have a fraction.
  EXPECT_EQ(run("--headless --scene CoreDemo --seconds 0.5 --level 10 --ads-seed 0 --data-dir " +
                data.path().string())
                .code,
            0);
}

TEST(CommandLine, SettingsWrittenByOneProcessAreReadByTheNext) {
  kb::test::TempDir data;
  // The leading space lets this be appended directly to a command.
  const std::string dir = " --data-dir " + data.path().string();
  EXPECT_EQ(run("settings set Cash 1500" + dir).code, 0);
  const Outcome r = run("settings get Cash" + dir);
  EXPECT_EQ(r.code, 0);
  // The whole output is compared, not searched: a script reading the value must get the number and
  // a newline, with nothing around them.
  EXPECT_EQ(r.out, "1500\n");
  // A key that was never written is an error with exit code 1, so a script can tell it from a
  // stored value.
  const Outcome missing = run("settings get Level_Number" + dir);
  EXPECT_EQ(missing.code, 1);
  EXPECT_NE(missing.out.find("no such key \"Level_Number\""), std::string::npos) << missing.out;
}

TEST(CommandLine, ValidateNamesTheBrokenField) {
  kb::test::TempDir dir;
  const auto file = dir.path() / "Broken.json";
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the other process opens it.
  std::ofstream(file)
      << R"({"objects": [{"name": "Hud", "components": [{"type": "Spinner", "degreesPerSecond": "fast"}]}]})";
  const Outcome r = run("validate " + file.string());
  EXPECT_EQ(r.code, 1);
  // The message follows the path into the file: object Hud, component Spinner, field
  // degreesPerSecond, where the text "fast" stands in place of a number.
  EXPECT_NE(r.out.find("Hud: Spinner.degreesPerSecond: expected float"), std::string::npos)
      << r.out;
  EXPECT_EQ(run("validate " + (kb::test::assetDir() / "scenes" / "CoreDemo.json").string()).code,
            0);
}

TEST(CommandLine, ValidateADirectoryChecksEveryFileUnderIt) {
  kb::test::TempDir dir;
  // An output stream does not create folders, so levels has to exist before Bad.json is written
  // into it.
  std::filesystem::create_directories(dir.path() / "levels");
  std::ofstream(dir.path() / "Good.json") << R"({"objects": []})";
  std::ofstream(dir.path() / "levels" / "Bad.json") << R"({"objects": [{"name": "Cone", "oops": 1}]})";
  const Outcome r = run("validate " + dir.path().string());
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.out.find("Good.json: ok"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Bad.json: Cone: unknown key \"oops\""), std::string::npos) << r.out;
  // The good file counts as checked too, giving 2 files and 1 problem. The newline in the pattern
  // pins the singular: "1 problems" would not match.
  EXPECT_NE(r.out.find("2 files checked, 1 problem\n"), std::string::npos) << r.out;
  // Nothing to check is not a success: an empty folder, a folder of other files.
  kb::test::TempDir empty;
  std::ofstream(empty.path() / "notes.txt") << "not a scene";
  // The second place is a directory the kernel fills with entries that are not scenes, so having
  // files in it must not be enough to pass.
  for (const std::string& where : {empty.path().string(), std::string("/proc/self/fdinfo")}) {
    const Outcome none = run("validate " + where);
    EXPECT_EQ(none.code, 1) << none.out;
    EXPECT_NE(none.out.find("validate: no scene file"), std::string::npos) << none.out;
  }
  EXPECT_EQ(run("validate " + (kb::test::assetDir() / "scenes").string()).code, 0) << "every shipped scene file";
}

TEST(CommandLine, ValidateChecksBakedNavigationMeshesAgainstTheirScenes) {
  // The shipped bakes are sound; a stale one is only warned of (the level builds its mesh at
  // load), a damaged one fails.
  const Outcome shipped = run("validate " + (kb::test::assetDir() / "scenes" / "nav").string());
  EXPECT_EQ(shipped.code, 0) << shipped.out;
  EXPECT_NE(shipped.out.find(".nav: "), std::string::npos) << "the levels with guards are baked";
  kb::test::TempDir dir;
  std::filesystem::create_directories(dir.path() / "nav");
  // Only the bakes are copied. The new nav folder's parent holds no scenes, which is what makes
  // each copy stale without changing a byte of it.
  for (const auto& e : std::filesystem::directory_iterator(kb::test::assetDir() / "scenes" / "nav"))
    std::filesystem::copy_file(e.path(), dir.path() / "nav" / e.path().filename());
  const Outcome stale = run("validate " + (dir.path() / "nav").string());
  EXPECT_EQ(stale.code, 0) << stale.out;
  EXPECT_NE(stale.out.find("warning: "), std::string::npos) << stale.out;
  EXPECT_NE(stale.out.find("GamePlay.json, which is gone"), std::string::npos) << stale.out;
  // The damaged file joins the stale copies that have just passed with code 0, so it alone
  // accounts for the change to code 1.
  std::ofstream(dir.path() / "nav" / "0123456789abcdef.nav") << "not a mesh";
  const Outcome bad = run("validate " + (dir.path() / "nav").string());
  EXPECT_EQ(bad.code, 1);
  EXPECT_NE(bad.out.find("0123456789abcdef.nav: is not a baked navigation mesh"), std::string::npos)
      << bad.out;
}

TEST(CommandLine, ComponentsListsFieldsAndOperations) {
  const Outcome r = run("components");
  EXPECT_EQ(r.code, 0);
  // The pattern spans two lines, so message must be the first thing listed under Heartbeat,
  // indented by two spaces.
  EXPECT_NE(r.out.find("component Heartbeat\n  field message: string"), std::string::npos) << r.out;
}

}  // namespace
