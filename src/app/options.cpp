#include "app/options.h"

#include <CLI/CLI.hpp>

namespace kb {

std::optional<int> parseOptions(int argc, char** argv, Options& o) {
  CLI::App app{"Kerbside: walk to the car, drive it through town and park it in the marked bay."};
  app.set_help_all_flag("--help-all", "Show help for every command");
  app.add_flag("--headless", o.headless,
               "Run with no window and no sound, at a fixed 1/60 s a frame");
  app.add_option("--scene", o.scene, "Start in this scene instead of the first one");
  auto* secs = app.add_option("--seconds", o.seconds, "Stop after this many seconds of play")
                   ->check(CLI::PositiveNumber);
  app.add_option("--frames", o.frames, "Stop after this many frames")
      ->check(CLI::PositiveNumber)
      ->excludes(secs);
  app.add_option("--data-dir", o.dataDir, "Keep saved settings and progress in this directory");
  app.add_option("--screenshot", o.screenshot,
                 "Render, write the last frame to this PNG file and exit");
  app.add_option("--level", o.level, "Start this level (1-10) as if level selection had stored it")
      ->check(CLI::Range(1, 10));
  app.add_flag("--autoplay", o.autoplay,
               "Play the stored level with the game's own driver; exit 0 when it is completed");
  auto* record = app.add_option("--record", o.record,
                                "Record the player's input with frame times into this file (written at the end)");
  auto* replay = app.add_option("--replay", o.replay,
                                "Replay a session recorded with --record; ends when the recording ends")
                     ->check(CLI::ExistingFile);
  app.add_flag("--gizmos", o.gizmos, "Draw the markers scenes place for their designers");
  app.add_option(
         "--ads", o.ads,
         "Behaviour of the test ad network: fill (every ad loads), nofill (none does), offline (no "
         "connection), slow (long loads), flaky (loads and shows fail at random, see --ads-seed)")
      ->check(CLI::IsMember({"fill", "nofill", "offline", "slow", "flaky"}));
  app.add_option("--ads-seed", o.adsSeed, "Seed of the flaky ad network's random failures");
  app.add_option("--width", o.width, "Window width")->check(CLI::Range(160, 7680));
  app.add_option("--height", o.height, "Window height")->check(CLI::Range(120, 4320));

  // A replay starts where its recording started and runs as long as it did.
  // With --screenshot, the picture is the replay's last frame.
  for (const char* other : {"--scene", "--level", "--autoplay", "--seconds", "--frames"})
    replay->excludes(app.get_option(other));
  record->excludes(replay)->excludes(app.get_option("--screenshot"));

  auto* settings = app.add_subcommand(
      "settings",
      "Read and write saved settings: list | get KEY | set KEY VALUE [--float] | reset");
  settings->prefix_command();  // everything after "settings" is the command's own
  auto* validate = app.add_subcommand("validate", "Check scene files without running them");
  validate->add_option("files", o.files, "Scene files, or directories of them")->required()->check(CLI::ExistingPath);
  app.add_subcommand("components", "List every component type with its fields and operations");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  }
  if (settings->parsed()) {
    o.command = Options::Command::Settings;
    for (auto& extra : settings->remaining()) o.settingsArgs.push_back(extra);
    // "--data-dir DIR" may also come after the word "settings".
    for (std::size_t i = 0; i + 1 < o.settingsArgs.size(); ++i)
      if (o.settingsArgs[i] == "--data-dir") {
        o.dataDir = o.settingsArgs[i + 1];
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

}  // namespace kb
