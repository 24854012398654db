#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "app/KeywordSearch.h"

namespace kelvora {

struct SearchOptions {
    std::optional<std::string> data;
    std::optional<std::size_t> pick;
    bool dropPrefecture = false, postalMark = false, withAddress = false, caller = false;
    bool reading = false;
    std::string format = "text";
    std::vector<std::string> operands;  // the keyword's words
};

// kelvora-cli search [--data FILE] [--pick N [--drop-pref] [--mark] [--address] [--caller]]
//                    [--reading] [--format text|json] [--] KEYWORD...
// Exit status: 0 found (or picked), 1 nothing found, 2 error.
int RunSearchCommand(const SearchOptions& options);

// Why a search that found no keyword or no records did not run, in Japanese and English.
std::string SearchFailureMessage(const SearchOutcome& outcome);

}  // namespace kelvora
