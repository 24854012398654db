#pragma once
// kelvora-cli's spreadsheet column mode: a customer sheet as spreadsheets save it (CSV in UTF-8
// with or without a BOM or in CP932, or tab-separated UTF-16 with a BOM; title rows above a
// header row; quoted fields that hold delimiters, quotes and line breaks) comes back with cells
// appended to each row after the header. Every other byte stays as it came: the cells, their
// quoting, the line ends, the encoding (unless another is asked for), the row count. The sheet
// streams through: the memory it takes does not grow with the sheet.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/cli/SheetCells.h"
#include "ui/cli/SheetText.h"

namespace kelvora {

struct LookupOptions;

struct ColumnOptions {
    std::string columns;     // the address column, or several joined by commas: names or numbers
    std::string codeColumn;  // the sheet's own postal-code column, "" when none
    size_t headerRow = 1;  // the header's record, from 1; the records above are copied as they are
    std::optional<SheetEncoding> inputEncoding;   // when the sheet has no byte-order mark
    std::optional<SheetEncoding> outputEncoding;  // the sheet's own when empty
    bool englishNames = false;  // the appended columns' names and values for programs
};

// Column mode's options from lookup's command line (nothing without --column); false, with the
// message in error, when one is malformed or does not apply.
bool ReadColumnOptions(const LookupOptions& given, std::optional<ColumnOptions>& column,
                       std::string& error);

// The longest address cell read (as lookup's longest line); a longer one gets a row saying so.
constexpr size_t kMaxAddressCellBytes = 4096;

struct AppendedColumns {
    std::vector<std::string> header;  // the names of the appended columns (UTF-8)
    std::function<std::vector<std::string>(const SheetRow& row)> cells;  // one row's (UTF-8)
};

struct SheetStreams {
    std::function<size_t(char* data, size_t size)> read;  // 0 at the end
    std::function<void(std::string_view bytes)> write;
    std::function<void(std::string_view line)> note;  // a line for standard error (UTF-8)
    bool console = false;  // the output is a console that takes UTF-8 text and no BOM
};

// Reads the sheet, writes it with the appended columns. Throws ServiceError naming source (and
// the line) when a column is not in the header, the header is missing or a quoted field is not
// closed.
void FillSheet(const SheetStreams& streams, const ColumnOptions& options,
               const AppendedColumns& columns, const std::string& source);

}  // namespace kelvora
