#include "address/AddressIndex.h"

#include <array>
#include <charconv>

#include "desktop/AnsiCodec.h"
#include "desktop/DesktopServices.h"
#include "postal/AddressIndexFormat.h"

namespace kelvora {
namespace {

constexpr size_t kColumns = static_cast<size_t>(AddressIndexColumn::Count);
using Fields = std::array<std::string_view, kColumns>;

// Splits a line at its tabs; false when it has another number of fields.
bool SplitFields(std::string_view line, Fields& fields) {
    size_t count = 0;
    while (true) {
        const size_t tab = line.find('\t');
        if (count == kColumns) return false;
        fields[count++] = line.substr(0, tab);
        if (tab == std::string_view::npos) break;
        line.remove_prefix(tab + 1);
    }
    return count == kColumns;
}

std::u16string Field(const Fields& fields, AddressIndexColumn column) {
    return FromUtf8(fields[static_cast<size_t>(column)]);
}

std::string Where(const std::string& sourceName, size_t lineNumber) {
    return sourceName + ", line " + std::to_string(lineNumber) + ": ";
}

AddressRowKind ParseKind(std::string_view kind, const std::string& where) {
    if (kind == kAddressIndexKindArea) return AddressRowKind::Area;
    if (kind == kAddressIndexKindOffice) return AddressRowKind::Office;
    if (kind == kAddressIndexKindPoBox) return AddressRowKind::PoBox;
    throw ServiceError(where + "unknown kind \"" + std::string(kind) + "\"");
}

}  // namespace

std::vector<AddressRow> ParseAddressIndex(std::string_view text, const std::string& sourceName) {
    std::vector<AddressRow> rows;
    size_t lineNumber = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++lineNumber;
        const std::string where = Where(sourceName, lineNumber);
        if (lineNumber == 1) {
            const std::string version = "version=" + std::to_string(kAddressIndexVersion);
            const size_t tab = line.find('\t');
            if (line.substr(0, tab) != kAddressIndexMagic ||
                line.substr(tab + 1, version.size() + 1) != version + "\t") {
                throw ServiceError(where + "not an address index of version " +
                                   std::to_string(kAddressIndexVersion));
            }
            continue;
        }
        Fields fields;
        if (!SplitFields(line, fields)) {
            throw ServiceError(where + "a row of " + std::to_string(kColumns) +
                               " tab-separated fields expected");
        }
        if (lineNumber == 2) {
            for (size_t i = 0; i < kColumns; ++i) {
                if (fields[i] != kAddressIndexColumns[i])
                    throw ServiceError(where + "column " + std::to_string(i + 1) + " is not \"" +
                                       std::string(kAddressIndexColumns[i]) + "\"");
            }
            continue;
        }
        const std::string_view recordField =
            fields[static_cast<size_t>(AddressIndexColumn::Record)];
        std::uint32_t record = 0;
        const auto [next, error] =
            std::from_chars(recordField.data(), recordField.data() + recordField.size(), record);
        if (error != std::errc() || next != recordField.data() + recordField.size() || record == 0)
            throw ServiceError(where + "record \"" + std::string(recordField) +
                               "\" is no line number");
        AddressRow row;
        row.record = record - 1;
        row.kind = ParseKind(fields[static_cast<size_t>(AddressIndexColumn::Kind)], where);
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
        rows.push_back(std::move(row));
    }
    if (lineNumber < 2) throw ServiceError(sourceName + ": no header");
    return rows;
}

void CheckAddressIndex(const std::vector<AddressRow>& rows, const RecordStore& store,
                       const std::string& sourceName) {
    std::vector<bool> covered(store.Count(), false);
    for (size_t i = 0; i < rows.size(); ++i) {
        const AddressRow& row = rows[i];
        const std::string where = Where(sourceName, i + 3);
        if (row.record >= store.Count()) {
            throw ServiceError(where + "record " + std::to_string(row.record + 1) +
                               " is beyond the data file's " + std::to_string(store.Count()));
        }
        if (store.Record(row.record).substr(0, 7) != row.code) {
            throw ServiceError(where + "code " + ToUtf8(row.code) + " is not that of record " +
                               std::to_string(row.record + 1) + " (" +
                               ToUtf8(store.Record(row.record).substr(0, 7)) +
                               "): the index belongs to other data");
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
