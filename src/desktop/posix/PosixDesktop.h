#pragma once
// The services any Unix provides alike: files and folders, text files in the system code page and
// the command line from the program's arguments. A platform adds its program folder, its
// per-user folder and its viewer; a front-end adds the window services.
#include <map>
#include <string>
#include <vector>

#include "desktop/DesktopServices.h"

namespace kelvora {

class PosixDesktop : public DesktopServices {
public:
    // arguments: the program's arguments after the program name.
    explicit PosixDesktop(std::vector<std::string> arguments);
    ~PosixDesktop() override;

    // The arguments joined by single spaces.
    std::u16string CommandLine() override;
    char16_t PathSeparator() const override { return u'/'; }
    std::u16string_view LineEnd() const override { return u"\n"; }

    bool FileExists(const std::u16string& path) override;
    bool PathExists(const std::u16string& path) override;
    void CreateFolder(const std::u16string& path) override;
    LocalTime FileModifiedTime(const std::u16string& path) override;
    std::u16string ReadTextFile(const std::u16string& path) override;
    void WriteTextFile(const std::u16string& path, const std::u16string& text) override;
    void RemoveFile(const std::u16string& path) override;

    // flock on the file, which lasts while its descriptor is open.
    void AcquireLock(const std::u16string& path, int timeoutMs) override;
    void ReleaseLock(const std::u16string& path) override;

private:
    std::vector<std::string> arguments_;
    std::map<std::u16string, int> locks_;  // path -> the open descriptor that holds its lock
};

}  // namespace kelvora
