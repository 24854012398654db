/*
 * Parses a tab-separated address index into flat arrays and serves checked views of them. Each
 * row's eleven text fields lie back to back in one text array, placed by a start and sixteen-bit
 * lengths; rows sharing prefecture, city and their readings are grouped into places, and each
 * row's normalized reading is appended to one string with its end recorded. AddressIndex reads
 * these arrays, whatever memory its owner keeps alive, checking every offset before use inside
 * Repaired, and ReplaceDamagedImage swaps in arrays from reload_. CheckAddressIndex then ties an
 * index to the record store it was made for.
 */
#include "address/AddressIndex.h"

#include <algorithm>
#include <array>
#include <limits>
#include <numeric>
#include <unordered_map>

#include "address/AddressKey.h"
#include "desktop/AnsiCodec.h"
#include "desktop/DesktopServices.h"
#include "postal/NormalizeForMatch.h"

namespace kelvora {
namespace {

constexpr size_t kColumns = static_cast<size_t>(AddressIndexColumn::Count);
using Fields = std::array<std::u16string_view, kColumns>;

// The columns an AddressRow holds, in RowEntry's order.
constexpr AddressIndexColumn kRowColumns[] = {
    AddressIndexColumn::Code,     AddressIndexColumn::Prefecture,
    AddressIndexColumn::City,     AddressIndexColumn::Town,
    AddressIndexColumn::Note,     AddressIndexColumn::PrefectureKana,
    AddressIndexColumn::CityKana, AddressIndexColumn::TownKana,
    AddressIndexColumn::Office,   AddressIndexColumn::OfficeKana,
    AddressIndexColumn::Street,
};

// Splits a line at its tabs; false when it has another number of fields.
bool SplitFields(std::u16string_view line, Fields& fields) {
    // A line with a tab past the last field reaches count == kColumns with text left and fails
    // before writing past fields; a line with too few tabs ends early and fails the final count.
    size_t count = 0;
    while (true) {
        const size_t tab = line.find(u'\t');
        if (count == kColumns) return false;
        fields[count++] = line.substr(0, tab);
        if (tab == std::u16string_view::npos) break;
        line.remove_prefix(tab + 1);
    }
    return count == kColumns;
}

std::u16string_view Field(const Fields& fields, AddressIndexColumn column) {
    return fields[static_cast<size_t>(column)];
}

std::string Where(const std::string& sourceName, size_t lineNumber) {
    return sourceName + ", line " + std::to_string(lineNumber) + ": ";
}

AddressRowKind ParseKind(std::u16string_view kind, const std::string& where) {
    const std::string name = ToUtf8(kind);
    if (name == kAddressIndexKindArea) return AddressRowKind::Area;
    if (name == kAddressIndexKindOffice) return AddressRowKind::Office;
    if (name == kAddressIndexKindPoBox) return AddressRowKind::PoBox;
    throw ServiceError(where + "unknown kind \"" + name + "\"");
}

std::uint32_t ParseRecord(std::u16string_view field, const std::string& where) {
    std::uint64_t record = 0;
    // Any non-digit, or a value already beyond 0xFFFFFFF, sets the value above the limit, where
    // later digits keep it; so "12a", "0" and "" all throw, and 1 to 268435455 are taken.
    for (char16_t c : field) {
        if (c < u'0' || c > u'9' || record > 0xFFFFFFF)
            record = 0xFFFFFFFFF;
        else
            record = record * 10 + (c - u'0');
    }
    if (field.empty() || record == 0 || record > 0xFFFFFFF)
        throw ServiceError(where + "record \"" + ToUtf8(field) + "\" is no line number");
    return static_cast<std::uint32_t>(record);
}

// What a parsed index's arrays lie in.
struct OwnedArrays {
    // Backs each of AddressIndex::Arrays' views for a parsed index; ParseAddressIndex hands the
    // struct in as the index's owner, which keeps the views valid.
    std::u16string text;
    std::vector<AddressIndex::RowEntry> rows;
    std::u16string placeText;
    std::vector<AddressIndex::PlaceEntry> places;
    std::vector<std::uint32_t> placeRows;
    std::u16string readings;
    std::vector<std::uint32_t> readingEnds;
};

// RowEntry keeps field lengths in sixteen bits, so a longer field is refused rather than cut.
std::uint16_t FieldLength(std::u16string_view field, const std::string& where) {
    if (field.size() > std::numeric_limits<std::uint16_t>::max())
        throw ServiceError(where + "a field of more than 65535 characters");
    return static_cast<std::uint16_t>(field.size());
}

// Groups the rows by place, the places in the order of their first rows.
void AddPlaces(OwnedArrays& owned, const std::vector<std::array<std::u16string_view, 4>>& names) {
    std::unordered_map<std::u16string, std::uint32_t> ids;
    std::vector<std::uint32_t> placeOfRow(names.size());
    std::vector<std::uint32_t> sizes;
    for (size_t row = 0; row < names.size(); ++row) {
        std::u16string key;
        // A tab after each name keeps keys apart: "ab","c" and "a","bc" give different keys, as no
        // field can hold a tab after SplitFields.
        for (std::u16string_view name : names[row]) key.append(name).push_back(u'\t');
        const auto [found, added] = ids.emplace(key, static_cast<std::uint32_t>(sizes.size()));
        if (added) {
            AddressIndex::PlaceEntry place{};
            place.textStart = static_cast<std::uint32_t>(owned.placeText.size());
            // The names, then their address keys.
            for (size_t i = 0; i < std::size(place.lengths); ++i) {
                // Eight lengths: the four names, then the address key of each of the same four
                // names, all appended to placeText in that order.
                const std::u16string text =
                    i < 4 ? std::u16string(names[row][i]) : AddressKeyText(names[row][i - 4]);
                if (text.size() > std::numeric_limits<std::uint16_t>::max())
                    throw ServiceError("a place's name of more than 65535 characters");
                owned.placeText.append(text);
                place.lengths[i] = static_cast<std::uint16_t>(text.size());
            }
            owned.places.push_back(place);
            sizes.push_back(0);
        }
        placeOfRow[row] = found->second;
        ++sizes[found->second];
    }
    // Row counts become starting offsets: sizes {2, 1, 3} give rowsStart 0, 2 and 3, and the end
    // entry gets 6.
    std::uint32_t start = 0;
    for (size_t place = 0; place < sizes.size(); ++place) {
        owned.places[place].rowsStart = start;
        start += sizes[place];
    }
    // The end entry holds the totals, so every place's rows and text run up to the next entry's
    // starts.
    owned.places.push_back({static_cast<std::uint32_t>(owned.placeText.size()), start, {}});
    owned.placeRows.resize(names.size());
    std::vector<std::uint32_t> next(sizes.size());
    for (size_t place = 0; place < sizes.size(); ++place)
        next[place] = owned.places[place].rowsStart;
    // A counting sort: each row goes to the next free slot of its place, so placeRows lists each
    // place's rows in ascending order.
    for (size_t row = 0; row < names.size(); ++row)
        owned.placeRows[next[placeOfRow[row]]++] = static_cast<std::uint32_t>(row);
}

}  // namespace

AddressIndex::AddressIndex(Arrays arrays, size_t recordCount, std::shared_ptr<const void> owner,
                           std::shared_ptr<const BlockSums> sums,
                           std::function<AddressIndex()> reload)
    : recordCount_(recordCount),
      arrays_(arrays),
      memory_(std::move(owner)),
      sums_(std::move(sums)),
      reload_(std::move(reload)) {}

AddressRow AddressIndex::CheckedRow(size_t index) const {
    if (index >= arrays_.rows.size()) throw DamagedImage();
    const RowEntry& entry = arrays_.rows[index];
    Check(&entry, sizeof entry);
    // The arrays may lie in damaged memory, so each entry is checked before use: the sum of eleven
    // sixteen-bit lengths cannot overflow size_t, and comparing it with the room left after
    // textStart avoids adding to a value that may be huge.
    size_t total = 0;
    for (const std::uint16_t length : entry.lengths) total += length;
    if (entry.textStart > arrays_.text.size() || total > arrays_.text.size() - entry.textStart ||
        entry.kind > static_cast<std::uint16_t>(AddressRowKind::PoBox) ||
        entry.record >= recordCount_) {
        throw DamagedImage();
    }
    Check(arrays_.text.data() + entry.textStart, total * sizeof(char16_t));
    std::array<std::u16string_view, std::size(kRowColumns)> fields;
    size_t at = entry.textStart;
    for (size_t i = 0; i < fields.size(); ++i) {
        fields[i] = arrays_.text.substr(at, entry.lengths[i]);
        at += entry.lengths[i];
    }
    AddressRow row;
    row.record = entry.record;
    row.kind = static_cast<AddressRowKind>(entry.kind);
    row.code = fields[0];
    row.prefecture = fields[1];
    row.city = fields[2];
    row.town = fields[3];
    row.note = fields[4];
    row.prefectureKana = fields[5];
    row.cityKana = fields[6];
    row.townKana = fields[7];
    row.office = fields[8];
    row.officeKana = fields[9];
    row.street = fields[10];
    return row;
}

AddressRow AddressIndex::operator[](size_t row) const {
    return Repaired([&] { return CheckedRow(row); });
}

std::vector<AddressRow> AddressIndex::AllRows() const {
    std::vector<AddressRow> rows;
    rows.reserve(size());
    for (size_t i = 0; i < size(); ++i) rows.push_back((*this)[i]);
    return rows;
}

std::vector<AddressPlace> AddressIndex::Places() const {
    return Repaired([&] {
        const Arrays& a = arrays_;
        Check(a.places.data(), a.places.size_bytes());
        Check(a.placeRows.data(), a.placeRows.size_bytes());
        Check(a.placeText.data(), a.placeText.size() * sizeof(char16_t));
        // The last entry is the end marker AddPlaces writes, so an empty array or one whose end
        // disagrees with placeRows is damage; empty() is tested before back() is read.
        if (a.places.empty() || a.places.back().rowsStart != a.placeRows.size() ||
            a.places.back().textStart > a.placeText.size())
            throw DamagedImage();
        // Row numbers are checked here once, so the spans handed out hold only rows below
        // rows.size().
        for (const std::uint32_t row : a.placeRows) {
            if (row >= a.rows.size()) throw DamagedImage();
        }
        std::vector<AddressPlace> places;
        places.reserve(a.places.size() - 1);
        for (size_t i = 0; i + 1 < a.places.size(); ++i) {
            const PlaceEntry& entry = a.places[i];
            const PlaceEntry& next = a.places[i + 1];
            size_t total = 0;
            for (const std::uint16_t length : entry.lengths) total += length;
            // Starts must not decrease and each place's lengths must fill exactly the text up to
            // the next start; with the end marker's check this keeps every substr inside
            // placeText.
            if (entry.rowsStart > next.rowsStart || entry.textStart > next.textStart ||
                total != next.textStart - entry.textStart)
                throw DamagedImage();
            std::array<std::u16string_view, std::size(PlaceEntry{}.lengths)> names;
            size_t at = entry.textStart;
            for (size_t name = 0; name < names.size(); ++name) {
                names[name] = a.placeText.substr(at, entry.lengths[name]);
                at += entry.lengths[name];
            }
            places.push_back(
                {names[0], names[1], names[2], names[3], names[4], names[5], names[6], names[7],
                 a.placeRows.subspan(entry.rowsStart, next.rowsStart - entry.rowsStart)});
        }
        return places;
    });
}

AddressReadings AddressIndex::Readings() const {
    return Repaired([&] {
        const Arrays& a = arrays_;
        Check(a.readingEnds.data(), a.readingEnds.size_bytes());
        Check(a.readings.data(), a.readings.size() * sizeof(char16_t));
        // One end per row, never decreasing and the last within readings: row i's reading runs
        // from the previous end, or 0, to readingEnds[i].
        if (a.readingEnds.size() != a.rows.size()) throw DamagedImage();
        std::uint32_t previous = 0;
        for (const std::uint32_t end : a.readingEnds) {
            if (end < previous) throw DamagedImage();
            previous = end;
        }
        if (previous > a.readings.size()) throw DamagedImage();
        return AddressReadings{a.readings, a.readingEnds};
    });
}

void AddressIndex::ReplaceDamagedImage() const {
    // Without reload_, as for a parsed index, the damage stays an error.
    if (!reload_) throw DamagedImage();
    AddressIndex fresh = reload_();
    // The old memory and sums are kept in replaced_ rather than released, so that views into the
    // old arrays already handed out stay valid.
    replaced_.push_back(memory_);
    replaced_.push_back(sums_);
    arrays_ = fresh.arrays_;
    memory_ = fresh.memory_;
    sums_ = fresh.sums_;
}

AddressIndex ParseAddressIndex(std::string_view bytes, const std::string& sourceName) {
    std::string_view body;
    const AddressIndexHeader header = ReadAddressIndexHeader(bytes, sourceName, body);
    const std::u16string decoded = FromUtf8(body);
    auto owned = std::make_shared<OwnedArrays>();
    std::vector<std::array<std::u16string_view, 4>> placeNames;
    size_t recordCount = 0;  // as far as the rows tell; CheckAddressIndex holds it to the data's
    std::u16string_view text = decoded;
    size_t lineNumber = 1;
    while (!text.empty()) {
        const size_t end = text.find(u'\n');
        const std::u16string_view line = text.substr(0, end);
        // A last line without a newline is taken whole, and a final newline ends the loop without
        // an empty row.
        text.remove_prefix(end == std::u16string_view::npos ? text.size() : end + 1);
        ++lineNumber;
        const std::string where = Where(sourceName, lineNumber);
        Fields fields;
        if (!SplitFields(line, fields)) {
            throw ServiceError(where + "a row of " + std::to_string(kColumns) +
                               " tab-separated fields expected");
        }
        if (lineNumber == 2) {
            for (size_t i = 0; i < kColumns; ++i) {
                if (ToUtf8(fields[i]) != kAddressIndexColumns[i])
                    throw ServiceError(where + "column " + std::to_string(i + 1) + " is not \"" +
                                       std::string(kAddressIndexColumns[i]) + "\"");
            }
            continue;
        }
        AddressIndex::RowEntry entry{};
        // The file numbers records from 1; entries keep them from 0.
        entry.record = ParseRecord(Field(fields, AddressIndexColumn::Record), where) - 1;
        recordCount = std::max<size_t>(recordCount, entry.record + 1);
        entry.kind =
            static_cast<std::uint16_t>(ParseKind(Field(fields, AddressIndexColumn::Kind), where));
        entry.textStart = static_cast<std::uint32_t>(owned->text.size());
        for (size_t i = 0; i < std::size(kRowColumns); ++i) {
            const std::u16string_view field = Field(fields, kRowColumns[i]);
            entry.lengths[i] = FieldLength(field, where);
            owned->text.append(field);
        }
        // textStart is thirty-two bits, so the text may not grow past what it can address.
        if (owned->text.size() > std::numeric_limits<std::uint32_t>::max())
            throw ServiceError(where + "the index is too large");
        owned->rows.push_back(entry);
        placeNames.push_back({Field(fields, AddressIndexColumn::Prefecture),
                              Field(fields, AddressIndexColumn::City),
                              Field(fields, AddressIndexColumn::PrefectureKana),
                              Field(fields, AddressIndexColumn::CityKana)});
        // The prefecture's, city's and town's readings are normalized together and appended to one
        // string; the end pushed after it marks where this row's reading stops.
        std::u16string reading(Field(fields, AddressIndexColumn::PrefectureKana));
        reading.append(Field(fields, AddressIndexColumn::CityKana))
            .append(Field(fields, AddressIndexColumn::TownKana));
        owned->readings += NormalizeForMatch(reading);
        owned->readingEnds.push_back(static_cast<std::uint32_t>(owned->readings.size()));
    }
    // Still 1 means the body was empty, with not even the column line.
    if (lineNumber < 2) throw ServiceError(sourceName + ": no column names");
    AddPlaces(*owned, placeNames);
    AddressIndex::Arrays arrays{owned->text,      owned->rows,     owned->placeText,  owned->places,
                                owned->placeRows, owned->readings, owned->readingEnds};
    // A parsed index owns its arrays through owned and has no sums and no reload.
    AddressIndex index(arrays, recordCount, owned, nullptr, nullptr);
    index.header_ = header;
    return index;
}

void CheckAddressIndex(const AddressIndex& index, const RecordStore& store,
                       std::string_view dataDate, const std::string& sourceName) {
    const std::string otherData = ": the index belongs to other data; prepare the data again";
    // The header's record count and date must match the data file's, or the index was prepared for
    // other data.
    if (index.header_.records != store.Count()) {
        throw ServiceError(sourceName + ": records=" + std::to_string(index.header_.records) +
                           ", but the data file has " + std::to_string(store.Count()) + " records" +
                           otherData);
    }
    if (index.header_.date != dataDate) {
        throw ServiceError(sourceName + ": date=" + index.header_.date +
                           ", but the data file's date is " + std::string(dataDate) + otherData);
    }
    std::vector<bool> covered(store.Count(), false);
    // Each row is read through the checked operator[]; its code must be the first seven characters
    // of its record, and reported lines count from 3 as the file's rows do.
    for (size_t i = 0; i < index.size(); ++i) {
        const AddressRow row = index[i];
        if (row.record >= store.Count()) {
            throw ServiceError(Where(sourceName, i + 3) + "record " +
                               std::to_string(row.record + 1) + " is beyond the data file's " +
                               std::to_string(store.Count()));
        }
        if (store.Record(row.record).substr(0, 7) != row.code) {
            throw ServiceError(Where(sourceName, i + 3) + "code " + ToUtf8(row.code) +
                               " is not that of record " + std::to_string(row.record + 1) + " (" +
                               ToUtf8(store.Record(row.record).substr(0, 7)) + ")" + otherData);
        }
        covered[row.record] = true;
    }
    // Every record needs at least one row; the first one without is reported, numbered from 1.
    for (size_t record = 0; record < covered.size(); ++record) {
        if (!covered[record])
            throw ServiceError(sourceName + ": record " + std::to_string(record + 1) +
                               " of the data file has no row");
    }
}

}  // namespace kelvora
