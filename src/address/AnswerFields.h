#pragma once
// The fields every program-facing output gives of a record and of an address's answer (UTF-8):
// the JSON rows, the columns added to TSV and CSV, and the Python module all take them from here.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "address/AddressIndex.h"
#include "address/AddressMatcher.h"
#include "postal/RecordStore.h"

namespace kelvora {

// One record of the data file, split as the address index splits it ("" where the index has no
// such part, or where there is no index).
struct RecordFields {
    std::string code;  // ddd-dddd
    std::string prefecture, city, town;
    std::string prefectureReading, cityReading, townReading;  // katakana, as in the index
    std::string office;   // the business office's or post-office box holder's name, or ""
    std::string address;  // as the rows print it, without the office's name
};

// What the address matcher found for one address.
struct AddressAnswer {
    std::string input;
    std::string code;     // ddd-dddd, or "" when not decided
    RecordFields record;  // the matched record, all "" when none
    std::string level;    // MatchLevelName
    std::string rest;
    std::string reason;  // "" when a code is given, else an AddressReason
    std::string formerName;
    std::vector<RecordFields> candidates;  // file order; only the code where no record is known
};

// "ddd-dddd" for seven digits; anything else as it is.
std::string DisplayCode(std::u16string_view code);

// Why no code was given, as a stable id: "no_prefecture", "no_city", "no_town" (also for a town
// one character away, level near) or "undecided" (the address does not decide between codes).
std::string_view AddressReason(const AddressMatch& match);

// rows is the address index (its rows in file order), or an empty one where it is not loaded.
RecordFields RecordFieldsOf(const RecordStore& store, const AddressIndex& rows,
                            std::uint32_t record);
AddressAnswer AddressAnswerOf(const RecordStore& store, const AddressIndex& rows,
                              std::u16string_view input, const AddressMatch& match);

}  // namespace kelvora
