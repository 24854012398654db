#pragma once
// The cells column mode appends to each row of a customer sheet, for the clerk who checks it: the
// code, the matched address, how far the address matched, what followed the place, the
// candidates with their towns and why no code was given; and, when the sheet has a code of its
// own, whether that code agrees with the address.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "address/AddressMatcher.h"
#include "postal/RecordStore.h"

namespace kelvora {

// Why an address cell could not be read.
enum class SheetProblem { None, TooLong, NotValid };

struct SheetRow {
    std::u16string address;      // the address cells, joined
    std::u16string writtenCode;  // the sheet's own code cell as written ("" when none)
    SheetProblem problem = SheetProblem::None;
    std::string_view encoding = "";  // the sheet's, which a NotValid cell is not valid in
};

// A postal code as people write it (ddd-dddd, seven digits, full width, after 〒 and spaces) at
// the start of text: its seven ASCII digits and the length it took, or nothing.
std::optional<std::pair<std::u16string, size_t>> CodeAtStart(std::u16string_view text);

class SheetCells {
public:
    // check: the sheet has a code column, and a check column follows the others. english: the
    // names and values are the stable English ids programs read, rather than words for a clerk.
    SheetCells(const AddressMatcher& matcher, const RecordStore& store, bool check,
               bool english = false);

    std::vector<std::string> Header() const;
    std::vector<std::string> Cells(const SheetRow& row);
    // The count of each answer of the check column, or "" when there is none.
    std::string CheckSummary() const;

    enum class Check {
        Same,        // the written code is the address's
        Office,      // the written code is an office's at the place found: it is the answer
        Different,   // the address gives another code
        Candidate,   // the written code is one of the address's candidates: it is the answer
        InPlace,     // the address matched part way and the written code lies there
        NoFit,       // the written code lies elsewhere, the address gives none
        NoSuchCode,  // the written code is not in the data
        NotACode,    // the cell is not written as a postal code
        Added,       // no code written, the address gives one
        Undecided,   // no code written, the address gives none
        Unread,      // the address could not be read
    };

private:
    struct Answer {
        std::u16string code;
        Check check;
    };
    Answer Decide(const AddressMatch& match, std::u16string_view written, bool writtenIsCode) const;
    // The written code's record lies in the place found.
    bool LiesIn(std::u16string_view code, std::u16string_view place) const;
    // The written code is an office's whose address leads to the place the sheet's address found.
    bool OfficeAt(std::u16string_view code, const AddressMatch& match) const;

    const AddressMatcher& matcher_;
    const RecordStore& store_;
    bool check_;
    bool english_;
    std::unordered_map<std::u16string, std::uint32_t> recordOf_;  // each code's first record
    std::unordered_map<std::u16string, size_t> officeRowOf_;      // offices' and PO boxes' rows
    std::array<size_t, 11> counts_{};                             // of each Check
};

}  // namespace kelvora
