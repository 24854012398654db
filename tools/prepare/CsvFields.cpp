/*
 * Parses one CSV line in a single left-to-right pass. The index i moves through quoted and
 * unquoted fields and stops on each separating comma. ParsePostalCsvRow builds on the split: it
 * checks the column count before the code column, so the code lookup stays in range whenever
 * codeColumn is less than columns.
 */
#include "prepare/CsvFields.h"

#include "desktop/AnsiCodec.h"
#include "prepare/InputError.h"

namespace kelvora {

std::optional<std::vector<std::u16string>> SplitCsvFields(std::u16string_view line) {
    std::vector<std::u16string> fields;
    size_t i = 0;
    for (;;) {
        std::u16string field;
        // A quoted field: its text can hold commas, and the quotes themselves are dropped.
        if (i < line.size() && line[i] == u'"') {
            ++i;
            for (;;) {
                if (i == line.size()) return std::nullopt;
                if (line[i] == u'"') {
                    // A doubled quote is kept as one, so the field written "a""b" holds a"b.
                    if (i + 1 < line.size() && line[i + 1] == u'"') {
                        field += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += line[i++];
            }
            // After the closing quote only a comma or the line's end may follow, so "ab"c is
            // rejected.
            if (i < line.size() && line[i] != u',') return std::nullopt;
        } else {
            // An unquoted field runs to the next comma, and any quotes inside it are taken
            // literally.
            const size_t comma = line.find(u',', i);
            const size_t end = comma == std::u16string_view::npos ? line.size() : comma;
            field = line.substr(i, end - i);
            i = end;
        }
        fields.push_back(std::move(field));
        // A trailing comma gives an empty last field: "a," yields "a" and "". An empty line yields
        // one empty field.
        if (i == line.size()) return fields;
        ++i;  // the comma
    }
}

// Full-width digits are rejected; only U+0030 to U+0039 count.
bool IsSevenDigitCode(std::u16string_view text) {
    if (text.size() != 7) return false;
    for (const char16_t c : text) {
        if (c < u'0' || c > u'9') return false;
    }
    return true;
}

std::vector<std::u16string> ParsePostalCsvRow(std::u16string_view line, size_t columns,
                                              size_t codeColumn, const char* fileKind,
                                              const std::string& sourceName, size_t lineNumber) {
    auto fields = SplitCsvFields(line);
    if (!fields) throw InputError(sourceName, lineNumber, "a quoted field is not closed");
    if (fields->size() != columns) {
        throw InputError(sourceName, lineNumber,
                         std::to_string(fields->size()) + " columns where " + fileKind + " has " +
                             std::to_string(columns));
    }
    if (!IsSevenDigitCode((*fields)[codeColumn])) {
        throw InputError(
            sourceName, lineNumber,
            "the postal code \"" + ToUtf8((*fields)[codeColumn]) + "\" is not 7 digits");
    }
    // A missing or mistyped code throws here rather than reaching the caller's records.
    return std::move(*fields);
}

}  // namespace kelvora
