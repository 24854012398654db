#include "ui/cli/LookupRows.h"

#include "ui/cli/RowFields.h"

namespace kelvora {

std::string HeaderLine(RowFormat format) {
    return FieldHeaderLine(format, {"line", "keyword", "code", "address"});
}

std::string FormatRow(RowFormat format, const LookupRow& row) {
    return FormatFields(format, {{"line", std::to_string(row.line), true},
                                 {"keyword", std::string(row.keyword)},
                                 {"code", std::string(row.code)},
                                 {"address", std::string(row.address)}});
}

}  // namespace kelvora
