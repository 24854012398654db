// Column mode's sheet reader on any bytes, with the options taken from the first byte. With no
// columns appended, the sheet comes back byte for byte (UTF-16 aside, which is decoded and
// encoded again), or, where it is refused, what came back is the start of it; the same whether
// it arrives whole or a byte at a time.
#include <algorithm>

#include "FuzzInput.h"
#include "desktop/DesktopServices.h"
#include "ui/cli/SpreadsheetColumn.h"

using namespace kelvora;

namespace {

// The sheet written back, read piece bytes at a time; refused: it threw.
std::string Filled(std::string_view sheet, const ColumnOptions& options, size_t piece,
                   bool& refused) {
    const AppendedColumns nothing{{}, [&](const SheetRow& row) {
                                      fuzz::Require(
                                          row.address.size() <= 2 * kMaxAddressCellBytes + 1,
                                          "an address is bounded");
                                      return std::vector<std::string>{};
                                  }};
    std::string out;
    size_t at = 0;
    const SheetStreams streams{[&](char* data, size_t size) {
                                   const size_t got = std::min({size, piece, sheet.size() - at});
                                   std::copy_n(sheet.data() + at, got, data);
                                   at += got;
                                   return got;
                               },
                               [&](std::string_view bytes) { out.append(bytes); },
                               [](std::string_view) {}};
    refused = false;
    try {
        FillSheet(streams, options, nothing, "sheet.csv");
    } catch (const ServiceError&) {
        refused = true;
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::uint8_t choice = data[0];
    const std::string_view sheet(reinterpret_cast<const char*>(data) + 1, size - 1);
    static const char* const kColumns[] = {"1", "2", "1,2", "住所"};
    ColumnOptions options;
    options.headerRow = 1 + (choice & 3);
    options.columns = kColumns[(choice >> 2) & 3];
    if (choice & 0x10) options.codeColumn = "3";

    bool refused = false, refusedByBytes = false;
    const std::string whole = Filled(sheet, options, sheet.size() + 1, refused);
    const std::string byBytes = Filled(sheet, options, 1, refusedByBytes);
    fuzz::Require(whole == byBytes && refused == refusedByBytes,
                  "the same whether the sheet comes whole or a byte at a time");
    const bool utf16 = sheet.starts_with("\xFF\xFE") || sheet.starts_with("\xFE\xFF");
    if (!utf16) {
        fuzz::Require(refused ? sheet.starts_with(whole) : whole == sheet,
                      "the sheet's bytes come back as they were");
    }
    return 0;
}
