#include "prepare/KenAllReader.h"

#include <algorithm>
#include <optional>

#include "prepare/CleanTownArea.h"
#include "prepare/CsvFields.h"
#include "prepare/InputError.h"
#include "prepare/InputText.h"

namespace kelvora {
namespace {

constexpr size_t kColumns = 15;
constexpr size_t kCodeColumn = 2;
constexpr size_t kPrefectureColumn = 6;
constexpr size_t kCityColumn = 7;
constexpr size_t kTownColumn = 8;

struct TownRow {
    size_t firstLine = 0;
    std::u16string code, prefecture, city, town;

    bool HasOpenBracket() const {
        return std::count(town.begin(), town.end(), u'（') >
               std::count(town.begin(), town.end(), u'）');
    }
    bool Continues(const TownRow& next) const {
        return next.code == code && next.prefecture == prefecture && next.city == city;
    }
};

TownRow ParseRow(std::u16string_view line, const std::string& sourceName, size_t lineNumber) {
    const auto row =
        ParsePostalCsvRow(line, kColumns, kCodeColumn, "KEN_ALL", sourceName, lineNumber);
    return TownRow{lineNumber, row[kCodeColumn], row[kPrefectureColumn], row[kCityColumn],
                   row[kTownColumn]};
}

}  // namespace

void ReadKenAll(std::u16string_view text, const std::string& sourceName,
                std::vector<PostalRecord>& records) {
    std::optional<TownRow> open;
    ForEachInputLine(text, sourceName, [&](std::u16string_view line, size_t lineNumber) {
        TownRow row = ParseRow(line, sourceName, lineNumber);
        if (open) {
            // The flags are copied onto every part, so only the brackets tell a split town area.
            if (!open->Continues(row)) {
                throw InputError(sourceName, open->firstLine,
                                 "the town area's \"（\" is not closed before line " +
                                     std::to_string(lineNumber));
            }
            open->town += row.town;
        } else {
            open = std::move(row);
        }
        if (open->HasOpenBracket()) return;
        records.push_back({open->code,
                           open->prefecture + open->city + CleanTownArea(open->city, open->town),
                           RecordKind::Area});
        open.reset();
    });
    if (open) {
        throw InputError(sourceName, open->firstLine,
                         "the town area's \"（\" is not closed before the end of the file");
    }
}

void ReadKenAllFile(const std::filesystem::path& path, std::vector<PostalRecord>& records) {
    ReadKenAll(DecodeJapanPostText(ReadInputBytes(path)), DisplayName(path), records);
}

}  // namespace kelvora
