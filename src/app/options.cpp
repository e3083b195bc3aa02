/*
 * Turns the command line into an Options value, or into an exit code when the program should stop.
 * Validators test an option's text before the CLI11 library converts it into the bound field; an
 * empty string from a validator accepts the text, anything else becomes the error message. After
 * the parse the subcommand decides Options::command, and the words after "settings" are kept for
 * that command, apart from a --data-dir pair. The joined arguments are stored as well, and
 * logStartLine puts them into the line that opens a run's log.
 */
#include "app/options.h"

#include <CLI/CLI.hpp>
#include <ctime>
#include <iostream>
#include <optional>

#include "platform/checks/input_checks.h"
#include "platform/checks/output_file.h"

namespace kb {

namespace {

// At the headless 1/60 s a frame this comes to 60,000,000 frames, a count that fits even a 32-bit
// long in runHeadless.
constexpr double kMaxSeconds = 1e6;  // eleven and a half days of play
constexpr long kMaxFrames = 100'000'000;

// Numbers on the command line are written plainly: decimal digits, with a fraction where one
// is allowed, and nothing else: no sign, no 0x, no spaces, no exponent, no leading zero.
bool plainDecimal(const std::string& text, bool fraction) {
  // Where no fraction is allowed, point stays npos and whole is the entire text, so the dot in 1.5
  // fails the digit test.
  const std::size_t point = fraction ? text.find('.') : std::string::npos;
  const std::string whole = text.substr(0, point);
  // A single 0 may stand before the point, so 0.5 passes, while 05 and .5 are refused here.
  if (whole.empty() || (whole.size() > 1 && whole[0] == '0')) return false;
  auto digits = [](const std::string& part) {
    return !part.empty() && part.find_first_not_of("0123456789") == std::string::npos;
  };
  // Only the first point splits the text: 1.2.3 leaves 2.3, whose point is not a digit, and "1."
  // leaves nothing, so both are refused.
  return digits(whole) && (point == std::string::npos || digits(text.substr(point + 1)));
}

// Checks the spelling and not the size; options with limits combine it with CLI::Range.
CLI::Validator wholeNumberCheck() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        if (!plainDecimal(text, false))
          return "expected a whole number in plain decimal digits, not " + checks::quoted(text);
        return {};
      },
      "NUMBER");
}

// Validators see the option's text before it is converted, so a value that would not convert
// cleanly (nan, 1e400, twenty digits) is refused here with a message naming the option.
// Seconds above 0 (or from 0, where 0 means none) and at most `most`.
CLI::Validator secondsCheck(double most = kMaxSeconds, bool zeroAllowed = false) {
  return CLI::Validator(
      [most, zeroAllowed](std::string& text) -> std::string {
        const std::optional<double> v =
            plainDecimal(text, true) ? checks::parseNumber<double>(text) : std::nullopt;
        // An empty v covers both a bad spelling and text that did not parse, and it is tested
        // first because the other conditions dereference v. A value equal to the limit passes.
        if (!v || (zeroAllowed ? *v < 0.0 : *v <= 0.0) || *v > most)
          return std::string("expected a number of seconds ") +
                 (zeroAllowed ? "from 0 to " : "above 0 and at most ") +
                 std::to_string(long(most)) + ", not " + checks::quoted(text);
        return {};
      },
      "SECONDS");
}

CLI::Validator framesCheck() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        const std::optional<long> v =
            plainDecimal(text, false) ? checks::parseNumber<long>(text) : std::nullopt;
        if (!v || *v <= 0 || *v > kMaxFrames)
          return "expected a whole number of frames from 1 to " + std::to_string(kMaxFrames) +
                 ", not " + checks::quoted(text);
        return {};
      },
      "FRAMES");
}

CLI::Validator pathCheck() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        if (std::string bad = checks::checkPath(text); !bad.empty())
          return "the path " + checks::quoted(text) + " " + bad;
        return {};
      },
      "PATH");
}

