#pragma once
// The rows of kelvora-cli lookup: the input line number, the keyword, the postal code as
// ddd-dddd, the address, how many records the line found and why the line was not read, as
// tab-separated values or CSV, in UTF-8 or CP932 (JSON gives one object per line:
// JsonAnswers.h).
#include <string>
#include <string_view>

#include "ui/cli/RowFields.h"

namespace kelvora {

struct LookupRow {
    size_t line;
    std::string_view keyword;  // UTF-8
    std::string_view code;     // empty where nothing matched
    std::string_view address;
    // The line's records: its answer is complete after this many rows, or one where it is 0.
    size_t recordCount = 0;
    std::string_view error = "";  // a JsonAnswers.h id where the line was not read
};

// The line naming the columns, ended as the rows are ("" for JSON, which names them in each row).
std::string HeaderLine(RowFormat format);
// One row in the encoding, ended by its line end, its fields written as FormatFields writes them.
std::string FormatRow(RowFormat format, RowEncoding encoding, const LookupRow& row);

}  // namespace kelvora
