#pragma once
// The operating-system services the tool relies on. The core calls only these; each platform
// folder implements them, and desktop/fake holds an in-memory stand-in for tests.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kelvora {

// Raised by a service that failed (a file that cannot be read, a folder that cannot be created,
// a clipboard that cannot be opened). The message says what failed and where.
class ServiceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Raised by OpenWithShell when the platform's launcher itself cannot be started. Both texts are
// UTF-8.
class LaunchError : public ServiceError {
public:
    LaunchError(const std::string& launcher, const std::string& reason)
        : ServiceError("cannot start " + launcher + ": " + reason),
          launcher_(launcher),
          reason_(reason) {}
    const std::string& Launcher() const { return launcher_; }
    const std::string& Reason() const { return reason_; }

private:
    std::string launcher_;
    std::string reason_;
};

// Raised by OpenWithShell when the launcher started but answered at once that it could not open
// the target, as xdg-open does on a desktop without a web browser; what the viewer fails at later
// never reaches the tool. Both texts are UTF-8.
class ViewerError : public ServiceError {
public:
    ViewerError(const std::string& target, const std::string& reason)
        : ServiceError("cannot open " + target + ": " + reason), reason_(reason) {}
    const std::string& Reason() const { return reason_; }

private:
    std::string reason_;
};

// How long OpenWithShell waits for the launcher's answer: a launcher that finds no viewer
// answers within it, one that hands the target over may run as long as its viewer.
inline constexpr int kLauncherAnswerMs = 1000;

enum class MessageIcon { None = 0, Warning = 48 };

struct LocalTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// An opaque top-level window of another program; 0 is no window.
using WindowId = std::uint64_t;

class DesktopServices {
public:
    DesktopServices() = default;
    virtual ~DesktopServices() = default;
    DesktopServices(const DesktopServices&) = delete;
    DesktopServices& operator=(const DesktopServices&) = delete;

    // Program facts.
    // The folder of the program's executable, without a trailing separator (a root keeps it).
    virtual std::u16string ProgramFolder() = 0;
    // The argument text after the program path, as one string; empty without arguments.
    virtual std::u16string CommandLine() = 0;
    // The character that joins path components ("\" on Windows, "/" elsewhere).
    virtual char16_t PathSeparator() const = 0;
    // The line end of the platform's own text, as a paste brings it: CR LF on Windows, LF
    // elsewhere.
    virtual std::u16string_view LineEnd() const = 0;
    // Asks the front-end to end the program at once; the caller unwinds right after.
    virtual void EndProgram() = 0;

    // User feedback.
    // A modal message box with one OK button; returns when dismissed.
    virtual void ShowMessage(const std::u16string& text, MessageIcon icon,
                             const std::u16string& title) = 0;
    virtual void Beep() = 0;

    // Clipboard, as plain text. Each call throws ServiceError when the clipboard cannot be opened.
    virtual void ClipboardClear() = 0;
    virtual void ClipboardSetText(const std::u16string& text) = 0;
    // The clipboard's plain text, or "" when it holds none.
    virtual std::u16string ClipboardGetText() = 0;

    // Files and folders. Hidden and system entries are not seen where the platform marks them so.
    virtual bool FileExists(const std::u16string& path) = 0;
    virtual bool PathExists(const std::u16string& path) = 0;
    // Creates one folder whose parent exists; throws ServiceError on failure.
    virtual void CreateFolder(const std::u16string& path) = 0;
    // Last-modified time in local time; throws ServiceError on failure.
    virtual LocalTime FileModifiedTime(const std::u16string& path) = 0;
    // The user's roaming application-data folder (the main window is the owner where that matters).
    virtual std::u16string AppDataFolder() = 0;
    // The whole file decoded from the system code page; throws ServiceError on failure.
    virtual std::u16string ReadTextFile(const std::u16string& path) = 0;
    // Replaces the file whole with the text encoded in the system code page: the text goes to a
    // temporary file in the same folder, which is then renamed over the old one, so a failed
    // write leaves the old file as it was. Throws ServiceError on failure.
    virtual void WriteTextFile(const std::u16string& path, const std::u16string& text) = 0;
    // Removes the file (a link, not what it points to); nothing happens when there is none.
    // Throws ServiceError when it is there and cannot be removed.
    virtual void RemoveFile(const std::u16string& path) = 0;

    // Other instances of the tool.
    // Takes the advisory lock on the file at path (created when missing), which one process holds
    // at a time, waiting up to timeoutMs while another holds it; returns at once when this process
    // holds it already. Throws ServiceError naming the file when it cannot be had. The lock lasts
    // until ReleaseLock or the end of the process.
    virtual void AcquireLock(const std::u16string& path, int timeoutMs) = 0;
    // Gives the lock up; nothing happens when this process does not hold it.
    virtual void ReleaseLock(const std::u16string& path) = 0;

    // Other programs.
    // Opens a file or web address with the user's default viewer; throws LaunchError when the
    // launcher cannot be started, and ViewerError when it answers within a moment
    // (kLauncherAnswerMs) that it could not open the target. It returns once the launcher has
    // answered or that moment is over.
    virtual void OpenWithShell(const std::u16string& target) = 0;
    // Focuses the top-level window titled so, else one whose title begins with the text, letter
    // case ignored (desktop/WindowTitles); a minimized window stays minimized. False when no
    // window qualifies.
    virtual bool ActivateWindow(const std::u16string& title) = 0;
    // A top-level window whose whole title equals the text, letter case ignored; 0 when none.
    virtual WindowId FindWindowByTitle(const std::u16string& title) = 0;
    // Sends the copy-data message synchronously: the main window as sender, dwData and the bytes
    // (cbData is bytes.size()). Returns when the receiver has handled it.
    virtual void SendCopyDataMessage(WindowId window, std::uint32_t dwData,
                                     const std::string& bytes) = 0;
};

}  // namespace kelvora
