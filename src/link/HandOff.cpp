/*
 * Builds what a calling program receives: three lines joined for the hand-off file, and the
 * copy-data payload as code-page bytes. The NUL byte at the end counts as payload.
 */
#include "link/HandOff.h"

#include "desktop/AnsiCodec.h"
#include "desktop/TextLines.h"

namespace kelvora {

std::u16string HandOffText(std::u16string_view clipboardText, std::u16string_view address) {
    return JoinTextLines({std::u16string(clipboardText), std::u16string(address), u""});
}

std::string CopyDataBytes(std::u16string_view text) {
    std::string bytes = EncodeAnsi(text);
    // The receiver gets a terminated string, and the byte count includes the terminator.
    bytes.push_back('\0');
    return bytes;
}

}  // namespace kelvora
