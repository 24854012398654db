#pragma once
// kelvora-cli's commands: the table of commands, options and help texts, and the dispatch.
#include <string>
#include <vector>

#include "ui/cli/CommandLine.h"

namespace kelvora {

// Runs kelvora-cli with its arguments (after the program's name) and returns the exit status:
// COMMAND [ARGUMENTS...], help [COMMAND], --help, -h or --version.
int RunCommandLine(const std::vector<std::string>& arguments);

}  // namespace kelvora
