// The game's developer commands: validate scene files, list component types.
#pragma once
#include <filesystem>
#include <ostream>
#include <vector>

namespace kb {

int validateCommand(const std::vector<std::filesystem::path>& files, std::ostream& out, std::ostream& err);
int componentsCommand(std::ostream& out);

}  // namespace kb
