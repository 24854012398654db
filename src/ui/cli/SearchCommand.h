#pragma once
#include "ui/cli/CommandLine.h"

namespace kelvora {

// kelvora-cli search [--data FILE] [--pick N [--drop-pref] [--mark] [--address] [--caller]]
//                    [--] KEYWORD...
// Exit status: 0 found (or picked), 1 nothing found, 2 error.
int RunSearchCommand(const CommandArguments& arguments);

}  // namespace kelvora
