#include "ui/cli/CliDesktop.h"

#include <cstdio>

#include "desktop/AnsiCodec.h"

namespace kelvora {

void CliDesktop::ShowMessage(const std::u16string& text, MessageIcon, const std::u16string&) {
    ++messageCount_;
    std::fprintf(stderr, "%s\n", ToUtf8(text).c_str());
}

}  // namespace kelvora
