/*
 * Shows desktop messages as lines on standard error, ignoring the icon and title.
 */
#include "ui/cli/CliDesktop.h"

#include "desktop/AnsiCodec.h"
#include "ui/cli/Output.h"

namespace kelvora {

void CliDesktop::ShowMessage(const std::u16string& text, MessageIcon, const std::u16string&) {
    WriteErr(ToUtf8(text) + "\n");
}

}  // namespace kelvora
