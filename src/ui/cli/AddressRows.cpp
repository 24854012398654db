/*
 * Formats the rows of address answers. AddressAnswerOf builds the answer from the store and the
 * index rows. JSON takes the answer whole through AddressAnswerLine, while TSV and CSV get
 * seventeen fields through FormatFields. Those fields must stay in the same order as the names in
 * AddressHeaderLine.
 */
#include "ui/cli/AddressRows.h"

#include "address/AnswerFields.h"
#include "desktop/AnsiCodec.h"
#include "postal/Search.h"
#include "ui/cli/JsonAnswers.h"

namespace kelvora {

std::string RecordAddress(const RecordStore& store, size_t record) {
    const std::u16string line = ResultLine(store.Record(record));
    // The first 9 characters of the result line are dropped and the rest is the address; a line of
    // 9 characters or fewer gives an empty address.
    return line.size() > 9 ? ToUtf8(std::u16string_view(line).substr(9)) : std::string();
}

std::string AddressOf(const RecordStore& store, const AddressMatch& match) {
    // A record index outside the store, negative ones included, means no record was matched, so
    // the place the matcher found is shown instead.
    if (match.record < 0 || static_cast<size_t>(match.record) >= store.Count())
        return ToUtf8(match.place);
    return RecordAddress(store, static_cast<size_t>(match.record));
}

std::string AddressHeaderLine(RowFormat format) {
    return FieldHeaderLine(
        format, {"line", "keyword", "code", "address", "level", "rest", "candidates", "reason",
                 "former_name", "prefecture", "city", "town", "prefecture_reading", "city_reading",
                 "town_reading", "office", "error"});
}

std::string FormatAddressRow(RowFormat format, RowEncoding encoding, const RecordStore& store,
                             const AddressIndex& rows, size_t line, std::string_view keyword,
                             const AddressMatch& match, std::string_view error) {
    AddressAnswer answer = AddressAnswerOf(store, rows, FromUtf8(keyword), match);
    // JSON returns here, so the per-field work below serves TSV and CSV only.
    if (format == RowFormat::Json) return AddressAnswerLine(line, answer, error);
    std::string candidates;
    // Candidate codes as DisplayCode shows them, joined by single spaces with none before the
    // first.
    for (const auto& code : match.candidates) {
        if (!candidates.empty()) candidates += ' ';
        candidates += DisplayCode(code);
    }
    RecordFields& record = answer.record;
    // The answer's strings are moved out, since the answer is not used after this call.
    return FormatFields(format, encoding,
                        {{std::to_string(line), true},
                         {std::string(keyword)},
                         {std::move(answer.code)},
                         {AddressOf(store, match)},
                         {std::move(answer.level)},
                         {std::move(answer.rest)},
                         {std::move(candidates)},
                         {std::move(answer.reason)},
                         {std::move(answer.formerName)},
                         {std::move(record.prefecture)},
                         {std::move(record.city)},
                         {std::move(record.town)},
                         {std::move(record.prefectureReading)},
                         {std::move(record.cityReading)},
                         {std::move(record.townReading)},
                         {std::move(record.office)},
                         {std::string(error)}});
}

}  // namespace kelvora
