#include "prepare/DataDate.h"

#include "prepare/InputError.h"
#include "prepare/InputText.h"
#include "prepare/JsonpRows.h"

namespace kelvora {
namespace {

std::optional<int> Digits(std::u16string_view text) {
    int value = 0;
    for (char16_t c : text) {
        if (c < u'0' || c > u'9') return std::nullopt;
        value = value * 10 + (c - u'0');
    }
    return value;
}

}  // namespace

DataTime FileDataTime(const std::filesystem::path& file) {
    std::error_code error;
    const DataTime time = std::filesystem::last_write_time(file, error);
    if (error) {
        throw InputError("cannot read the modified time of " + DisplayName(file) + ": " +
                         error.message());
    }
    return time;
}

std::optional<std::chrono::year_month_day> NewestStatedDate(std::u16string_view text) {
    std::optional<std::chrono::year_month_day> newest;
    constexpr size_t kLength = 10;  // YYYY-MM-DD
    for (size_t at = 0; at + kLength <= text.size(); ++at) {
        const std::u16string_view candidate = text.substr(at, kLength);
        if (candidate[4] != u'-' || candidate[7] != u'-') continue;
        const auto year = Digits(candidate.substr(0, 4));
        const auto month = Digits(candidate.substr(5, 2));
        const auto day = Digits(candidate.substr(8, 2));
        if (!year || !month || !day) continue;
        const std::chrono::year_month_day date{std::chrono::year{*year},
                                               std::chrono::month{static_cast<unsigned>(*month)},
                                               std::chrono::day{static_cast<unsigned>(*day)}};
        if (date.ok() && (!newest || date > *newest)) newest = date;
    }
    return newest;
}

DataTime JpostalDataTime(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / "000.json";
    std::optional<std::chrono::year_month_day> newest;
    for (const JsonRow& row : ParseJsonpRows(ReadInputBytes(file), DisplayName(file))) {
        if (row.empty() || row[0] != u"_000info") continue;
        for (const std::u16string& field : row) {
            const auto stated = NewestStatedDate(field);
            if (stated && (!newest || *stated > *newest)) newest = stated;
        }
    }
    if (!newest) {
        throw InputError(DisplayName(file) +
                         ": the information row \"_000info\" states no date of the data");
    }
    const std::chrono::sys_seconds noon = std::chrono::sys_days{*newest} + std::chrono::hours{12};
    return DataTime::clock::from_sys(noon);
}

std::chrono::year_month_day DataDay(DataTime time) {
    return std::chrono::year_month_day{
        std::chrono::floor<std::chrono::days>(DataTime::clock::to_sys(time))};
}

void SetDataTime(const std::filesystem::path& file, DataTime time) {
    std::error_code error;
    std::filesystem::last_write_time(file, time, error);
    if (error) {
        throw InputError("cannot set the modified time of " + DisplayName(file) + ": " +
                         error.message());
    }
}

}  // namespace kelvora
