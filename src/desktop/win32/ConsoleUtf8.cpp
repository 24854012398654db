/*
 * Takes the arguments from the wide command line as UTF-8, tests for a console by asking for the
 * stream's console mode, and writes UTF-16 text with WriteConsoleW. Every stream other than stderr
 * maps to the standard output handle.
 */
#include "desktop/win32/ConsoleUtf8.h"

#include <windows.h>
#include <shellapi.h>

#include <algorithm>

#include "desktop/AnsiCodec.h"
#include "desktop/win32/WideText.h"

namespace kelvora {
namespace {

HANDLE HandleOf(std::FILE* stream) {
    return GetStdHandle(stream == stderr ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
}

}  // namespace

std::vector<std::string> Utf8ConsoleArguments() {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> utf8;
    // Starts at 1 to skip the program path; a null result from CommandLineToArgvW gives an empty
    // list.
    for (int i = 1; arguments != nullptr && i < count; ++i) {
        utf8.push_back(ToUtf8(FromWide(arguments[i])));
    }
    LocalFree(arguments);
    return utf8;
}

bool IsConsole(std::FILE* stream) {
    DWORD mode = 0;
    return GetConsoleMode(HandleOf(stream), &mode) != 0;
}

bool WriteConsoleText(std::FILE* stream, std::u16string_view text) {
    // Flushed first, so that buffered text appears before this text.
    std::fflush(stream);
    const std::wstring wide = Wide(text);
    for (size_t done = 0; done < wide.size();) {
        DWORD written = 0;
        // At most 8192 wide characters per call. A partial write moves on by what was written, and
        // a zero write returns false instead of looping.
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(wide.size() - done, 8192));
        if (!WriteConsoleW(HandleOf(stream), wide.data() + done, chunk, &written, nullptr) ||
            written == 0) {
            return false;
        }
        done += written;
    }
    return true;
}

}  // namespace kelvora
