#pragma once
// The rows of kelvora-cli lookup --by address: what the address matcher found for one address.
#include <string>
#include <string_view>
#include <vector>

#include "address/AddressMatcher.h"
#include "postal/RecordStore.h"
#include "ui/cli/RowFields.h"

namespace kelvora {

// The record's address as a result row shows it after the code, with an office's name.
std::string RecordAddress(const RecordStore& store, size_t record);
// The matched record's address, or the place found where no record was.
std::string AddressOf(const RecordStore& store, const AddressMatch& match);

// The columns: line, keyword, code, address, level, rest, candidates, then JSON's reason,
// former_name and the matched record's prefecture, city, town, their readings and office, then
// error.
std::string AddressHeaderLine(RowFormat format);
// One row for the input line and its address (UTF-8, as read): the code as ddd-dddd (or empty),
// the record's address (or the place found, where no code is), the level, the rest of the input,
// the candidate codes separated by spaces, and the fields JSON gives of the answer. JSON gives
// the answer's object (JsonAnswers.h), its records split by rows, the address index's rows.
// error: a JsonAnswers.h id for a line that was not read (keyword and match are then empty).
std::string FormatAddressRow(RowFormat format, RowEncoding encoding, const RecordStore& store,
                             const AddressIndex& rows, size_t line, std::string_view keyword,
                             const AddressMatch& match, std::string_view error = "");

}  // namespace kelvora
