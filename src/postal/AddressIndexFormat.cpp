/*
 * Writes and checks the index's first line. AddressIndexHeaderLine joins the mark and the version,
 * date, records and sum fields with TABs, the sum being SumText of the body.
 * ReadAddressIndexHeader splits off the first line and takes the fields in that same fixed order
 * with TakeField. It then compares SumText of everything after the first LF with the sum field.
 */
#include "postal/AddressIndexFormat.h"

#include <charconv>
#include <cstdio>

#include "desktop/DesktopServices.h"
#include "postal/BlockSums.h"

namespace kelvora {
namespace {

constexpr std::string_view kVersion = "version=";
constexpr std::string_view kDate = "date=";
constexpr std::string_view kRecords = "records=";
constexpr std::string_view kSum = "sum=";

std::string SumText(std::string_view body) {
    // Sixteen zero-padded lowercase hex digits plus the terminating NUL fill the 17 bytes.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx",
                  static_cast<unsigned long long>(Checksum(body.data(), body.size())));
    return text;
}

// The value of "name=value" at the start of field, which must be followed by a TAB or end the line.
bool TakeField(std::string_view& line, std::string_view name, std::string_view& value) {
    // A field must follow a TAB and come in writing order. On success, line is left at the next
    // TAB or empty.
    if (!line.starts_with('\t') || !line.substr(1).starts_with(name)) return false;
    line.remove_prefix(1 + name.size());
    const size_t end = line.find('\t');
    value = line.substr(0, end);
    line.remove_prefix(value.size());
    return true;
}

bool IsDate(std::string_view date) {
    // Only the shape is checked, so "0000-99-99" passes.
    if (date.size() != 10 || date[4] != '-' || date[7] != '-') return false;
    for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (date[i] < '0' || date[i] > '9') return false;
    }
    return true;
}

}  // namespace

std::string AddressIndexHeaderLine(std::string_view date, std::size_t records,
                                   std::string_view body) {
    return std::string(kAddressIndexMagic) + "\t" + std::string(kVersion) +
           std::to_string(kAddressIndexVersion) + "\t" + std::string(kDate) + std::string(date) +
           "\t" + std::string(kRecords) + std::to_string(records) + "\t" + std::string(kSum) +
           SumText(body) + "\n";
}

AddressIndexHeader ReadAddressIndexHeader(std::string_view text, const std::string& sourceName,
                                          std::string_view& body) {
    const std::string where = sourceName + ", line 1: ";
    const size_t end = text.find('\n');
    if (end == std::string_view::npos) throw ServiceError(sourceName + ": no header");
    std::string_view line = text.substr(0, end);
    // body is set before any check, to everything after the first LF, the column-name line
    // included.
    body = text.substr(end + 1);
    std::string_view version, date, records, sum;
    if (!line.starts_with(kAddressIndexMagic)) {
        throw ServiceError(where + "not an address index (no " + std::string(kAddressIndexMagic) +
                           ")");
    }
    line.remove_prefix(kAddressIndexMagic.size());
    // The version is compared as text, so "02" is refused.
    if (!TakeField(line, kVersion, version) || version != std::to_string(kAddressIndexVersion)) {
        throw ServiceError(where + "not an address index of version " +
                           std::to_string(kAddressIndexVersion) +
                           ": prepare the data again with this kelvora-cli");
    }
    AddressIndexHeader header;
    // The records.empty() test is needed because from_chars on an empty field leaves ptr at the
    // field's end, which passes the ptr test. The sum field only has its length checked here; an
    // uppercase sum fails the text comparison below.
    if (!TakeField(line, kDate, date) || !IsDate(date) || !TakeField(line, kRecords, records) ||
        std::from_chars(records.data(), records.data() + records.size(), header.records).ptr !=
            records.data() + records.size() ||
        records.empty() || !TakeField(line, kSum, sum) || sum.size() != 16 || !line.empty()) {
        throw ServiceError(where + "the header is not " + std::string(kAddressIndexMagic) +
                           " version=N date=YYYY-MM-DD records=N sum=16 hex digits");
    }
    if (SumText(body) != sum) {
        throw ServiceError(where + "the rows' checksum is not sum=" + std::string(sum) +
                           ": the index is damaged; prepare the data again");
    }
    header.date = date;
    return header;
}

}  // namespace kelvora
