/*
 * Implements the Windows desktop services for the command line, the program folder, message boxes,
 * beeps and opening targets with the shell's handler. The command line is either the given
 * arguments joined by spaces or, on first use, the process's own command line without the program
 * path, kept in commandLine_. OpenWithShell checks the registered association for the target's
 * scheme or extension before it starts rundll32, so an unregistered kind of target fails with
 * ViewerError.
 */
#include "desktop/win32/Win32Desktop.h"

#include <shlwapi.h>

#include <algorithm>

#include "desktop/AnsiCodec.h"
#include "desktop/win32/WideText.h"

namespace kelvora {

Win32Desktop::Win32Desktop(std::vector<std::string> arguments) {
    std::string joined;
    // Arguments are joined as they stand, without quoting: {"a b", "c"} gives "a b c".
    for (size_t i = 0; i < arguments.size(); ++i) joined += (i > 0 ? " " : "") + arguments[i];
    commandLine_ = FromUtf8(joined);
}

std::u16string ArgumentText(std::u16string_view commandLine) {
    size_t at = 0;
    // A quoted program path runs to its closing quote; with no closing quote the whole line is the
    // path and the text is empty.
    if (!commandLine.empty() && commandLine[0] == u'"') {
        const size_t close = commandLine.find(u'"', 1);
        at = close == std::u16string_view::npos ? commandLine.size() : close + 1;
    }
    while (at < commandLine.size() && commandLine[at] != u' ' && commandLine[at] != u'\t') ++at;
    while (at < commandLine.size() && (commandLine[at] == u' ' || commandLine[at] == u'\t')) ++at;
    // Example: "\"C:\\k.exe\"  -x file" gives "-x file": the scan stops at the closing quote,
    // finds a blank at once, and then skips both blanks.
    return std::u16string(commandLine.substr(at));
}

std::u16string Win32Desktop::CommandLine() {
    // Computed only when the constructor was given no arguments, and then only on the first call.
    if (!commandLine_) commandLine_ = ArgumentText(FromWide(GetCommandLineW()));
    return *commandLine_;
}

std::u16string Win32Desktop::ProgramFolder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) throw ServiceError(LastErrorReport("GetModuleFileNameW"));
        // A length equal to the buffer size means the path was cut off, so the buffer is doubled
        // and the call repeated.
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    const size_t slash = path.find_last_of(L'\\');
    // With no backslash, the whole path is returned as it is.
    if (slash == std::wstring::npos) return FromWide(path);
    // A drive root keeps its separator: "C:\kelvora.exe" gives "C:\".
    const bool root = slash == 2 && path[1] == L':';
    return FromWide(path.substr(0, root ? slash + 1 : slash));
}

void Win32Desktop::ShowMessage(const std::u16string& text, MessageIcon icon,
                               const std::u16string& title) {
    MessageBoxW(mainWindow_, Wide(text).c_str(), Wide(title).c_str(), static_cast<UINT>(icon));
}

void Win32Desktop::Beep() { MessageBeep(MB_OK); }

namespace {

// The key under which Windows registers what opens the target: a web address's scheme ("https"),
// or the extension of a file or file: address (".htm"); empty when it has neither.
std::wstring ViewerKey(std::wstring_view target) {
    const size_t colon = target.find(L':');
    // One letter before the colon is a drive.
    const bool scheme =
        colon != std::wstring_view::npos && colon > 1 && target.find_first_of(L"\\/") > colon;
    if (scheme && _wcsnicmp(target.data(), L"file:", 5) != 0) {
        return std::wstring(target.substr(0, colon));
    }
    std::wstring_view path = target.substr(0, target.find_first_of(L"#?"));
    path.remove_prefix(std::min(path.size(), path.find_last_of(L"\\/") + 1));
    const size_t dot = path.find_last_of(L'.');
    return dot == std::wstring_view::npos ? std::wstring() : std::wstring(path.substr(dot));
}

}  // namespace

void Win32Desktop::OpenWithShell(const std::u16string& target) {
    // rundll32 answers nothing when no program opens the target (no web browser), so the
    // association is looked up first.
    if (const std::wstring key = ViewerKey(Wide(target)); !key.empty()) {
        DWORD size = 0;
        // With a null buffer, the call only asks for the size; S_OK and S_FALSE both count as a
        // registered "open" command.
        const HRESULT found = AssocQueryStringW(ASSOCF_INIT_IGNOREUNKNOWN, ASSOCSTR_COMMAND,
                                                key.c_str(), L"open", nullptr, &size);
        if (found != S_OK && found != S_FALSE) {
            throw ViewerError(ToUtf8(target),
                              "no program is registered to open " + ToUtf8(FromWide(key)));
        }
    }
    std::wstring command = L"rundll32.exe url.dll,FileProtocolHandler " + Wide(target);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process{};
    // command.data() is passed because CreateProcessW may write into its command-line buffer.
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        throw LaunchError("rundll32.exe", LastErrorReport(ToUtf8(FromWide(command))));
    }
    // Both handles are closed at once; the started process is not waited for.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

}  // namespace kelvora
