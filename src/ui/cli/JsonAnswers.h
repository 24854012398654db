#pragma once
// kelvora-cli's JSON output, one object per line (docs/json.md, docs/kelvora.schema.json): the
// records of search, the answer to each line of lookup, and the answer to each address.
#include <string>
#include <string_view>
#include <vector>

#include "address/AnswerFields.h"

namespace kelvora {

// Raised for anything but an additive change of the objects.
inline constexpr int kJsonVersion = 1;

// Why an input line got no answer: "" (it was read), or a stable id.
inline constexpr std::string_view kLineTooLong = "line_too_long";
inline constexpr std::string_view kLineNotDecodable = "invalid_encoding";

// One record of search, ended by LF.
std::string RecordLine(const RecordFields& record);
// The answer to one line of lookup: every record the keyword found, in file order.
std::string KeywordAnswerLine(size_t line, std::string_view keyword,
                              const std::vector<RecordFields>& records, std::string_view error);
// The answer to one address, from a line of lookup --by address or an argument of address.
std::string AddressAnswerLine(size_t line, const AddressAnswer& answer, std::string_view error);

}  // namespace kelvora
