// ParseAddressIndex on any bytes: it reads the index or refuses it with a ServiceError naming the
// source; it never fails otherwise, and every row it reads holds a kind and a record.
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzInput.h"
#include "address/AddressIndex.h"
#include "desktop/DesktopServices.h"
#include "postal/AddressIndexFormat.h"

using namespace kelvora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    // The header's checksum refuses nearly every changed row: where the input's first line ends
    // in "#", the header is made anew for the rows that follow, so that the rows' reader is fuzzed
    // too; otherwise the header is read as given.
    const size_t headerEnd = text.find('\n');
    if (headerEnd != std::string::npos && headerEnd > 0 && text[headerEnd - 1] == '#') {
        const std::string rows = text.substr(headerEnd + 1);
        text = AddressIndexHeaderLine("2026-05-26", 38, rows) + rows;
    }
    try {
        const AddressIndex index = ParseAddressIndex(text, "fuzz.index.tsv");
        for (const AddressRow& row : index.AllRows()) {
            fuzz::Require(row.kind == AddressRowKind::Area || row.kind == AddressRowKind::Office ||
                              row.kind == AddressRowKind::PoBox,
                          "a known kind");
        }
    } catch (const ServiceError& error) {
        fuzz::Require(
            std::string_view(error.what()).find("fuzz.index.tsv") != std::string_view::npos,
            "the error names the index");
    }
    return 0;
}
