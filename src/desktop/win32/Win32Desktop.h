#pragma once
// The desktop services on Windows, with the W functions for files and processes and the A
// functions where callers rely on the system code page (the application-data folder, the window
// lookup and the copy-data message). Front-ends derive from it and add EndProgram; the window
// program tells it the main window, which owns the message boxes and the clipboard, is the owner
// of the application-data lookup and travels as the sender of the copy-data message.
#include <windows.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "desktop/DesktopServices.h"

namespace kelvora {

class Win32Desktop : public DesktopServices {
public:
    // The command line is the process's own (the text after the program path).
    Win32Desktop() = default;
    ~Win32Desktop() override;
    // The arguments, joined by single spaces, stand in for the process's command line.
    explicit Win32Desktop(std::vector<std::string> arguments);

    void SetMainWindow(HWND window) { mainWindow_ = window; }

    std::u16string ProgramFolder() override;
    std::u16string CommandLine() override;
    char16_t PathSeparator() const override { return u'\\'; }
    std::u16string_view LineEnd() const override { return u"\r\n"; }

    // MessageBoxW owned by the main window, with style 0 or MB_ICONWARNING (48).
    void ShowMessage(const std::u16string& text, MessageIcon icon,
                     const std::u16string& title) override;
    void Beep() override;

    // CF_TEXT in the system code page.
    void ClipboardClear() override;
    void ClipboardSetText(const std::u16string& text) override;
    std::u16string ClipboardGetText() override;

    bool FileExists(const std::u16string& path) override;
    bool PathExists(const std::u16string& path) override;
    void CreateFolder(const std::u16string& path) override;
    LocalTime FileModifiedTime(const std::u16string& path) override;
    // SHGetFolderPathA from shfolder.dll: CSIDL_APPDATA, no token, SHGFP_TYPE_CURRENT, the main
    // window as owner, a MAX_PATH buffer; the result code is not tested.
    std::u16string AppDataFolder() override;
    std::u16string ReadTextFile(const std::u16string& path) override;
    void WriteTextFile(const std::u16string& path, const std::u16string& text) override;
    void RemoveFile(const std::u16string& path) override;

    // The file opened without sharing: no other process opens it while the handle is open.
    void AcquireLock(const std::u16string& path, int timeoutMs) override;
    void ReleaseLock(const std::u16string& path) override;

    // "rundll32.exe url.dll,FileProtocolHandler " + target as a new process, SW_SHOWNORMAL.
    void OpenWithShell(const std::u16string& target) override;
    bool ActivateWindow(const std::u16string& title) override;
    // FindWindowA with no class and the title in the system code page.
    WindowId FindWindowByTitle(const std::u16string& title) override;
    // SendMessageA(window, WM_COPYDATA, main window, &COPYDATASTRUCT).
    void SendCopyDataMessage(WindowId window, std::uint32_t dwData,
                             const std::string& bytes) override;

private:
    HWND mainWindow_ = nullptr;
    std::optional<std::u16string> commandLine_;
    std::map<std::u16string, HANDLE> locks_;  // path -> the handle that holds it open
};

// The text after the program path of a Windows command line: the path ends at its closing quote
// when it begins with one, else at the first blank; the blanks after it are not part of the text.
std::u16string ArgumentText(std::u16string_view commandLine);

}  // namespace kelvora
