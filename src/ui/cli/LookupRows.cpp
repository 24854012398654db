/*
 * Maps a LookupRow to six fields in the order HeaderLine names them. The line number and the
 * record count are marked as numbers, so CSV writes them bare, without encoding, apostrophe or
 * quotes.
 */
#include "ui/cli/LookupRows.h"

namespace kelvora {

std::string HeaderLine(RowFormat format) {
    return FieldHeaderLine(format, {"line", "keyword", "code", "address", "record_count", "error"});
}

std::string FormatRow(RowFormat format, RowEncoding encoding, const LookupRow& row) {
    return FormatFields(format, encoding,
                        {{std::to_string(row.line), true},
                         {std::string(row.keyword)},
                         {std::string(row.code)},
                         {std::string(row.address)},
                         {std::to_string(row.recordCount), true},
                         {std::string(row.error)}});
}

}  // namespace kelvora
