#pragma once
// A calling program of our own: a titled window that starts kelvora.exe with a command line,
// records every copy-data message it receives and whether the tool ever showed a top-level
// window, and reaches the tool's controls with window messages (no keyboard focus or window
// manager needed).
#include <windows.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace kelvora::test {

struct CopyData {
    WPARAM sender = 0;
    ULONG_PTR dwData = 0;
    std::string bytes;
    DWORD senderProcess = 0;
    bool senderVisible = false;
};

// Where a test copy of the tool runs: a program folder holding kelvora.exe and the data file,
// and the settings folder named after it under %APPDATA%.
struct ToolFolders {
    std::wstring programFolder;
    std::wstring settingsFolder;
    std::wstring exe;
};

// Copies KELVORA_EXE into a fresh program folder named folderName with the data file bytes
// beside it; the settings folder is emptied. Empty exe when KELVORA_EXE is not set.
ToolFolders PrepareTool(const std::wstring& folderName, const std::string& dataFile);

std::string ReadBytes(const std::wstring& path);  // "" when the file is missing
void WriteBytes(const std::wstring& path, const std::string& bytes);
bool Exists(const std::wstring& path);
std::string Cp932(const std::wstring& text);

class Caller {
public:
    explicit Caller(const std::wstring& title);
    ~Caller();
    Caller(const Caller&) = delete;
    Caller& operator=(const Caller&) = delete;

    // Starts the tool as "exe" arguments; false when it cannot be started.
    bool Start(const std::wstring& exe, const std::wstring& arguments);
    // Handles messages until the condition holds or the time is up; false on time-out.
    bool PumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit);
    // Handles messages until the tool has ended; its exit code, or -1 on time-out.
    int WaitForExit(std::chrono::milliseconds limit);

    // The tool's visible main window, or nullptr.
    HWND ToolWindow() const;
    HWND ToolControl(HWND main, const wchar_t* windowClass) const;

    const std::vector<CopyData>& Received() const { return received_; }
    bool ToolEverShowedAWindow() const { return toolShown_; }
    HWND Window() const { return window_; }
    DWORD ToolProcess() const { return process_.dwProcessId; }

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static void CALLBACK OnShow(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG, DWORD, DWORD);
    void PumpOnce(DWORD waitMilliseconds);
    void CheckToolWindows();

    HWND window_ = nullptr;
    HWINEVENTHOOK hook_ = nullptr;
    PROCESS_INFORMATION process_{};
    std::vector<CopyData> received_;
    bool toolShown_ = false;
};

}  // namespace kelvora::test
