/*
 * Turns rows of Japan Post's business-office CSV into PostalRecords, one per row, in file order.
 * The in-memory entry point and the file-or-zip entry point both hand their lines to
 * ReadJigyosyoLines through a line-visiting callback. The column mapping and the kind check
 * therefore exist only once. Each record's address is built by OfficeAddress, and its parts keep
 * the separate columns.
 */
#include "prepare/JigyosyoReader.h"

#include <functional>

#include "desktop/AnsiCodec.h"
#include "prepare/CsvFields.h"
#include "prepare/InputError.h"
#include "prepare/InputText.h"
#include "prepare/JapanPostInput.h"
#include "prepare/Reading.h"
#include "prepare/RecordCollector.h"

namespace kelvora {
namespace {

constexpr size_t kColumns = 13;
constexpr size_t kNameKanaColumn = 1;
constexpr size_t kNameColumn = 2;
constexpr size_t kPrefectureColumn = 3;
constexpr size_t kCityColumn = 4;
constexpr size_t kTownColumn = 5;
constexpr size_t kStreetColumn = 6;
constexpr size_t kCodeColumn = 7;
constexpr size_t kKindColumn = 10;

// Only the exact texts "0" and "1" are accepted; any other text, including an empty field or " 0",
// stops the read with that line number.
RecordKind ParseKind(std::u16string_view kind, const std::string& sourceName, size_t lineNumber) {
    if (kind == u"0") return RecordKind::Office;
    if (kind == u"1") return RecordKind::PoBox;
    throw InputError(
        sourceName, lineNumber,
        "the kind \"" + ToUtf8(kind) + "\" is neither 0 (office) nor 1 (post-office box)");
}

// forEachLine(onLine) calls onLine for each non-empty line of the file.
void ReadJigyosyoLines(const std::function<void(const InputLineVisitor&)>& forEachLine,
                       const std::string& sourceName, std::vector<PostalRecord>& records) {
    RecordCollector collector(records);
    forEachLine([&](std::u16string_view line, size_t lineNumber) {
        const auto row =
            ParsePostalCsvRow(line, kColumns, kCodeColumn, "JIGYOSYO", sourceName, lineNumber);
        AddressParts parts;
        parts.prefecture = row[kPrefectureColumn];
        parts.city = row[kCityColumn];
        parts.town = row[kTownColumn];
        parts.office = row[kNameColumn];
        // Only the office name gets a reading from this file; the prefecture, city and town
        // readings stay empty.
        parts.officeKana = FullWidthReading(row[kNameKanaColumn]);
        parts.street = row[kStreetColumn];
        // ParseKind runs while the record is being built, so a bad kind throws before Add is
        // called for that row.
        collector.Add({row[kCodeColumn],
                       OfficeAddress(row[kPrefectureColumn], row[kCityColumn], row[kTownColumn],
                                     row[kStreetColumn], row[kNameColumn]),
                       ParseKind(row[kKindColumn], sourceName, lineNumber), std::move(parts)});
    });
}

}  // namespace

std::u16string OfficeAddress(std::u16string_view prefecture, std::u16string_view city,
                             std::u16string_view town, std::u16string_view street,
                             std::u16string_view name) {
    std::u16string address;
    address.reserve(prefecture.size() + city.size() + town.size() + street.size() + 1 +
                    name.size());
    address.append(prefecture).append(city).append(town).append(street);
    address += u'\u3000';
    address.append(name);
    return address;
}

void ReadJigyosyo(std::u16string_view text, const std::string& sourceName,
                  std::vector<PostalRecord>& records) {
    ReadJigyosyoLines(
        [&](const InputLineVisitor& onLine) { ForEachInputLine(text, sourceName, onLine); },
        sourceName, records);
}

DataDay ReadJigyosyoFile(const std::filesystem::path& path, std::vector<PostalRecord>& records) {
    const JapanPostFile input(path, "JIGYOSYO.CSV");
    ReadJigyosyoLines([&](const InputLineVisitor& onLine) { input.ForEachLine(onLine); },
                      input.SourceName(), records);
    return input.Day();
}

}  // namespace kelvora
