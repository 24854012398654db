#pragma once
// The non-window services on Linux. Front-ends derive from it and add the window services
// (message box, beep, clipboard, window lookup and the copy-data message).
#include <string>
#include <vector>

#include "DesktopServices.h"

namespace kelvora {

class LinuxDesktop : public DesktopServices {
public:
    // arguments: the program's arguments after the program name.
    explicit LinuxDesktop(std::vector<std::string> arguments);

    std::u16string ProgramFolder() override;
    // The arguments joined by single spaces.
    std::u16string CommandLine() override;
    char16_t PathSeparator() const override { return u'/'; }

    bool FileExists(const std::u16string& path) override;
    bool PathExists(const std::u16string& path) override;
    void CreateFolder(const std::u16string& path) override;
    LocalTime FileModifiedTime(const std::u16string& path) override;
    // $XDG_CONFIG_HOME, else ~/.config; created when missing, as the XDG rules ask.
    std::u16string AppDataFolder() override;
    std::u16string ReadTextFile(const std::u16string& path) override;
    void WriteTextFile(const std::u16string& path, const std::u16string& text) override;
    // xdg-open with the target as its one argument; no shell is involved.
    void OpenWithShell(const std::u16string& target) override;

private:
    std::vector<std::string> arguments_;
};

// Reads and writes whole files as bytes; throw ServiceError naming the path and the reason.
std::string ReadFileBytes(const std::string& path);
// Writes to a temporary file beside the target, flushes it to disk, then renames it over the target.
void ReplaceFileBytes(const std::string& path, const std::string& bytes);

}  // namespace kelvora
