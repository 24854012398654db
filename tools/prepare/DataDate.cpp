/*
 * Finds, checks and stamps the date of the data. A day comes either from a Japan Post file's local
 * modified time or from the newest YYYY-MM-DD text in the jpostal "_000info" row. Both paths pass
 * through CheckedDataDay, which throws InputError for an impossible day or one outside the fixed
 * range. SetDataDay then writes the accepted day onto an output file as noon UTC.
 */
#include "prepare/DataDate.h"

#include <cstdio>

#include "desktop/FileDates.h"
#include "prepare/InputError.h"
#include "prepare/InputText.h"
#include "prepare/JsonpRows.h"

namespace kelvora {
namespace {

// Called only with 4- and 2-character slices, so the value cannot overflow an int.
std::optional<int> Digits(std::u16string_view text) {
    int value = 0;
    for (char16_t c : text) {
        if (c < u'0' || c > u'9') return std::nullopt;
        value = value * 10 + (c - u'0');
    }
    return value;
}

}  // namespace

std::string DateText(DataDay day) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(day.year()),
                  static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
    return text;
}

DataDay CheckedDataDay(DataDay day, const std::string& source) {
    // ok() rejects impossible days such as month 13 or day 31 of a 30-day month. The range check
    // runs only on real days.
    if (!day.ok() || day < kFirstDataDay || day > kLastDataDay) {
        throw InputError(source + ": the date of its data, " + DateText(day) +
                         ", is not a date from " + DateText(kFirstDataDay) + " to " +
                         DateText(kLastDataDay) + "; the file is damaged or its date was changed");
    }
    return day;
}

DataDay FileDataDay(const std::filesystem::path& file) {
    LocalTime time;
    try {
        // The service error is rethrown as InputError, so callers handle one exception type for
        // every input fault.
        time = FileModifiedLocalTime(file.u16string());
    } catch (const ServiceError& error) {
        throw InputError(error.what());
    }
    // Built from the local fields without validation; CheckedDataDay decides whether they form a
    // real day in range.
    const DataDay day{std::chrono::year{time.year},
                      std::chrono::month{static_cast<unsigned>(time.month)},
                      std::chrono::day{static_cast<unsigned>(time.day)}};
    return CheckedDataDay(day, DisplayName(file) + " (its modified time)");
}

std::optional<DataDay> NewestStatedDate(std::u16string_view text) {
    std::optional<DataDay> newest;
    constexpr size_t kLength = 10;  // YYYY-MM-DD
    // Every offset is tried, so a date embedded in longer text is found. A window like 1234-56-78
    // passes the dash and digit tests, but month 56 fails ok() and is skipped without an error.
    for (size_t at = 0; at + kLength <= text.size(); ++at) {
        const std::u16string_view candidate = text.substr(at, kLength);
        if (candidate[4] != u'-' || candidate[7] != u'-') continue;
        const auto year = Digits(candidate.substr(0, 4));
        const auto month = Digits(candidate.substr(5, 2));
        const auto day = Digits(candidate.substr(8, 2));
        if (!year || !month || !day) continue;
        const DataDay date{std::chrono::year{*year},
                           std::chrono::month{static_cast<unsigned>(*month)},
                           std::chrono::day{static_cast<unsigned>(*day)}};
        if (date.ok() && (!newest || date > *newest)) newest = date;
    }
    return newest;
}

DataDay JpostalStatedDay(std::string_view text, const std::string& sourceName) {
    std::optional<DataDay> newest;
    // Only rows whose first field is "_000info" are searched. Every field is searched, and the
    // newest date across all such rows wins.
    for (const JsonRow& row : ParseJsonpRows(text, sourceName)) {
        if (row.empty() || row[0] != u"_000info") continue;
        for (const std::u16string& field : row) {
            const auto stated = NewestStatedDate(field);
            if (stated && (!newest || *stated > *newest)) newest = stated;
        }
    }
    if (!newest) {
        throw InputError(sourceName +
                         ": the information row \"_000info\" states no date of the data");
    }
    return CheckedDataDay(*newest, sourceName + " (its \"_000info\" row)");
}

DataDay JpostalDataDay(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / "000.json";
    return JpostalStatedDay(ReadInputBytes(file), DisplayName(file));
}

void SetDataDay(const std::filesystem::path& file, DataDay day) {
    // sys_days is midnight UTC, and twelve hours on make noon. from_sys converts that moment to
    // the file clock.
    const std::chrono::sys_seconds noon = std::chrono::sys_days{day} + std::chrono::hours{12};
    // The error_code overload lets a failure become an InputError that names the file, instead of
    // a filesystem_error.
    std::error_code error;
    std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::from_sys(noon),
                                     error);
    if (error) {
        throw InputError("cannot set the modified time of " + DisplayName(file) + ": " +
                         error.message());
    }
}

}  // namespace kelvora
