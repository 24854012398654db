/*
 * Holds one data file's record store and the address matcher built from the index beside it, and
 * answers code lookups, keyword searches and address matches. Every public query takes lock_ for
 * its whole run, gathers record numbers first and turns them into RecordFields through FieldsOf
 * while the lock is still held. Match and AnswerOf lock separately, so a caller may run them at
 * different times.
 */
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

// The seven digits of a postal code written ddddddd or ddd-dddd.
std::u16string CodeDigits(std::string_view code) {
    std::string digits(code);
    // Only a hyphen at the fourth of eight characters is dropped, so "160-0023" becomes "1600023";
    // "1600-023" keeps eight characters and is refused below.
    if (digits.size() == 8 && digits[3] == '-') digits.erase(3, 1);
    if (digits.size() != 7 || digits.find_first_not_of("0123456789") != std::string::npos) {
        // ArgumentError reaches Python as ValueError through the module's exception translator.
        throw ArgumentError("郵便番号は 7 桁の数字です / a postal code is seven digits: " +
                            std::string(code));
    }
    return FromUtf8(digits);
}

}  // namespace

DataHandle::DataHandle(const std::string& dataFile) : dataFile_(dataFile) {
    CliDesktop desktop(std::vector<std::string>{});
    const std::u16string path = FromUtf8(dataFile);
    // The index is read against the loaded store, so the store must be in place before the matcher
    // is built.
    store_ = LoadDataRecords(desktop, path);
    matcher_ = std::make_unique<AddressMatcher>(ReadAddressIndex(path, store_));
}

DataHandle::~DataHandle() = default;

std::vector<RecordFields> DataHandle::FieldsOf(const std::vector<std::uint32_t>& records) const {
    std::vector<RecordFields> fields;
    fields.reserve(records.size());
    for (const std::uint32_t record : records)
        fields.push_back(RecordFieldsOf(store_, matcher_->Index(), record));
    return fields;
}

std::vector<RecordFields> DataHandle::LookupCode(std::string_view code) const {
    const std::u16string digits = CodeDigits(code);
    const std::lock_guard lock(lock_);
    // The terms may also find records holding these digits elsewhere; erase_if keeps only those
    // whose first seven characters, the code, are the digits.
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
    // An empty keyword becomes ValueError in Python; any other failed status becomes
    // kelvora.Error.
    if (outcome.status == SearchStatus::NoKeyword)
        throw ArgumentError(SearchFailureMessage(outcome));
    if (outcome.status != SearchStatus::Searched) throw ServiceError(SearchFailureMessage(outcome));
    if (reading) {
        const std::vector<std::uint32_t> byReading = RecordsByReading(matcher_->Index(), cleaned);
        std::vector<std::uint32_t> merged;
        // std::set_union needs both lists ascending and gives a number found in both only once,
        // e.g. {3, 8} and {5, 8} give {3, 5, 8}.
        std::set_union(outcome.matches.begin(), outcome.matches.end(), byReading.begin(),
                       byReading.end(), std::back_inserter(merged));
        outcome.matches = std::move(merged);
    }
    return FieldsOf(outcome.matches);
}

AddressMatch DataHandle::Match(std::u16string_view address) const {
    const std::lock_guard lock(lock_);
    return matcher_->Match(address);
}

AddressAnswer DataHandle::AnswerOf(std::u16string_view input, const AddressMatch& match) const {
    const std::lock_guard lock(lock_);
    return AddressAnswerOf(store_, matcher_->Index(), input, match);
}

}  // namespace kelvora
