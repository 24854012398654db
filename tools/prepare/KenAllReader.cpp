/*
 * Turns Japan Post's area CSV into area records, one per town area, in file order. Each line is
 * parsed into a TownRow. A row whose town leaves a "（" unclosed is held open, and the following
 * rows are joined into it until the brackets balance. The joined row then becomes one record
 * through AreaRecord. The in-memory and file entry points share ReadKenAllLines through a
 * line-visiting callback.
 */
#include "prepare/KenAllReader.h"

#include <algorithm>
#include <functional>
#include <optional>

#include "prepare/CleanTownArea.h"
#include "prepare/CsvFields.h"
#include "prepare/InputError.h"
#include "prepare/InputText.h"
#include "prepare/JapanPostInput.h"
#include "prepare/Reading.h"
#include "prepare/RecordCollector.h"

namespace kelvora {
namespace {

constexpr size_t kColumns = 15;
constexpr size_t kCodeColumn = 2;
constexpr size_t kPrefectureKanaColumn = 3;
constexpr size_t kCityKanaColumn = 4;
constexpr size_t kTownKanaColumn = 5;
constexpr size_t kPrefectureColumn = 6;
constexpr size_t kCityColumn = 7;
constexpr size_t kTownColumn = 8;
constexpr size_t kFirstFlagColumn = 9;
constexpr size_t kFlagCount = 4;

// "（" less "）" in the text.
std::ptrdiff_t BracketBalance(std::u16string_view text) {
    // For example, "大通西（１丁目" gives 1, a later part "２丁目）" gives -1, and the joined balance reaches
    // 0.
    return std::count(text.begin(), text.end(), u'（') -
           std::count(text.begin(), text.end(), u'）');
}

struct TownRow {
    size_t firstLine = 0;
    std::u16string code, prefecture, city, town;
    std::u16string prefectureKana, cityKana, townKana, lastTownKana, flags;
    // Town is declared before this field, so the initializer sees the town given in ParseRow;
    // after joins the field holds the sum of the parts' balances.
    std::ptrdiff_t openBrackets = BracketBalance(town);  // kept as rows are joined

    bool HasOpenBracket() const { return openBrackets > 0; }
    // Only code, prefecture and city must match; the town and kana of the parts differ.
    bool Continues(const TownRow& next) const {
        return next.code == code && next.prefecture == prefecture && next.city == city;
    }
};

TownRow ParseRow(std::u16string_view line, const std::string& sourceName, size_t lineNumber) {
    const auto row =
        ParsePostalCsvRow(line, kColumns, kCodeColumn, "KEN_ALL", sourceName, lineNumber);
    std::u16string flags;
    for (size_t column = kFirstFlagColumn; column < kFirstFlagColumn + kFlagCount; ++column) {
        flags += row[column];
    }
    // The town reading fills both townKana and lastTownKana, so the first join can compare the
    // next part's reading with it.
    return TownRow{lineNumber,           row[kCodeColumn],     row[kPrefectureColumn],
                   row[kCityColumn],     row[kTownColumn],     row[kPrefectureKanaColumn],
                   row[kCityKanaColumn], row[kTownKanaColumn], row[kTownKanaColumn],
                   std::move(flags)};
}

// KEN_ALL.CSV splits a long town area over rows; the reading goes on in the next row, or, where it
// was short enough, stands again whole in each row.
void JoinSplitRow(TownRow& open, TownRow&& next) {
    open.town += next.town;
    open.openBrackets += next.openBrackets;
    // A reading equal to the previous part's is taken as the whole reading repeated and is not
    // appended. Readings A, A, B give "AB".
    if (next.townKana != open.lastTownKana) open.townKana += next.townKana;
    open.lastTownKana = std::move(next.townKana);
}

PostalRecord AreaRecord(const TownRow& row) {
    TownAndNote split = SplitTownNote(row.city, row.town);
    AddressParts parts;
    parts.prefecture = row.prefecture;
    parts.city = row.city;
    parts.prefectureKana = FullWidthReading(row.prefectureKana);
    parts.cityKana = FullWidthReading(row.cityKana);
    parts.townKana = TownReading(split.town, FullWidthReading(row.townKana));
    parts.town = std::move(split.town);
    parts.note = std::move(split.note);
    parts.flags = row.flags;
    // The address uses the cleaned town area, while the parts keep the town and note split from
    // the raw joined text.
    return {row.code, row.prefecture + row.city + CleanTownArea(row.city, row.town),
            RecordKind::Area, std::move(parts)};
}

// forEachLine(onLine) calls onLine for each non-empty line of the file.
void ReadKenAllLines(const std::function<void(const InputLineVisitor&)>& forEachLine,
                     const std::string& sourceName, std::vector<PostalRecord>& records) {
    RecordCollector collector(records);
    std::optional<TownRow> open;
    forEachLine([&](std::u16string_view line, size_t lineNumber) {
        TownRow row = ParseRow(line, sourceName, lineNumber);
        if (open) {
            // The flags are copied onto every part, so only the brackets tell a split town area.
            if (!open->Continues(row)) {
                // The error names the line where the open town area began, not the row that broke
                // it.
                throw InputError(sourceName, open->firstLine,
                                 "the town area's \"（\" is not closed before line " +
                                     std::to_string(lineNumber));
            }
            JoinSplitRow(*open, std::move(row));
        } else {
            open = std::move(row);
        }
        // A positive balance holds the row for the next line; a balance of zero or below ends the
        // town area.
        if (open->HasOpenBracket()) return;
        collector.Add(AreaRecord(*open));
        open.reset();
    });
    // A town area still open when the lines run out is an error, not a partial record.
    if (open) {
        throw InputError(sourceName, open->firstLine,
                         "the town area's \"（\" is not closed before the end of the file");
    }
}

}  // namespace

void ReadKenAll(std::u16string_view text, const std::string& sourceName,
                std::vector<PostalRecord>& records) {
    ReadKenAllLines(
        [&](const InputLineVisitor& onLine) { ForEachInputLine(text, sourceName, onLine); },
        sourceName, records);
}

DataDay ReadKenAllFile(const std::filesystem::path& path, std::vector<PostalRecord>& records) {
    const JapanPostFile input(path, "KEN_ALL.CSV or utf_ken_all.csv");
    ReadKenAllLines([&](const InputLineVisitor& onLine) { input.ForEachLine(onLine); },
                    input.SourceName(), records);
    return input.Day();
}

}  // namespace kelvora
