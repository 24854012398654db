// The settings reader on any file: it either rejects the file naming it, or gives values a check
// box takes, which the writer writes back so that they read the same.
#include <string>
#include <string_view>

#include "FuzzInput.h"
#include "desktop/AnsiCodec.h"
#include "desktop/DesktopServices.h"
#include "link/Settings.h"

using namespace kelvora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const std::u16string text =
        DecodeAnsi(std::string_view(reinterpret_cast<const char*>(data), size));
    StoredOptions options;
    try {
        options = ParseSettings(text, "rvt.ini");
    } catch (const ServiceError& error) {
        fuzz::Require(std::string_view(error.what()).substr(0, 7) == "rvt.ini", "names the file");
        return 0;
    }
    for (int value : options) fuzz::Require(value >= 0 && value <= 2, "a value a check box takes");
    const std::u16string written = FormatSettings(options);
    fuzz::Require(FormatSettings(ParseSettings(written, "rvt.ini")) == written, "round trip");
    return 0;
}
