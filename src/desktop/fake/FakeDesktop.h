#pragma once
// An in-memory desktop for tests: files, folders, clipboard and other programs' windows live in
// maps, and every call is recorded in order in `calls` ("Name(argument|argument)").
#include <map>
#include <set>
#include <string>
#include <vector>

#include "desktop/DesktopServices.h"

namespace kelvora {

class FakeDesktop : public DesktopServices {
public:
    struct CopyData {
        WindowId window;
        std::uint32_t dwData;
        std::string bytes;
    };

    // Set-up, changed freely by tests.
    std::u16string programFolder = u"C:\\Tools\\Post";
    std::u16string commandLine;
    std::u16string appDataFolder = u"C:\\Users\\u\\AppData\\Roaming";
    char16_t separator = u'\\';
    std::u16string lineEnd = u"\r\n";
    std::map<std::u16string, std::string> files;  // path -> bytes in the system code page
    std::map<std::u16string, LocalTime> fileTimes;
    std::set<std::u16string> folders{u"C:\\Users\\u\\AppData\\Roaming"};
    std::map<WindowId, std::u16string> windows;  // other programs' top-level windows
    WindowId activated = 0;                      // the window ActivateWindow last brought up
    std::u16string clipboard;
    bool clipboardLocked = false;                 // another program holds the clipboard
    std::set<std::u16string> readOnlyFolders;     // writes and creations below them fail
    bool launcherMissing = false;                 // OpenWithShell cannot start the launcher
    bool viewerMissing = false;                   // the launcher answers it can open nothing
    std::set<std::u16string> locksHeldElsewhere;  // another instance holds these locks
    std::set<std::u16string> locks;               // the locks this instance holds

    // What happened.
    std::vector<std::string> calls;
    std::vector<CopyData> sentMessages;
    int endProgramCount = 0;

    std::u16string ProgramFolder() override;
    std::u16string CommandLine() override;
    char16_t PathSeparator() const override { return separator; }
    std::u16string_view LineEnd() const override { return lineEnd; }
    void EndProgram() override;
    void ShowMessage(const std::u16string& text, MessageIcon icon,
                     const std::u16string& title) override;
    void Beep() override;
    void ClipboardClear() override;
    void ClipboardSetText(const std::u16string& text) override;
    std::u16string ClipboardGetText() override;
    bool FileExists(const std::u16string& path) override;
    bool PathExists(const std::u16string& path) override;
    void CreateFolder(const std::u16string& path) override;
    LocalTime FileModifiedTime(const std::u16string& path) override;
    std::u16string AppDataFolder() override;
    std::u16string ReadTextFile(const std::u16string& path) override;
    void WriteTextFile(const std::u16string& path, const std::u16string& text) override;
    void RemoveFile(const std::u16string& path) override;
    // Fails at once, without waiting, on a lock held elsewhere.
    void AcquireLock(const std::u16string& path, int timeoutMs) override;
    void ReleaseLock(const std::u16string& path) override;
    void OpenWithShell(const std::u16string& target) override;
    bool ActivateWindow(const std::u16string& title) override;
    WindowId FindWindowByTitle(const std::u16string& title) override;
    void SendCopyDataMessage(WindowId window, std::uint32_t dwData,
                             const std::string& bytes) override;

    // The calls whose name is one of these, in order; convenient for order checks.
    std::vector<std::string> CallsNamed(const std::set<std::string>& names) const;

private:
    void Record(const std::string& name, const std::u16string& argument = u"");
    void CheckClipboard(const char* operation);
    bool IsWritable(const std::u16string& path) const;
};

}  // namespace kelvora
