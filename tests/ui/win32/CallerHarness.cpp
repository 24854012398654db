/*
 * Stands in for a calling program on Windows so tests can watch the tool from outside. PrepareTool
 * copies the tool and its data file into a fresh program folder and clears the settings it reads.
 * A Caller then shows its own window, starts the tool suspended and hooks the tool's window shows
 * before resuming it. Pumping messages records every WM_COPYDATA it receives and marks whether any
 * tool window appeared. The file-level current pointer routes the static callbacks to the live
 * Caller, so only one may exist at a time, used in the order construct, Start, then pump or
 * WaitForExit.
 */
#include "CallerHarness.h"

#include <shlobj.h>

namespace kelvora::test {
namespace {

// Set by the constructor and cleared by the destructor; Procedure and OnShow ignore events while
// it is null.
Caller* current = nullptr;  // the one caller whose window and hook are live

std::wstring TemporaryFolder() {
    wchar_t buffer[MAX_PATH];
    // GetTempPathW returns the written length with a trailing backslash, which is dropped so
    // callers can join with L"\\"; a failure returns 0 and gives an empty folder.
    std::wstring folder(buffer, GetTempPathW(MAX_PATH, buffer));
    if (!folder.empty() && folder.back() == L'\\') folder.pop_back();
    return folder;
}

std::wstring AppData() {
    wchar_t buffer[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, 0, buffer);
    return buffer;
}

DWORD ProcessOf(HWND window) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    return process;
}

// Criteria for MatchWindow, passed through EnumWindows' LPARAM; a null windowClass matches any
// class.
struct WindowSearch {
    DWORD process;
    const wchar_t* windowClass;
    bool visibleOnly;
    HWND found = nullptr;
};

BOOL CALLBACK MatchWindow(HWND window, LPARAM context) {
    auto& search = *reinterpret_cast<WindowSearch*>(context);
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    // Windows of other processes, hidden windows when visibleOnly is set, and other classes
    // (compared without case) are skipped by returning TRUE, which keeps enumerating.
    if (ProcessOf(window) != search.process) return TRUE;
    if (search.visibleOnly && !IsWindowVisible(window)) return TRUE;
    if (search.windowClass != nullptr && lstrcmpiW(name, search.windowClass) != 0) return TRUE;
    // Returning FALSE stops EnumWindows at the first match, so found is the first window in
    // enumeration order.
    search.found = window;
    return FALSE;
}

}  // namespace

std::string Cp932(const std::wstring& text) {
    if (text.empty()) return {};
    // Code page 932 takes two calls: the first measures the output size, the second converts into
    // a buffer of that size. Empty text returns early, so a zero length is never passed to the
    // conversion.
    const int size = WideCharToMultiByte(932, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string bytes(size, '\0');
    WideCharToMultiByte(932, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size,
                        nullptr, nullptr);
    return bytes;
}

bool Exists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string ReadBytes(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return "";
    std::string bytes;
    char chunk[4096];
    DWORD got = 0;
    while (ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got > 0) bytes.append(chunk, got);
    CloseHandle(file);
    return bytes;
}

void WriteBytes(const std::wstring& path, const std::string& bytes) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

// Returns an empty ToolFolders when KELVORA_EXE is unset or the copy fails.
ToolFolders PrepareTool(const std::wstring& folderName, const std::string& dataFile) {
    wchar_t source[MAX_PATH] = {};
    if (GetEnvironmentVariableW(L"KELVORA_EXE", source, MAX_PATH) == 0) return {};
    ToolFolders tool;
    tool.programFolder = TemporaryFolder() + L"\\" + folderName;
    tool.settingsFolder = AppData() + L"\\" + folderName;
    tool.exe = tool.programFolder + L"\\kelvora.exe";
    CreateDirectoryW(tool.programFolder.c_str(), nullptr);
    CreateDirectoryW(tool.settingsFolder.c_str(), nullptr);
    // Removing the settings and hand-off files keeps an earlier run's values from reaching this
    // one.
    for (const wchar_t* name : {L"\\rvt.ini", L"\\rvtC.sys"}) {
        DeleteFileW((tool.settingsFolder + name).c_str());
    }
    // FALSE lets the copy overwrite a tool left by an earlier run.
    if (!CopyFileW(source, tool.exe.c_str(), FALSE)) return {};
    WriteBytes(tool.programFolder + L"\\qlKEN_ALL.CSV", dataFile);
    return tool;
}

Caller::Caller(const std::wstring& title) {
    current = this;
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = Procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"KelvoraTestCaller";
    // Only the first registration succeeds; later Callers reuse the class registered then, which
    // keeps Procedure as its window procedure.
    RegisterClassW(&windowClass);
    window_ = CreateWindowW(L"KelvoraTestCaller", title.c_str(), WS_OVERLAPPEDWINDOW, 0, 0, 200,
                            100, nullptr, nullptr, windowClass.hInstance, nullptr);
    ShowWindow(window_, SW_SHOWNORMAL);
}

Caller::~Caller() {
    if (hook_ != nullptr) UnhookWinEvent(hook_);
    if (process_.hProcess != nullptr) {
        // A tool still running at teardown is ended with exit code 99; one that has ended is only
        // closed.
        if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
            TerminateProcess(process_.hProcess, 99);
        }
        CloseHandle(process_.hProcess);
        CloseHandle(process_.hThread);
    }
    DestroyWindow(window_);
    current = nullptr;
}

