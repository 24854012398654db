#include "address/AddressIndex.h"

#include <algorithm>
#include <array>

#include "desktop/AnsiCodec.h"
#include "desktop/DesktopServices.h"
#include "postal/AddressIndexFormat.h"

namespace kelvora {
namespace {

constexpr size_t kColumns = static_cast<size_t>(AddressIndexColumn::Count);
using Fields = std::array<std::u16string_view, kColumns>;

// Splits a line at its tabs; false when it has another number of fields.
bool SplitFields(std::u16string_view line, Fields& fields) {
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

}  // namespace

AddressIndex ParseAddressIndex(std::string_view bytes, const std::string& sourceName) {
    AddressIndex index;
    std::string_view body;
    index.header_ = ReadAddressIndexHeader(bytes, sourceName, body);
    index.text_ = FromUtf8(body);
    std::u16string_view text = index.text_;
    index.rows_.reserve(static_cast<size_t>(std::count(text.begin(), text.end(), u'\n')));
    size_t lineNumber = 1;
    while (!text.empty()) {
        const size_t end = text.find(u'\n');
        const std::u16string_view line = text.substr(0, end);
        text.remove_prefix(end == std::u16string_view::npos ? text.size() : end + 1);
        ++lineNumber;
        Fields fields;
        if (!SplitFields(line, fields)) {
            throw ServiceError(Where(sourceName, lineNumber) + "a row of " +
                               std::to_string(kColumns) + " tab-separated fields expected");
        }
        if (lineNumber == 2) {
            for (size_t i = 0; i < kColumns; ++i) {
                if (ToUtf8(fields[i]) != kAddressIndexColumns[i])
                    throw ServiceError(Where(sourceName, lineNumber) + "column " +
                                       std::to_string(i + 1) + " is not \"" +
                                       std::string(kAddressIndexColumns[i]) + "\"");
            }
            continue;
        }
        AddressRow row;
        row.record =
            ParseRecord(Field(fields, AddressIndexColumn::Record), Where(sourceName, lineNumber)) -
            1;
        row.kind =
            ParseKind(Field(fields, AddressIndexColumn::Kind), Where(sourceName, lineNumber));
        row.code = Field(fields, AddressIndexColumn::Code);
        row.prefecture = Field(fields, AddressIndexColumn::Prefecture);
        row.city = Field(fields, AddressIndexColumn::City);
        row.town = Field(fields, AddressIndexColumn::Town);
        row.note = Field(fields, AddressIndexColumn::Note);
        row.prefectureKana = Field(fields, AddressIndexColumn::PrefectureKana);
        row.cityKana = Field(fields, AddressIndexColumn::CityKana);
        row.townKana = Field(fields, AddressIndexColumn::TownKana);
        row.office = Field(fields, AddressIndexColumn::Office);
        row.officeKana = Field(fields, AddressIndexColumn::OfficeKana);
        row.street = Field(fields, AddressIndexColumn::Street);
        index.rows_.push_back(row);
    }
    if (lineNumber < 2) throw ServiceError(sourceName + ": no column names");
    return index;
}

void CheckAddressIndex(const AddressIndex& index, const RecordStore& store,
                       std::string_view dataDate, const std::string& sourceName) {
    const std::string otherData = ": the index belongs to other data; prepare the data again";
    if (index.header_.records != store.Count()) {
        throw ServiceError(sourceName + ": records=" + std::to_string(index.header_.records) +
                           ", but the data file has " + std::to_string(store.Count()) + " records" +
                           otherData);
    }
    if (index.header_.date != dataDate) {
        throw ServiceError(sourceName + ": date=" + index.header_.date +
                           ", but the data file's date is " + std::string(dataDate) + otherData);
    }
    const std::vector<AddressRow>& rows = index.Rows();
    std::vector<bool> covered(store.Count(), false);
    for (size_t i = 0; i < rows.size(); ++i) {
        const AddressRow& row = rows[i];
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
    for (size_t record = 0; record < covered.size(); ++record) {
        if (!covered[record])
            throw ServiceError(sourceName + ": record " + std::to_string(record + 1) +
                               " of the data file has no row");
    }
}

}  // namespace kelvora
