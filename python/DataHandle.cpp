#include "python/DataHandle.h"

#include <algorithm>
#include <iterator>

#include "address/ReadingSearch.h"
#include "app/KeywordSearch.h"
#include "desktop/AnsiCodec.h"
#include "postal/Search.h"
#include "ui/cli/AddressCommands.h"
#include "ui/cli/CliDesktop.h"
#include "ui/cli/LoadData.h"
#include "ui/cli/SearchCommand.h"

namespace kelvora {
namespace {

std::string DisplayCode(std::u16string_view code) {
    return ToUtf8(code.substr(0, 3)) + "-" + ToUtf8(code.substr(3));
}

// The seven digits of a postal code written ddddddd or ddd-dddd.
std::u16string CodeDigits(std::string_view code) {
    std::string digits(code);
    if (digits.size() == 8 && digits[3] == '-') digits.erase(3, 1);
    if (digits.size() != 7 || digits.find_first_not_of("0123456789") != std::string::npos) {
        throw ArgumentError("郵便番号は 7 桁の数字です / a postal code is seven digits: " +
                            std::string(code));
    }
    return FromUtf8(digits);
}

// "" when the matcher gave a code, else why it gave none.
std::string Reason(const AddressMatch& match) {
    if (!match.code.empty()) return "";
    switch (match.level) {
        case MatchLevel::None:
            return "no_prefecture";
        case MatchLevel::Prefecture:
            return "no_city";
        case MatchLevel::City:
            return "no_town";
        case MatchLevel::Town:
            break;
    }
    return "undecided";
}

}  // namespace

DataHandle::DataHandle(const std::string& dataFile) : dataFile_(dataFile) {
    CliDesktop desktop(std::vector<std::string>{});
    const std::u16string path = FromUtf8(dataFile);
    store_ = LoadDataRecords(desktop, path);
    AddressIndex index = ReadAddressIndex(path, store_);
    firstRowOf_.assign(store_.Count(), 0);
    const std::vector<AddressRow>& rows = index.Rows();
    for (size_t row = rows.size(); row-- > 0;) firstRowOf_[rows[row].record] = row;
    matcher_ = std::make_unique<AddressMatcher>(std::move(index));
}

DataHandle::~DataHandle() = default;

RecordFields DataHandle::FieldsOf(std::uint32_t record) const {
    const AddressRow& row = matcher_->Rows()[firstRowOf_[record]];
    const ResultFields fields = MatchFields(store_.Record(record));
    std::u16string_view address = fields.address;
    if (!row.office.empty()) {
        // The record's line writes the office's name after the address and a full-width space.
        const size_t office = address.rfind(u"　" + std::u16string(row.office));
        if (office != std::u16string_view::npos) address = address.substr(0, office);
    }
    return {DisplayCode(row.code), ToUtf8(row.prefecture),     ToUtf8(row.city),
            ToUtf8(row.town),      ToUtf8(row.prefectureKana), ToUtf8(row.cityKana),
            ToUtf8(row.townKana),  ToUtf8(row.office),         ToUtf8(address)};
}

std::vector<RecordFields> DataHandle::FieldsOf(const std::vector<std::uint32_t>& records) const {
    std::vector<RecordFields> fields;
    fields.reserve(records.size());
    for (const std::uint32_t record : records) fields.push_back(FieldsOf(record));
    return fields;
}

std::vector<std::uint32_t> DataHandle::RecordsOfCode(const std::u16string& digits) const {
    std::vector<std::uint32_t> records =
        FindMatches(store_, BuildSearchTerms(digits), [](size_t) {});
    std::erase_if(records, [&](std::uint32_t record) {
        return store_.Record(record).substr(0, 7) != digits;
    });
    return records;
}

std::vector<RecordFields> DataHandle::LookupCode(std::string_view code) const {
    const std::u16string digits = CodeDigits(code);
    const std::lock_guard lock(lock_);
    return FieldsOf(RecordsOfCode(digits));
}

std::vector<RecordFields> DataHandle::Search(std::string_view keyword, bool reading) const {
    const std::u16string cleaned = CleanKeyword(FromUtf8(keyword), u"\n");
    const std::lock_guard lock(lock_);
    SearchOutcome outcome = SearchKeyword(store_, cleaned);
    if (outcome.status == SearchStatus::NoKeyword)
        throw ArgumentError(SearchFailureMessage(outcome));
    if (outcome.status != SearchStatus::Searched) throw ServiceError(SearchFailureMessage(outcome));
    if (reading) {
        const std::vector<std::uint32_t> byReading = RecordsByReading(matcher_->Rows(), cleaned);
        std::vector<std::uint32_t> merged;
        std::set_union(outcome.matches.begin(), outcome.matches.end(), byReading.begin(),
                       byReading.end(), std::back_inserter(merged));
        outcome.matches = std::move(merged);
    }
    return FieldsOf(outcome.matches);
}

AddressAnswer DataHandle::MatchAddress(std::string_view address) const {
    const std::lock_guard lock(lock_);
    const AddressMatch match = matcher_->Match(FromUtf8(address));
    AddressAnswer answer{std::string(address),
                         {},
                         std::string(MatchLevelName(match.level)),
                         ToUtf8(match.rest),
                         Reason(match),
                         "",
                         {}};
    if (match.record >= 0) answer.record = FieldsOf(static_cast<std::uint32_t>(match.record));
    for (const std::u16string& code : match.candidates) {
        // The first record of each candidate code.
        const std::vector<std::uint32_t> records = RecordsOfCode(code);
        if (!records.empty()) answer.candidates.push_back(FieldsOf(records.front()));
    }
    return answer;
}

}  // namespace kelvora
