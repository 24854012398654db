#pragma once
// The rows of kelvora-cli lookup --by address and the cells the spreadsheet column mode appends:
// what the address matcher found for one address.
#include <string>
#include <string_view>
#include <vector>

#include "address/AddressMatcher.h"
#include "postal/RecordStore.h"
#include "ui/cli/RowFields.h"

namespace kelvora {

// The columns: line, keyword, code, address, level, rest, candidates.
std::string AddressHeaderLine(RowFormat format);
// One row for the input line and its address (UTF-8, as read): the code as ddd-dddd (or empty),
// the record's address (or the place found, where no code is), the level, the rest of the input
// and the candidate codes separated by spaces. JSON gives the answer's object (JsonAnswers.h),
// its records split by rows, the address index's rows.
std::string FormatAddressRow(RowFormat format, RowEncoding encoding, const RecordStore& store,
                             const AddressIndex& rows, size_t line, std::string_view keyword,
                             const AddressMatch& match);

// The cells appended to a spreadsheet's row: code, level and candidates (ASCII).
struct CodeCells {
    std::string code, level, candidates;
};
CodeCells CodeCellsOf(const AddressMatch& match);

}  // namespace kelvora
