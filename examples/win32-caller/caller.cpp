// A sample calling program for Kelvora on Windows.
//
//   kelvora-sample-caller TOOL TITLE [CODE]
//
// Opens a window titled TITLE, starts TOOL (the path of kelvora.exe) with the argument "TITLE"
// (or "TITLE>>>CODE"), and on every WM_COPYDATA message the tool sends prints it, then reads and
// prints the hand-off file; then waits for the tool to end. Texts are printed in UTF-8. See
// docs/caller-protocol.md.
#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cstdio>
#include <string>

namespace {

constexpr DWORD kGiveUpAfterMs = 60000;

std::string Convert(const std::wstring& text, UINT codePage) {
    if (text.empty()) return {};
    const int size = WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string bytes(size, '\0');
    WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size,
                        nullptr, nullptr);
    return bytes;
}

// The tool's texts are in code page 932 (Shift_JIS).
std::string Cp932ToUtf8(const std::string& bytes) {
    if (bytes.empty()) return {};
    const int size =
        MultiByteToWideChar(932, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring text(size, L'\0');
    MultiByteToWideChar(932, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(), size);
    return Convert(text, CP_UTF8);
}

// %APPDATA%, then the name of the folder that holds the tool.
std::wstring HandOffFile(const std::wstring& tool) {
    wchar_t full[MAX_PATH] = {};
    wchar_t* name = nullptr;
    GetFullPathNameW(tool.c_str(), MAX_PATH, full, &name);
    std::wstring folder = full;
    folder = folder.substr(0, folder.find_last_of(L"\\/"));
    wchar_t appData[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, 0, appData);
    return std::wstring(appData) + L"\\" + folder.substr(folder.find_last_of(L"\\/") + 1) +
           L"\\rvtC.sys";
}

void PrintHandOff(const std::wstring& path) {
    const std::string shown = Convert(path, CP_UTF8);
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        std::printf("handoff-file %s: none\n", shown.c_str());
        return;
    }
    std::string bytes;
    char chunk[4096];
    DWORD got = 0;
    while (ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got > 0) bytes.append(chunk, got);
    CloseHandle(file);
    const std::string text = Cp932ToUtf8(bytes);
    std::printf("handoff-file %s\n", shown.c_str());
    size_t start = 0;
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        std::printf("handoff: %s\n", text.substr(start, end - start).c_str());
    }
}

std::wstring handOffFile;  // where the tool writes, read on each message

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_COPYDATA) return DefWindowProcW(window, message, wParam, lParam);
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    std::printf("copydata sender=0x%llx dwData=%llu cbData=%lu bytes=",
                static_cast<unsigned long long>(wParam),
                static_cast<unsigned long long>(data->dwData), data->cbData);
    for (DWORD i = 0; i < data->cbData; ++i) {
        std::printf("%s%02x", i == 0 ? "" : " ",
                    static_cast<const unsigned char*>(data->lpData)[i]);
    }
    std::printf("\n");
    // The tool writes the hand-off file before it sends the message: it is read now, never
    // before a message came, when it could be an earlier run's.
    PrintHandOff(handOffFile);
    std::fflush(stdout);
    return TRUE;  // handled
}

}  // namespace

int main() {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argv == nullptr || argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: kelvora-sample-caller TOOL TITLE [CODE]\n");
        return 2;
    }
    const std::wstring tool = argv[1];
    const std::wstring title = argv[2];
    std::wstring argument = title;
    if (argc == 4) argument += std::wstring(L">>>") + argv[3];
    handOffFile = HandOffFile(tool);

    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = Procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"KelvoraSampleCaller";
    RegisterClassW(&windowClass);
    HWND window =
        CreateWindowW(windowClass.lpszClassName, title.c_str(), WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                      CW_USEDEFAULT, 320, 120, nullptr, nullptr, windowClass.hInstance, nullptr);
    if (window == nullptr) {
        std::fprintf(stderr, "cannot create the window (error %lu)\n", GetLastError());
        return 1;
    }
    ShowWindow(window, SW_SHOWNORMAL);
    std::printf("caller-window 0x%llx\n", reinterpret_cast<unsigned long long>(window));
    std::fflush(stdout);

    // The command line: the tool's path in quotes, then the one argument. A title with spaces
    // needs no quotes: the tool joins its arguments with single spaces.
    std::wstring commandLine = L"\"" + tool + L"\" " + argument;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(tool.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &process)) {
        std::fprintf(stderr, "cannot start %s (error %lu)\n", Convert(tool, CP_UTF8).c_str(),
                     GetLastError());
        return 1;
    }
    CloseHandle(process.hThread);

    // Messages are handled while the tool runs: it sends WM_COPYDATA and waits for the answer.
    const ULONGLONG end = GetTickCount64() + kGiveUpAfterMs;
    bool toolEnded = false;
    while (!toolEnded && GetTickCount64() < end) {
        const DWORD woke = MsgWaitForMultipleObjects(1, &process.hProcess, FALSE, 50, QS_ALLINPUT);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        toolEnded =
            woke == WAIT_OBJECT_0 || WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0;
    }
    if (!toolEnded) {
        std::fprintf(stderr, "the tool did not end within %lu ms\n", kGiveUpAfterMs);
        return 1;
    }
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hProcess);
    std::printf("tool-exit %lu\n", code);
    DestroyWindow(window);
    return 0;
}
