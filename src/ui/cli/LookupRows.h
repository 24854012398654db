#pragma once
// The rows of kelvora-cli lookup: the input line number, the keyword, the postal code as
// ddd-dddd and the address, as tab-separated values or CSV, in UTF-8 or CP932 (JSON gives one
// object per line: JsonAnswers.h).
#include <string>
#include <string_view>

#include "ui/cli/RowFields.h"

namespace kelvora {

struct LookupRow {
    size_t line;
    std::string_view keyword;  // UTF-8
    std::string_view code;     // empty where nothing matched
    std::string_view address;
};

// The line naming the columns, ended as the rows are ("" for JSON, which names them in each row).
std::string HeaderLine(RowFormat format);
// One row in the encoding, ended by its line end, its fields written as FormatFields writes them.
std::string FormatRow(RowFormat format, RowEncoding encoding, const LookupRow& row);

}  // namespace kelvora
