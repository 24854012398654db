#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/cli/RowFields.h"

namespace kelvora {

// The longest input line lookup takes, in bytes (without its line end).
inline constexpr size_t kMaxLookupLineBytes = 4096;

// The options as given (nothing where not given: column mode tells them apart from defaults).
struct LookupOptions {
    std::optional<std::string> data;
    std::optional<std::string> format, encoding, by, inputEncoding;  // tsv, utf-8, keyword, utf-8
    std::optional<std::string> column, codeColumn, columnNames;
    std::optional<std::size_t> headerRow;
    std::vector<std::string> operands;  // the input file; none or "-" for standard input
};

// kelvora-cli lookup [--data FILE] [--format tsv|csv|json] [--encoding utf-8|cp932]
//                    [--input-encoding utf-8|cp932] [FILE|-]
// Searches each line of the input (UTF-8 or CP932; a UTF-8 byte-order mark and CR LF accepted)
// as a keyword and writes one row per matching record in file order, or one row with an empty
// code and address where nothing matches, as soon as the line is read (in JSON, one object per
// line holding its records). A line too long or not valid gives a row that says so and the run
// goes on. Exit status: 0 done, 2 error (a line refused, or the run ended at the line that
// failed, the rows before it written).
int RunLookupCommand(const LookupOptions& options);

// The row format --format and --encoding choose; nothing, with the reason on standard error,
// when JSON is asked for in CP932. Standard output then takes bytes as they are.
std::optional<RowFormat> ChosenRowFormat(std::string_view format, std::string_view encoding,
                                         std::string_view command);

}  // namespace kelvora
