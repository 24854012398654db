#pragma once
#include <string>

#include "app/KeywordSearch.h"
#include "ui/cli/CommandLine.h"

namespace kelvora {

// kelvora-cli search [--data FILE] [--pick N [--drop-pref] [--mark] [--address] [--caller]]
//                    [--] KEYWORD...
// Exit status: 0 found (or picked), 1 nothing found, 2 error.
int RunSearchCommand(const CommandArguments& arguments);

// Why a search that found no keyword or no records did not run, in Japanese and English.
std::string SearchFailureMessage(const SearchOutcome& outcome);

}  // namespace kelvora
