/*
 * Turns an AddressMatch into the UTF-8 fields that outputs give. AddressAnswerOf copies the input,
 * code, level, rest and former name, and asks AddressReason why no code was given. It fills the
 * matched record and each candidate through RecordFieldsOf, which takes the code and shown address
 * from the record store and the split place from the record's first index row, found by binary
 * search. A record number outside the store is never looked up, so such a candidate carries only
 * its code.
 */
#include "address/AnswerFields.h"

#include <algorithm>
#include <optional>

#include "desktop/AnsiCodec.h"
#include "postal/Search.h"

namespace kelvora {
namespace {

// The first index row of the record; rows are in the data file's order.
std::optional<AddressRow> FirstRowOf(const AddressIndex& rows, std::uint32_t record) {
    // Binary search for the lowest row whose record is not below the one sought; it needs rows
    // sorted by record, and with several rows per record it lands on the first: records 3,5,5,8
    // and record 5 end with low 1.
    size_t low = 0, high = rows.size();
    while (low < high) {
        const size_t middle = low + (high - low) / 2;
        if (rows[middle].record < record) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    // A record with no row, or an empty index, gives nothing, and the place fields stay "".
    if (low == rows.size() || rows[low].record != record) return std::nullopt;
    return rows[low];
}

// The data file writes an office's name after its address and a full-width space.
std::u16string_view WithoutOffice(std::u16string_view address, std::u16string_view office) {
    // An address no longer than the name, or not ending with it, is kept whole.
    if (office.empty() || address.size() <= office.size() || !address.ends_with(office))
        return address;
    const std::u16string_view before = address.substr(0, address.size() - office.size());
    // The name is cut only with the full-width space before it, so an address that merely ends in
    // the same characters keeps them.
    return before.ends_with(u'\u3000') ? before.substr(0, before.size() - 1) : address;
}

}  // namespace

std::string DisplayCode(std::u16string_view code) {
    // Any code that is not seven long, the empty code of an undecided match included, passes
    // through unchanged.
    if (code.size() != 7) return ToUtf8(code);
    return ToUtf8(code.substr(0, 3)) + "-" + ToUtf8(code.substr(3));
}

std::string_view AddressReason(const AddressMatch& match) {
    // The reason is "" exactly when a code was given.
    if (!match.code.empty()) return "";
    switch (match.level) {
        case MatchLevel::None:
            return "no_prefecture";
        case MatchLevel::Prefecture:
            return "no_city";
        case MatchLevel::City:
        case MatchLevel::Near:
            return "no_town";
        case MatchLevel::Town:
            // A town found but no code means several codes remain.
            break;
    }
    return "undecided";
}

RecordFields RecordFieldsOf(const RecordStore& store, const AddressIndex& rows,
                            std::uint32_t record) {
    const ResultFields shown = MatchFields(store.Record(record));
    RecordFields fields;
    fields.code = ToUtf8(shown.code);
    std::u16string_view office;
    if (const std::optional<AddressRow> row = FirstRowOf(rows, record)) {
        fields.prefecture = ToUtf8(row->prefecture);
        fields.city = ToUtf8(row->city);
        fields.town = ToUtf8(row->town);
        fields.prefectureReading = ToUtf8(row->prefectureKana);
        fields.cityReading = ToUtf8(row->cityKana);
        fields.townReading = ToUtf8(row->townKana);
        fields.office = ToUtf8(row->office);
        office = row->office;
    }
    // With no index row, office stays empty and the address is kept whole.
    fields.address = ToUtf8(WithoutOffice(shown.address, office));
    return fields;
}

AddressAnswer AddressAnswerOf(const RecordStore& store, const AddressIndex& rows,
                              std::u16string_view input, const AddressMatch& match) {
    // A record of -1, or one past the store's count, is not looked up.
    const auto known = [&](std::int64_t record) {
        return record >= 0 && static_cast<std::uint64_t>(record) < store.Count();
    };
    AddressAnswer answer;
    answer.input = ToUtf8(input);
    answer.code = DisplayCode(match.code);
    // The record is filled only when a code was given; an undecided match leaves it all "".
    if (!match.code.empty() && known(match.record))
        answer.record = RecordFieldsOf(store, rows, static_cast<std::uint32_t>(match.record));
    answer.level = MatchLevelName(match.level);
    answer.rest = ToUtf8(match.rest);
    answer.reason = AddressReason(match);
    answer.formerName = ToUtf8(match.formerName);
    for (size_t i = 0; i < match.candidates.size(); ++i) {
        // candidateRecords may be shorter than candidates; a missing entry counts as -1, so that
        // candidate keeps only its display code.
        const std::int64_t record =
            i < match.candidateRecords.size() ? match.candidateRecords[i] : -1;
        if (known(record)) {
            answer.candidates.push_back(
                RecordFieldsOf(store, rows, static_cast<std::uint32_t>(record)));
        } else {
            RecordFields codeOnly;
            codeOnly.code = DisplayCode(match.candidates[i]);
            answer.candidates.push_back(std::move(codeOnly));
        }
    }
    return answer;
}

}  // namespace kelvora
