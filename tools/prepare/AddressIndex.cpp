/*
 * Turns prepared postal records into a tab-separated UTF-8 index. RowFields lays out one record's
 * line number, code, kind name and address parts in the column order, and AppendRow joins any such
 * sequence with TABs and ends it with an LF. EncodeAddressIndex writes the column-name row and
 * then one row per record, checking every field first. It then puts in front a header line built
 * from the date, the count of prepared lines and the finished rows.
 */
#include "prepare/AddressIndex.h"

#include "desktop/AnsiCodec.h"
#include "postal/AddressIndexFormat.h"
#include "prepare/DataDate.h"
#include "prepare/InputError.h"

namespace kelvora {
namespace {

// Area, and any value the switch does not list, leaves the switch and gets the area name.
std::string_view KindName(RecordKind kind) {
    switch (kind) {
        case RecordKind::Office:
            return kAddressIndexKindOffice;
        case RecordKind::PoBox:
            return kAddressIndexKindPoBox;
        case RecordKind::Area:
            break;
    }
    return kAddressIndexKindArea;
}

// The row's fields in the order of kAddressIndexColumns.
std::array<std::u16string, kAddressIndexColumns.size()> RowFields(const PostalRecord& record,
                                                                  size_t line) {
    const AddressParts& p = record.parts;
    const std::string_view kind = KindName(record.kind);
    return {FromUtf8(std::to_string(line)),
            record.code,
            std::u16string(kind.begin(), kind.end()),
            p.prefecture,
            p.city,
            p.town,
            p.note,
            p.prefectureKana,
            p.cityKana,
            p.townKana,
            p.flags,
            p.office,
            p.officeKana,
            p.street};
}

// Fields a, b and c give "a\tb\tc\n": a TAB goes before each field but the first, and an LF ends
// the row.
template <typename Texts>
void AppendRow(std::string& out, const Texts& fields) {
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) out += '\t';
        out += fields[i];
    }
    out += '\n';
}

}  // namespace

std::string EncodeAddressIndex(const PreparedData& prepared, std::chrono::year_month_day date) {
    std::string out;
    out.reserve(prepared.records.size() * 160);
    AppendRow(out, kAddressIndexColumns);
    // Kept across records so its strings keep their capacity; every column is overwritten for each
    // record.
    std::array<std::string, kAddressIndexColumns.size()> row;
    for (size_t i = 0; i < prepared.records.size(); ++i) {
        const auto fields = RowFields(prepared.records[i], prepared.recordLines[i]);
        for (size_t column = 0; column < fields.size(); ++column) {
            // A TAB would shift the later columns, and a CR or LF would split the row in two.
            if (fields[column].find_first_of(u"\t\r\n") != std::u16string::npos) {
                // recordLines holds numbers from 1, hence the minus one when the message quotes
                // the source line.
                throw InputError("record " + std::to_string(prepared.recordLines[i]) + " (" +
                                 ToUtf8(prepared.lines[prepared.recordLines[i] - 1]) + "): its " +
                                 std::string(kAddressIndexColumns[column]) +
                                 " holds a TAB or a line break, which the address index cannot "
                                 "carry");
            }
            row[column] = ToUtf8(fields[column]);
        }
        AppendRow(out, row);
    }
    // The header is built after the rows because it takes them as an argument, and it counts the
    // prepared lines rather than the records.
    return AddressIndexHeaderLine(DateText(date), prepared.lines.size(), out) + out;
}

}  // namespace kelvora
