#pragma once
// What a cache of prepared data needs from the platform: the user's cache folder, a file's
// identity (size and modified time), and a file read piece by piece. A cache is only ever a
// shortcut, so these report failure by an empty answer rather than by an error.
#include <cstdio>
#include <string>
#include <string_view>

namespace kelvora {

// The path of the file of that name in the user's cache folder for this program
// ($XDG_CACHE_HOME/kelvora or ~/.cache/kelvora; on Windows %LOCALAPPDATA%\Kelvora), which is
// created when missing; "" when there is none.
std::u16string UserCacheFile(std::u16string_view name);

// The file's size and last-modified time (to the platform's finest unit) as one text; "" when
// the file cannot be looked at.
std::string FileStamp(const std::u16string& path);

// The file's absolute path; the path as given when it cannot be made absolute.
std::u16string AbsolutePath(const std::u16string& path);

// A file opened for reading from its start.
class FileReader {
public:
    explicit FileReader(const std::u16string& path);
    ~FileReader();
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    bool IsOpen() const { return file_ != nullptr; }
    // Fills data with the next size bytes; false when the file ends first or cannot be read.
    bool Read(void* data, size_t size);

private:
    std::FILE* file_;
};

}  // namespace kelvora
