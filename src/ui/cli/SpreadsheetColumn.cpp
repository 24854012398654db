#include "ui/cli/SpreadsheetColumn.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "desktop/AnsiCodec.h"
#include "desktop/DesktopServices.h"

namespace kelvora {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::string_view kAppendedHeader = ",code,level,candidates";

// One record of the file: its bytes without the line end, its line end, and its fields' values
// (quotes removed, still in the file's encoding).
struct CsvRecord {
    std::string_view text;
    std::string_view lineEnd;
    std::vector<std::string> fields;
};

// Reads the record at csv[at], moving at past it and counting the lines it spans.
CsvRecord ReadRecord(std::string_view csv, size_t& at, size_t& line, const std::string& source) {
    CsvRecord record;
    const size_t start = at;
    const size_t firstLine = line;
    std::string field;
    bool quoted = false;
    while (at < csv.size()) {
        const char c = csv[at];
        if (quoted) {
            if (c == '"' && at + 1 < csv.size() && csv[at + 1] == '"') {
                field += '"';
                at += 2;
            } else if (c == '"') {
                quoted = false;
                ++at;
            } else {
                if (c == '\n') ++line;
                field += c;
                ++at;
            }
        } else if (c == '"') {
            quoted = true;
            ++at;
        } else if (c == ',') {
            record.fields.push_back(std::move(field));
            field.clear();
            ++at;
        } else if (c == '\r' || c == '\n') {
            const size_t endLength =
                c == '\r' && at + 1 < csv.size() && csv[at + 1] == '\n' ? 2 : 1;
            record.text = csv.substr(start, at - start);
            record.lineEnd = csv.substr(at, endLength);
            at += endLength;
            ++line;
            record.fields.push_back(std::move(field));
            return record;
        } else {
            field += c;
            ++at;
        }
    }
    if (quoted) {
        throw ServiceError(source + ", line " + std::to_string(firstLine) +
                           ": a quoted field is not closed");
    }
    record.text = csv.substr(start);
    record.fields.push_back(std::move(field));
    return record;
}

size_t ColumnIndex(const CsvRecord& header, std::string_view column, bool utf8,
                   const std::string& source) {
    for (size_t i = 0; i < header.fields.size(); ++i) {
        const std::string name = utf8 ? header.fields[i] : ToUtf8(DecodeCp932(header.fields[i]));
        if (name == column) return i;
    }
    const bool number =
        !column.empty() && column.size() < 6 &&
        std::all_of(column.begin(), column.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (number) {
        const size_t index = std::stoul(std::string(column));
        if (index >= 1 && index <= header.fields.size()) return index - 1;
    }
    throw ServiceError(source + ": no column " + std::string(column) + " in the header row (" +
                       std::to_string(header.fields.size()) + " columns)");
}

}  // namespace

std::string AppendCodeColumns(std::string_view csv, std::string_view column,
                              const CellMatcher& match, const std::string& sourceName) {
    std::string out;
    out.reserve(csv.size() + csv.size() / 4);
    const bool bom = csv.starts_with(kBom);
    if (bom) {
        out += kBom;
        csv.remove_prefix(kBom.size());
    }
    const bool utf8 = bom || IsValidUtf8(csv);
    size_t at = 0, line = 1;
    if (csv.empty()) throw ServiceError(sourceName + ": no header row");
    const CsvRecord header = ReadRecord(csv, at, line, sourceName);
    const size_t index = ColumnIndex(header, column, utf8, sourceName);
    out.append(header.text).append(kAppendedHeader).append(header.lineEnd);
    while (at < csv.size()) {
        const CsvRecord record = ReadRecord(csv, at, line, sourceName);
        const std::string& cell = index < record.fields.size() ? record.fields[index] : "";
        const CodeCells cells = match(utf8 ? FromUtf8(cell) : DecodeCp932(cell));
        out.append(record.text)
            .append(",")
            .append(cells.code)
            .append(",")
            .append(cells.level)
            .append(",")
            .append(cells.candidates)
            .append(record.lineEnd);
    }
    return out;
}

}  // namespace kelvora