// A file the game writes: refused at once when something other than a regular file is there
// (a FIFO would block, a device would swallow it), rather than after the whole run.
CLI::Validator outputCheck() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        if (std::string kind = checks::checkRegularOrMissing(text); !kind.empty())
          return checks::quoted(text) + " " + kind + "; only a regular file can be written";
        return {};
      },
      "FILE");
}

CLI::Validator sceneCheck() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        // This has to come before the file name check, which sees the name with .json added and so
        // never gets an empty text.
        if (text.empty()) return "the scene name must not be empty";
        if (std::string bad = checks::checkFileName(text + ".json"); !bad.empty())
          return "the scene name " + checks::quoted(text) + " " + bad;
        return {};
      },
      "NAME");
}

}  // namespace

// Returns no value when the program should go on, 0 after help or version text, and 2 for a
// refused command line. Pass a fresh Options: commandLine is appended to, and after a refusal o
// may be partly filled, so main starts over with a new one when a browser run goes on.
std::optional<int> parseOptions(int argc, char** argv, Options& o) {
  CLI::App app{"Kerbside: walk to the car, drive it through town and park it in the marked bay."};
  app.set_help_all_flag("--help-all", "Show help for every command");
  app.set_version_flag("--version", std::string("kerbside ") + KERBSIDE_VERSION);
  app.add_flag("--headless", o.headless,
               "Run with no window and no sound, at a fixed 1/60 s a frame");
  app.add_flag("--verbose", o.verbose,
               "Print the engine log on the terminal (headless runs always do)");
  app.add_option("--scene", o.scene, "Start in this scene instead of the first one")
      ->check(sceneCheck());
  auto* secs = app.add_option("--seconds", o.seconds, "Stop after this many seconds of play")
                   ->check(secondsCheck());
  // runHeadless looks at frames first and would ignore seconds if both were set, so the two
  // exclude each other.
  app.add_option("--frames", o.frames, "Stop after this many frames")
      ->check(framesCheck())
      ->excludes(secs);
  app.add_option("--data-dir", o.dataDir, "Keep saved settings and progress in this directory")
      ->check(pathCheck());
  app.add_option("--screenshot", o.screenshot,
                 "Render, write the last frame to this PNG file and exit")
      ->check(pathCheck() & outputCheck());
  // Range tests the value and wholeNumberCheck the spelling: 07 is refused although 7 is in range.
  // Leaving the option out keeps level at 0, which GameRun::start takes as no level asked for.
  app.add_option("--level", o.level, "Start this level (1-10) as if level selection had stored it")
      ->check(wholeNumberCheck() & CLI::Range(1, 10));
  app.add_flag("--autoplay", o.autoplay,
               "Play the stored level with the game's own driver; exit 0 when it is completed");
  auto* record =
      app.add_option(
             "--record", o.record,
             "Record the player's input with frame times into this file (written at the end)")
          ->check(pathCheck() & outputCheck());
  auto* replay =
      app.add_option("--replay", o.replay,
                     "Replay a session recorded with --record; ends when the recording ends")
          ->check(pathCheck() & CLI::ExistingFile);
  app.add_flag("--gizmos", o.gizmos, "Draw the markers scenes place for their designers");
  app.add_option(
         "--ads", o.ads,
         "Behaviour of the test ad network: fill (every ad loads), nofill (none does), offline (no "
         "connection), slow (long loads), flaky (loads and shows fail at random, see --ads-seed)")
      ->check(CLI::IsMember({"fill", "nofill", "offline", "slow", "flaky"}));
  app.add_option("--ads-seed", o.adsSeed, "Seed of the flaky ad network's random failures")
      ->check(wholeNumberCheck());
  // The limit is one day in seconds, and the true argument lets 0 through, which --seconds
  // refuses.
  app.add_option("--ads-interstitial-gap", o.adsInterstitialGap,
                 "Seconds the test ad network leaves between two interstitials (0: no gap; "
                 "default 120); it also shows none before a first completed level, nor on a "
                 "pause shorter than 3 s")
      ->check(secondsCheck(86400.0, true));
  app.add_option("--width", o.width, "Window width")
      ->check(wholeNumberCheck() & CLI::Range(160, 7680));
  app.add_option("--height", o.height, "Window height")
      ->check(wholeNumberCheck() & CLI::Range(120, 4320));
  // With ignore_case, IsMember also rewrites the text to the spelling in its set, so HIGH is
  // stored as high and later code can compare in lower case.
  app.add_option(
         "--quality", o.quality,
         "Drawing quality: low, medium or high (shadow detail, anti-aliasing, draw distance); "
         "default: the saved choice, else low on a software rasteriser and medium on a GPU")
      ->check(CLI::IsMember({"low", "medium", "high"}, CLI::ignore_case));

  // A replay starts where its recording started and runs as long as it did.
  // With --screenshot, the picture is the replay's last frame.
  for (const char* other : {"--scene", "--level", "--autoplay", "--seconds", "--frames"})
    replay->excludes(app.get_option(other));
  // runGame returns from its screenshot branch without calling GameRun::finish, which is where a
  // recording is written, so --record cannot be combined with --screenshot.
  record->excludes(replay)->excludes(app.get_option("--screenshot"));

  auto* settings = app.add_subcommand(
      "settings",
      "Read and write saved settings: list | get KEY | set KEY VALUE [--float] | reset");
  settings->prefix_command();  // everything after "settings" is the command's own
  auto* validate = app.add_subcommand("validate", "Check scene files without running them");
  validate->add_option("files", o.files, "Scene files, or directories of them")
      ->required()
      ->check(pathCheck() & CLI::ExistingPath);
  app.add_subcommand("components", "List every component type with its fields and operations");

  // Starts at 1 to leave out the program's name. The arguments are joined by single spaces without
  // added quotes, so one that contains a space looks like two; the result is for the log and is
  // not parsed again.
  for (int i = 1; i < argc; ++i)
    o.commandLine += (i > 1 ? " " : "") + checks::printable(argv[i], checks::kMaxQuotedBytes);
  try {
    // CLI11 throws for --help and --version as well as for bad input; app.exit prints the matching
    // text to the terminal.
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // --help and --version end with 0; every refused command line with 2, as the README says.
    return app.exit(e) == 0 ? 0 : 2;
  }
  auto refuse = [](const std::string& message) -> std::optional<int> {
    std::cerr << "kerbside: " << message << "\n";
    return 2;
  };
  // With no subcommand none of these branches runs and command keeps its default, Play.
  if (settings->parsed()) {
    o.command = Options::Command::Settings;
    for (auto& extra : settings->remaining()) o.settingsArgs.push_back(extra);
    // "--data-dir DIR" may also come after the word "settings".
    for (std::size_t i = 0; i + 1 < o.settingsArgs.size(); ++i)
      if (o.settingsArgs[i] == "--data-dir") {
        // The words after "settings" are not parsed as options, so the validator on --data-dir
        // does not see this path and the same check is made here by hand.
        if (std::string bad = checks::checkPath(o.settingsArgs[i + 1]); !bad.empty())
          return refuse("--data-dir: the path " + checks::quoted(o.settingsArgs[i + 1]) + " " +
                        bad);
        o.dataDir = o.settingsArgs[i + 1];
        // Removes the option and its value, so that "list --data-dir saves" leaves just "list" for
        // the settings command. A directory given here replaces one given before the word
        // "settings". The erase shifts the later words, and the loop ends right after it.
        o.settingsArgs.erase(o.settingsArgs.begin() + i, o.settingsArgs.begin() + i + 2);
        break;
      }
  } else if (validate->parsed()) {
    o.command = Options::Command::Validate;
  } else if (app.got_subcommand("components")) {
    o.command = Options::Command::Components;
  }
  return std::nullopt;
}

std::string logStartLine(const Options& options) {
  // The clock is read at the call, so the line shows when the log was opened rather than when the
  // process began.
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  // The formatted time takes 23 characters and a terminating null, so it fits; a longer format
  // needs a larger buffer, because strftime leaves the contents unspecified when they do not fit.
  char when[32];
  std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S UTC", &utc);
  return std::string("--- ") + when + ": kerbside " + KERBSIDE_VERSION + " started" +
         (options.commandLine.empty() ? "" : " with " + options.commandLine) + " ---";
}

}  // namespace kb
