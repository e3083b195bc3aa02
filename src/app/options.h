// The game's command line.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kb {

struct Options {
  bool headless = false;
  bool verbose = false;  // the engine log on the terminal too (headless runs always print it)
  std::string scene;     // empty: the game's first scene
  std::optional<double> seconds;
  std::optional<long> frames;
  std::filesystem::path dataDir;  // empty: the user's data directory
  std::string screenshot;
  int level = 0;  // 1..10: start that level as if level selection had stored it
  bool autoplay = false;
  std::string record;
  std::string replay;
  std::string ads = "fill";  // the test ad network's mode (platform/adnetwork/ad_network_mode.h)
  unsigned adsSeed = 1;
  double adsInterstitialGap = 120.0;  // seconds between interstitials; 0: no gap
  int width = 1280;
  int height = 720;
  std::string quality;  // "low", "medium", "high"; empty: the saved choice, else medium
  bool gizmos = false;  // draw the designers' markers

  std::string commandLine;  // the options as given, for the log's start line

  enum class Command { Play, Settings, Validate, Components } command = Command::Play;
  std::vector<std::string> settingsArgs;
  std::vector<std::string> files;
};

// Parses the command line; returns an exit code when the program should stop at once
// (after --help, or with a message for a bad option).
std::optional<int> parseOptions(int argc, char** argv, Options& out);

// The line a run's log starts with: the time (UTC), the game's version and its options.
std::string logStartLine(const Options& options);

}  // namespace kb
