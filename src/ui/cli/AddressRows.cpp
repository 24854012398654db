#include "ui/cli/AddressRows.h"

#include "desktop/AnsiCodec.h"
#include "postal/Search.h"

namespace kelvora {

std::string DisplayCode(std::u16string_view code) {
    if (code.size() != 7) return ToUtf8(code);
    return ToUtf8(code.substr(0, 3)) + "-" + ToUtf8(code.substr(3));
}

std::string RecordAddress(const RecordStore& store, size_t record) {
    const std::u16string line = ResultLine(store.Record(record));
    return line.size() > 9 ? ToUtf8(std::u16string_view(line).substr(9)) : std::string();
}

std::string AddressOf(const RecordStore& store, const AddressMatch& match) {
    if (match.record < 0 || static_cast<size_t>(match.record) >= store.Count())
        return ToUtf8(match.place);
    return RecordAddress(store, static_cast<size_t>(match.record));
}

CodeCells CodeCellsOf(const AddressMatch& match) {
    CodeCells cells{DisplayCode(match.code), std::string(MatchLevelName(match.level)), ""};
    for (const auto& code : match.candidates) {
        if (!cells.candidates.empty()) cells.candidates += ' ';
        cells.candidates += DisplayCode(code);
    }
    return cells;
}

std::string AddressHeaderLine(RowFormat format) {
    return FieldHeaderLine(format,
                           {"line", "keyword", "code", "address", "level", "rest", "candidates"});
}

std::string FormatAddressRow(RowFormat format, RowEncoding encoding, const RecordStore& store,
                             size_t line, std::string_view keyword, const AddressMatch& match) {
    CodeCells cells = CodeCellsOf(match);
    return FormatFields(format, encoding,
                        {{"line", std::to_string(line), true},
                         {"keyword", std::string(keyword)},
                         {"code", std::move(cells.code)},
                         {"address", AddressOf(store, match)},
                         {"level", std::move(cells.level)},
                         {"rest", ToUtf8(match.rest)},
                         {"candidates", std::move(cells.candidates)}});
}

}  // namespace kelvora
