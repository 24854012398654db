#include "ui/cli/LookupRows.h"

namespace kelvora {

std::string HeaderLine(RowFormat format) {
    return FieldHeaderLine(format, {"line", "keyword", "code", "address"});
}

std::string FormatRow(RowFormat format, RowEncoding encoding, const LookupRow& row) {
    return FormatFields(format, encoding,
                        {{"line", std::to_string(row.line), true},
                         {"keyword", std::string(row.keyword)},
                         {"code", std::string(row.code)},
                         {"address", std::string(row.address)}});
}

}  // namespace kelvora
