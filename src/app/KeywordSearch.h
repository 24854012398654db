#pragma once
// The keyword search as the window and kelvora-cli both run it: the keyword box's cleaning, the
// checks before the scan, the scan in file order and the status text.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "postal/RecordStore.h"

namespace kelvora {

// Removes every platform line end (lineEnd, as the desktop gives it) in one pass (CR LF on
// Windows: a pair that the removal brings together stays a pair of separate characters; LF
// elsewhere), then every remaining CR.
std::u16string CleanKeyword(std::u16string_view text, std::u16string_view lineEnd);

enum class SearchStatus {
    NoRecords,  // the record store is empty: text is the warning, the program ends
    NoKeyword,  // the keyword is empty: text is the message, nothing else changes
    Searched,   // text is the status line, matches the matching records
};

struct SearchOutcome {
    SearchStatus status;
    std::u16string text;
    std::vector<std::uint32_t> matches;  // record indices in file order
};

// What the window does while a search runs: scanStarts once the checks have passed, before the
// scan; progress with the index of each record examined (see FindMatches).
struct SearchSteps {
    std::function<void()> scanStarts = [] {};
    std::function<void(size_t)> progress = [](size_t) {};
};

// The status line after a search that listed count records.
std::u16string SearchStatusText(size_t count);

// Searches the records for the keyword (as the keyword box holds it: cleaned).
SearchOutcome SearchKeyword(const RecordStore& records, std::u16string_view keyword,
                            const SearchSteps& steps = {});

}  // namespace kelvora
