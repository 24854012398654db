#pragma once
// The fields of kelvora-cli's rows in each output format and encoding.
#include <string>
#include <string_view>
#include <vector>

namespace kelvora {

enum class RowFormat { Tsv, Csv, Json };
enum class RowEncoding { Utf8, Cp932 };

struct RowField {
    std::string value;    // UTF-8
    bool number = false;  // written bare in CSV
};

// The line naming the columns, ended as the rows are ("" for JSON, which names them in each row).
std::string FieldHeaderLine(RowFormat format, const std::vector<std::string_view>& names);

// One row of TSV or CSV (JSON's objects are JsonAnswers.h's) in the encoding, ended by its line
// end: LF, or CR LF for CSV. Each field is encoded
// first and escaped after, so that a byte of a two-byte CP932 character is never taken for a
// backslash, and a ¥ (which CP932 writes as the backslash's byte) reads back as ¥.
// - TSV writes a backslash, tab, CR, LF or NUL inside a field as \\, \t, \r, \n, \0.
// - CSV puts an apostrophe in front of a field that begins with = + - @, a tab or a CR, so that
//   a spreadsheet shows it as text instead of running it as a formula; then it quotes a field
//   that holds a comma, a quote, a line end or an outer space.
std::string FormatFields(RowFormat format, RowEncoding encoding,
                         const std::vector<RowField>& fields);

// One CSV field as the rows write it (above): a formula's apostrophe, then quotes where needed.
// The delimiter is a tab for a tab-separated sheet.
std::string CsvField(std::string_view encoded, char delimiter = ',');

// text (UTF-8) as a JSON string, quotes included: quotes, backslashes and control characters
// escaped.
std::string JsonString(std::string_view text);

}  // namespace kelvora
