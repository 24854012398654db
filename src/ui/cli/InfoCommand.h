#pragma once
// kelvora-cli info: what a user needs to tell which program and data they have.
#include <optional>
#include <string>

namespace kelvora {

// Prints the data file's path, the date of its data (its modified time, as the window's banner
// shows it), its record count and the program version. 0 when the data loaded, 2 otherwise.
struct InfoOptions {
    std::optional<std::string> data;
};

int RunInfoCommand(const InfoOptions& options);

}  // namespace kelvora
