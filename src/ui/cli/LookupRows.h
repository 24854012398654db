#pragma once
// The rows of kelvora-cli lookup: the input line number, the keyword, the postal code as
// ddd-dddd and the address, as tab-separated values, CSV or JSON lines.
#include <string>
#include <string_view>

#include "ui/cli/RowFields.h"

namespace kelvora {

struct LookupRow {
    size_t line;
    std::string_view keyword;  // UTF-8, as read
    std::string_view code;     // empty where nothing matched
    std::string_view address;
};

// The line naming the columns, ended as the rows are ("" for JSON, which names them in each row).
std::string HeaderLine(RowFormat format);
// One row, ended by its line end: LF, or CR LF for CSV, its fields written as RowFields.h says.
std::string FormatRow(RowFormat format, const LookupRow& row);

}  // namespace kelvora
