#pragma once
// Finds the postal code of a free-form address: the prefecture (which may be left out), the city
// (郡 may be left out), the town, and among several codes of one town the one its notes give to
// the address's numbers, street phrase, building or office. It never guesses: where the address
// does not decide between codes, it gives them all as candidates and no code.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "address/AddressIndex.h"

namespace kelvora {

// Near: no listed town was found, but the text after the city is one character away from a
// listed town or its reading; that town's codes are the candidates, and no code is given.
enum class MatchLevel { None, Prefecture, City, Town, Near };

// "town", "city", "prefecture", "none" or "near".
std::string_view MatchLevelName(MatchLevel level);

struct AddressMatch {
    MatchLevel level = MatchLevel::None;
    std::u16string code;                     // seven digits, or empty when not decided
    std::int64_t record = -1;                // the record of code in the data file, or -1
    std::u16string place;                    // the place found: prefecture, city and town
    std::u16string rest;                     // the input after the place: numbers, building, name
    std::vector<std::u16string> candidates;  // codes in file order when several remain
    std::vector<std::int64_t> candidateRecords;  // for each candidate, its first record in place
    std::u16string formerName;  // a municipality's former name the address was read by, or empty
};

class AddressMatcher {
public:
    // Builds the lookup tables of the index's rows; the matcher keeps the index.
    explicit AddressMatcher(AddressIndex index);
    ~AddressMatcher();
    AddressMatcher(AddressMatcher&&) noexcept;
    AddressMatcher& operator=(AddressMatcher&&) noexcept;

    AddressMatch Match(std::u16string_view address) const;
    const AddressIndex& Index() const;

    // For a program whose process ends with its matchers: from then on, a matcher that ends
    // releases its index but leaves its tables, many small pieces, to the end of the process,
    // which frees them at once (a seventh of a short run's time).
    static void LeaveTablesToProcessEnd();

private:
    struct Tables;
    std::unique_ptr<Tables> tables_;
};

}  // namespace kelvora
