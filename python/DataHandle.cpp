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
    std::string display = ToUtf8(code);
    if (display.size() == 7) display.insert(3, 1, '-');
    return display;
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
std::string_view Reason(const AddressMatch& match) {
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

RecordFields DataHandle::FieldsOf(std::int64_t record) const {
    if (record < 0 || static_cast<size_t>(record) >= firstRowOf_.size()) return {};
    const AddressRow& row = matcher_->Rows()[firstRowOf_[record]];
    std::u16string_view address = MatchFields(store_.Record(record)).address;
    if (!row.office.empty()) {
        // The record's line writes the office's name after the address and a full-width space.
        const size_t office = address.rfind(u"　" + std::u16string(row.office));
        if (office != std::u16string_view::npos) address = address.substr(0, office);
    }
    return {DisplayCode(row.code), row.prefecture, row.city,   row.town, row.prefectureKana,
            row.cityKana,          row.townKana,   row.office, address};
}

std::vector<RecordFields> DataHandle::FieldsOf(const std::vector<std::uint32_t>& records) const {
    std::vector<RecordFields> fields;
    fields.reserve(records.size());
    for (const std::uint32_t record : records) fields.push_back(FieldsOf(record));
    return fields;
}

std::vector<RecordFields> DataHandle::LookupCode(std::string_view code) const {
    const std::u16string digits = CodeDigits(code);
    const std::lock_guard lock(lock_);
    std::vector<std::uint32_t> records =
        FindMatches(store_, BuildSearchTerms(digits), [](size_t) {});
    std::erase_if(records, [&](std::uint32_t record) {
        return store_.Record(record).substr(0, 7) != digits;
    });
    return FieldsOf(records);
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

AddressAnswer DataHandle::MatchAddress(std::u16string input) const {
    const std::lock_guard lock(lock_);
    AddressMatch match = matcher_->Match(input);
    AddressAnswer answer{std::move(input),
                         FieldsOf(match.record),
                         MatchLevelName(match.level),
                         Reason(match),
                         std::move(match.rest),
                         std::move(match.formerName),
                         {}};
    answer.candidates.reserve(match.candidateRecords.size());
    for (const std::int64_t record : match.candidateRecords)
        answer.candidates.push_back(FieldsOf(record));
    return answer;
}

}  // namespace kelvora
