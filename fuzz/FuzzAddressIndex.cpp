// ParseAddressIndex on any bytes: it reads the index or refuses it with a ServiceError naming the
// source; it never fails otherwise, and every row it reads holds a kind and a record.
#include <cstdint>
#include <string_view>

#include "FuzzInput.h"
#include "address/AddressIndex.h"
#include "desktop/DesktopServices.h"

using namespace kelvora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const AddressIndex index = ParseAddressIndex(text, "fuzz.index.tsv");
        for (const AddressRow& row : index.Rows()) {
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
