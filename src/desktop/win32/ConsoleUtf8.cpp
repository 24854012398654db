#include "desktop/win32/ConsoleUtf8.h"

#include <windows.h>
#include <shellapi.h>

#include "desktop/AnsiCodec.h"
#include "desktop/win32/WideText.h"

namespace kelvora {

std::vector<std::string> Utf8ConsoleArguments() {
    SetConsoleOutputCP(CP_UTF8);
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> utf8;
    for (int i = 1; arguments != nullptr && i < count; ++i) {
        utf8.push_back(ToUtf8(FromWide(arguments[i])));
    }
    LocalFree(arguments);
    return utf8;
}

}  // namespace kelvora
