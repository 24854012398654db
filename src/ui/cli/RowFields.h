#pragma once
// The fields of kelvora-cli's rows in each output format.
#include <string>
#include <string_view>
#include <vector>

namespace kelvora {

enum class RowFormat { Tsv, Csv, Json };

// TSV writes a backslash, tab, CR or LF inside a field as \\, \t, \r, \n.
std::string TsvField(std::string_view text);
// CSV quotes a field that holds a comma, a quote, a line end or an outer space.
std::string CsvField(std::string_view text);
// JSON escapes quotes, backslashes and control characters.
std::string JsonString(std::string_view text);

struct RowField {
    std::string_view name;
    std::string value;    // UTF-8
    bool number = false;  // written bare in JSON
};

// The line naming the columns, ended as the rows are ("" for JSON, which names them in each row).
std::string FieldHeaderLine(RowFormat format, const std::vector<std::string_view>& names);
// One row, ended by its line end: LF, or CR LF for CSV.
std::string FormatFields(RowFormat format, const std::vector<RowField>& fields);

}  // namespace kelvora
