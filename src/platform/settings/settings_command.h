// `kerbside settings list|get|set|reset`: reads and writes the saved-settings store
// from the command line, for developers and testers.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace kb {

// `args` are the words after "settings". Returns the exit code: 0 on success, 1 when the
// store cannot be saved to, 2 for a usage error or a value that does not parse (in which
// case nothing is written).
int runSettingsCommand(const std::vector<std::string>& args, const std::filesystem::path& dataDir,
                       std::ostream& out, std::ostream& err);

}  // namespace kb
