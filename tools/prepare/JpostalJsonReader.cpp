/*
 * Reads the jquery-jpostal-ja JSONP data files into PostalRecords. ParseJsonpRows yields rows of
 * strings, ReadRows skips and checks them, and a RecordCollector appends the records. A folder
 * read lists the NNN.json files, sorts them by path and passes each through one shared collector,
 * so records follow file order and then row order. A row without an office name becomes an area
 * record with its town and note split; a row with one becomes an office or post-office-box record.
 */
#include "prepare/JpostalJsonReader.h"

#include <algorithm>

#include "desktop/AnsiCodec.h"
#include "prepare/CleanTownArea.h"
#include "prepare/CsvFields.h"
#include "prepare/InputError.h"
#include "prepare/InputText.h"
#include "prepare/JigyosyoReader.h"
#include "prepare/JsonpRows.h"
#include "prepare/Reading.h"
#include "prepare/RecordCollector.h"

namespace kelvora {
namespace {

constexpr size_t kColumns = 6;  // code, prefecture, city, town, street part, office name
// Then the readings of prefecture, city and town, in half-width katakana, where the row has them.
constexpr size_t kPrefectureKanaColumn = 6;
constexpr size_t kCityKanaColumn = 7;
constexpr size_t kTownKanaColumn = 8;

// The kana columns may be absent, so a missing column reads as an empty view instead of indexing
// past the row.
std::u16string_view Field(const JsonRow& row, size_t column) {
    return column < row.size() ? std::u16string_view(row[column]) : std::u16string_view();
}

bool IsDigits(std::u16string_view text) {
    return std::all_of(text.begin(), text.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
}

bool IsDataFileName(const std::filesystem::path& path) {
    const std::string name = DisplayName(path.filename());
    // Only the length and the first three characters are checked: "123.json" is accepted, while
    // "1234.json" and "12a.json" are not.
    return name.size() == 8 && name.ends_with(".json") &&
           std::all_of(name.begin(), name.begin() + 3, [](char c) { return c >= '0' && c <= '9'; });
}

void ReadRows(std::string_view text, const std::string& sourceName, RecordCollector& collector) {
    const std::vector<JsonRow> rows = ParseJsonpRows(text, sourceName);
    for (size_t index = 0; index < rows.size(); ++index) {
        const JsonRow& row = rows[index];
        // Row numbers in messages count entries of the parsed array from 1; they are not text
        // lines.
        const std::string where = "row " + std::to_string(index + 1);
        if (row.empty() || !row[0].starts_with(u'_')) {
            throw InputError(sourceName + ", " + where + ": the first field is not a \"_\" code");
        }
        const std::u16string_view code = std::u16string_view(row[0]).substr(1);
        const bool isInformation = code.starts_with(u"000info");
        // The information row and the three-digit rows are skipped before the 7-digit and
        // field-count checks, so they may have fewer than six fields.
        if (isInformation || (code.size() == 3 && IsDigits(code))) continue;
        if (!IsSevenDigitCode(code)) {
            throw InputError(sourceName + ", " + where + ": the postal code \"" + ToUtf8(code) +
                             "\" is not 7 digits");
        }
        if (row.size() < kColumns) {
            throw InputError(sourceName + ", " + where + ": " + std::to_string(row.size()) +
                             " fields where a row has at least " + std::to_string(kColumns));
        }
        const std::u16string& prefecture = row[1];
        const std::u16string& city = row[2];
        const std::u16string& town = row[3];
        const std::u16string& street = row[4];
        const std::u16string& name = row[5];
        AddressParts parts;
        parts.prefecture = prefecture;
        parts.city = city;
        parts.prefectureKana = FullWidthReading(Field(row, kPrefectureKanaColumn));
        parts.cityKana = FullWidthReading(Field(row, kCityKanaColumn));
        // An empty office name marks an area row; its town reading is derived with the split town,
        // as in KenAllReader.
        if (name.empty()) {
            TownAndNote split = SplitTownNote(city, town);
            parts.townKana = TownReading(split.town, FullWidthReading(Field(row, kTownKanaColumn)));
            parts.town = std::move(split.town);
            parts.note = std::move(split.note);
            collector.Add({std::u16string(code), prefecture + city + CleanTownArea(city, town),
                           RecordKind::Area, std::move(parts)});
        } else {
            // These rows carry no kind column, so the kind comes from the street text: a street
            // containing 私書箱 makes a post-office box.
            const bool poBox = street.find(u"私書箱") != std::u16string::npos;
            parts.town = town;
            parts.office = name;
            parts.street = street;
            collector.Add({std::u16string(code),
                           OfficeAddress(prefecture, city, town, street, name),
                           poBox ? RecordKind::PoBox : RecordKind::Office, std::move(parts)});
        }
    }
}

}  // namespace

void ReadJpostalJson(std::string_view text, const std::string& sourceName,
                     std::vector<PostalRecord>& records) {
    RecordCollector collector(records);
    ReadRows(text, sourceName, collector);
}

DataDay ReadJpostalJsonFolder(const std::filesystem::path& folder,
                              std::vector<PostalRecord>& records) {
    const DataDay day = JpostalDataDay(folder);
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // Iterating with an error_code stops at the first failure instead of throwing; that failure is
    // reported as an InputError just below.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        if (IsDataFileName(it->path())) files.push_back(it->path());
    }
    if (error)
        throw InputError("cannot read the folder " + DisplayName(folder) + ": " + error.message());
    if (files.empty()) throw InputError("no NNN.json files in " + DisplayName(folder));
    // Sorting makes the read order independent of the order in which the folder lists its files.
    std::sort(files.begin(), files.end());
    RecordCollector collector(records);
    for (const auto& file : files) ReadRows(ReadInputBytes(file), DisplayName(file), collector);
    return day;
}

}  // namespace kelvora
