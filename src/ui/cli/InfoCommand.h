#pragma once
// kelvora-cli info and --version: what a user needs to tell which program and data they have.
#include <string>
#include <vector>

namespace kelvora {

// Prints the data file's path, the date of its data (its modified time, as the window's banner
// shows it), its record count and the program version. 0 when the data loaded, 2 otherwise.
int RunInfoCommand(const std::vector<std::string>& arguments);

// Prints "kelvora-cli" and the program version.
int RunVersionCommand(const std::vector<std::string>& arguments);

}  // namespace kelvora
