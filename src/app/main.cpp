// Kerbside: the program. Parses the command line and runs the game or a developer command.
#include <iostream>

#include "app/commands.h"
#include "app/game_app.h"
#include "app/options.h"

int main(int argc, char** argv) {
  kb::Options options;
  if (auto code = kb::parseOptions(argc, argv, options)) return *code;
  switch (options.command) {
    case kb::Options::Command::Validate: {
      std::vector<std::filesystem::path> files(options.files.begin(), options.files.end());
      return kb::validateCommand(files, std::cout, std::cerr);
    }
    case kb::Options::Command::Components:
      return kb::componentsCommand(std::cout);
    case kb::Options::Command::Settings:
      return kb::settingsCommand(options, std::cout, std::cerr);
    case kb::Options::Command::Play:
      break;
  }
  return kb::runGame(options);
}
