#include "ui/cli/AddressRows.h"

#include "address/AnswerFields.h"
#include "desktop/AnsiCodec.h"
#include "postal/Search.h"
#include "ui/cli/JsonAnswers.h"

namespace kelvora {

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
                             const AddressIndex& rows, size_t line, std::string_view keyword,
                             const AddressMatch& match) {
    if (format == RowFormat::Json)
        return AddressAnswerLine(line, AddressAnswerOf(store, rows, FromUtf8(keyword), match), "");
    CodeCells cells = CodeCellsOf(match);
    return FormatFields(format, encoding,
                        {{std::to_string(line), true},
                         {std::string(keyword)},
                         {std::move(cells.code)},
                         {AddressOf(store, match)},
                         {std::move(cells.level)},
                         {ToUtf8(match.rest)},
                         {std::move(cells.candidates)}});
}

}  // namespace kelvora
