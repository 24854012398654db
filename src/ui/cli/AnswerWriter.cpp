/*
 * Turns one input line into output rows. With a matcher, the line is matched as an address and
 * gets exactly one row from FormatAddressRow. Without one, the line is a keyword searched with
 * FindMatches and gets one row per record found, one empty row, or a single JSON line listing
 * every record. Start writes the header whose columns follow the same choice between address and
 * keyword.
 */
#include "ui/cli/AnswerWriter.h"

#include "app/KeywordSearch.h"
#include "desktop/AnsiCodec.h"
#include "postal/Search.h"
#include "ui/cli/AddressRows.h"
#include "ui/cli/JsonAnswers.h"

namespace kelvora {

AnswerWriter::AnswerWriter(RowWriter& writer, const RecordStore& store,
                           const AddressMatcher* matcher, const AddressIndex& rows)
    : writer_(writer), store_(store), matcher_(matcher), rows_(rows) {}

void AnswerWriter::Start() {
    writer_.Start(matcher_ ? AddressHeaderLine(writer_.Format()) : HeaderLine(writer_.Format()));
}

bool AnswerWriter::Answer(size_t line, std::string_view text) {
    const bool json = writer_.Format() == RowFormat::Json;
    if (matcher_) {
        // A row is written whatever the match; the result is true only when the match carries a
        // code.
        const AddressMatch match = matcher_->Match(FromUtf8(text));
        writer_.Write(FormatAddressRow(writer_.Format(), writer_.Encoding(), store_, rows_, line,
                                       text, match));
        return !match.code.empty();
    }
    // Every matching record in file order, or one row without a code.
    const std::u16string key = CleanKeyword(FromUtf8(text), u"\n");
    std::vector<std::uint32_t> matches;
    if (!key.empty()) matches = FindMatches(store_, BuildSearchTerms(key), [](size_t) {});
    if (json) {
        std::vector<RecordFields> records;
        for (const std::uint32_t index : matches)
            records.push_back(RecordFieldsOf(store_, rows_, index));
        writer_.Write(KeywordAnswerLine(line, text, records, ""));
        return !matches.empty();
    }
    // With no matches, one row with empty code and address still stands for the line, so every
    // input line shows in the output.
    if (matches.empty()) writer_.Row({line, text, "", ""});
    for (const std::uint32_t index : matches) {
        const ResultFields fields = MatchFields(store_.Record(index));
        // Each row carries the total number of matches, so three matches give three rows that each
        // say 3.
        writer_.Row({line, text, ToUtf8(fields.code), ToUtf8(fields.address), matches.size()});
    }
    return !matches.empty();
}

void AnswerWriter::Refuse(size_t line, std::string_view error) {
    if (matcher_) {
        writer_.Write(FormatAddressRow(writer_.Format(), writer_.Encoding(), store_, rows_, line,
                                       "", {}, error));
    } else if (writer_.Format() == RowFormat::Json) {
        writer_.Write(KeywordAnswerLine(line, "", {}, error));
    } else {
        // A refused line has no keyword, code or address, a count of 0 and the error id in its
        // last field.
        writer_.Row({line, "", "", "", 0, error});
    }
}

}  // namespace kelvora