bool Caller::Start(const std::wstring& exe, const std::wstring& arguments) {
    std::wstring commandLine = L"\"" + exe + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    // The exe path is quoted inside the command line so a folder with spaces stays one argument;
    // commandLine.data() is writable, which CreateProcessW requires.
    if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED,
                        nullptr, nullptr, &startup, &process_)) {
        return false;
    }
    // Watching starts before the tool runs, so that no show can slip by.
    hook_ = SetWinEventHook(EVENT_OBJECT_SHOW, EVENT_OBJECT_SHOW, nullptr, OnShow,
                            process_.dwProcessId, 0, WINEVENT_OUTOFCONTEXT);
    ResumeThread(process_.hThread);
    return true;
}

void Caller::CheckToolWindows() {
    WindowSearch search{process_.dwProcessId, nullptr, true};
    EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
    if (search.found != nullptr) toolShown_ = true;
}

void CALLBACK Caller::OnShow(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG, DWORD, DWORD) {
    // Only top-level windows count: OBJID_WINDOW excludes cursor and caret events, and a window
    // that is its own root ancestor has no parent. Out-of-context events arrive through this
    // thread's message loop, so they are only seen while pumping.
    if (current != nullptr && object == OBJID_WINDOW && window != nullptr &&
        GetAncestor(window, GA_ROOT) == window) {
        current->toolShown_ = true;
    }
}

void Caller::PumpOnce(DWORD waitMilliseconds) {
    HANDLE handles[] = {process_.hProcess};
    MsgWaitForMultipleObjects(process_.hProcess != nullptr ? 1 : 0, handles, FALSE,
                              waitMilliseconds, QS_ALLINPUT);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    // The scan also catches a window that was already visible when the hook was set, but only
    // while the tool still runs.
    if (process_.hProcess != nullptr && WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
        CheckToolWindows();
    }
}

// The condition is checked before each pump, so an already true condition returns at once; each
// pump waits at most 20 ms.
bool Caller::PumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        PumpOnce(20);
    }
    return true;
}

// Returns -1 when the tool has not ended within the limit; otherwise its exit code, such as 0 for
// a normal end.
int Caller::WaitForExit(std::chrono::milliseconds limit) {
    const bool ended = PumpUntil(
        [this] { return WaitForSingleObject(process_.hProcess, 0) == WAIT_OBJECT_0; }, limit);
    if (!ended) return -1;
    DWORD code = 0;
    GetExitCodeProcess(process_.hProcess, &code);
    return static_cast<int>(code);
}

HWND Caller::ToolWindow() const {
    WindowSearch search{process_.dwProcessId, L"KelvoraForm1", true};
    EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND Caller::ToolControl(HWND main, const wchar_t* windowClass) const {
    // Finds only a direct child of main, and the first one of that class.
    return FindWindowExW(main, nullptr, windowClass, nullptr);
}

LRESULT CALLBACK Caller::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COPYDATA && current != nullptr) {
        const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        CopyData copy;
        copy.sender = wParam;
        copy.dwData = data->dwData;
        // The data is copied because lpData is only valid while the message is handled; returning
        // TRUE reports the message as handled to the sender.
        copy.bytes.assign(static_cast<const char*>(data->lpData), data->cbData);
        copy.senderProcess = ProcessOf(reinterpret_cast<HWND>(wParam));
        copy.senderVisible = IsWindowVisible(reinterpret_cast<HWND>(wParam)) != 0;
        current->received_.push_back(copy);
        return TRUE;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace kelvora::test
