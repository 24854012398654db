#pragma once
// kelvora-cli's spreadsheet column mode: a CSV as spreadsheets export it (UTF-8 with or without a
// BOM, or CP932; a header row; quoted fields that hold commas, quotes and line breaks) comes back
// with the code, level and candidates of its address column appended to every row. Every other
// byte stays as it came: the cells, their quoting, the line ends, the encoding, the row count.
#include <functional>
#include <string>
#include <string_view>

#include "ui/cli/AddressRows.h"

namespace kelvora {

using CellMatcher = std::function<CodeCells(std::u16string_view address)>;

// column: the header's name of the address column, or its number from 1. Throws ServiceError
// naming sourceName (and the line) when the column is not there or a quoted field is not closed.
std::string AppendCodeColumns(std::string_view csv, std::string_view column,
                              const CellMatcher& match, const std::string& sourceName);

}  // namespace kelvora
