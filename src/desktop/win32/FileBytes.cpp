// Whole-file reads and the atomic replace, with the W functions.
// rand_s, the system's random numbers, is declared only on request.
#define _CRT_RAND_S
#include "desktop/FileBytes.h"

#include <windows.h>
#include <stdlib.h>

#include <iterator>
#include <string>
#include <utility>

#include "desktop/AnsiCodec.h"
#include "desktop/DesktopServices.h"
#include "desktop/TemporaryFiles.h"
#include "desktop/win32/WideText.h"

namespace kelvora {
namespace {

class FileHandle {
public:
    explicit FileHandle(HANDLE handle) : handle_(handle) {}
    ~FileHandle() {
        if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    HANDLE Get() const { return handle_; }
    bool Valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    // Closes now, so that the file can be renamed; false when closing failed.
    bool Close() {
        const bool closed = CloseHandle(handle_) != 0;
        handle_ = INVALID_HANDLE_VALUE;
        return closed;
    }

private:
    HANDLE handle_;
};

struct PathParts {
    std::u16string folder;  // with its trailing separator; empty for the working folder
    std::u16string name;
};

PathParts SplitPath(const std::u16string& path) {
    const size_t cut = path.find_last_of(u"\\/:") + 1;  // 0 without a separator
    return {path.substr(0, cut), path.substr(cut)};
}

bool ProcessRuns(unsigned long id) {
    const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
    if (process == nullptr) return GetLastError() != ERROR_INVALID_PARAMETER;  // else: no access
    DWORD exitCode = 0;
    const bool runs = GetExitCodeProcess(process, &exitCode) && exitCode == STILL_ACTIVE;
    CloseHandle(process);
    return runs;
}

// Removes the temporary files that writers of the target left behind when they were killed: those
// whose process no longer runs.
void RemoveLeftovers(const PathParts& target) {
    WIN32_FIND_DATAW found{};
    const HANDLE search =
        FindFirstFileW(Wide(target.folder + target.name + u".tmp*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const std::u16string name = FromWide(found.cFileName);
        const unsigned long writer = TemporaryFileWriter(ToUtf8(name), ToUtf8(target.name));
        if (writer != 0 && writer != GetCurrentProcessId() && !ProcessRuns(writer)) {
            DeleteFileW(Wide(target.folder + name).c_str());
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

// Eight random letters and digits from the system's generator.
std::u16string RandomSuffix() {
    constexpr char16_t kAlphabet[] =
        u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    std::u16string suffix;
    for (int i = 0; i < 8; ++i) {
        unsigned int value = 0;
        if (rand_s(&value) != 0) throw ServiceError("cannot draw a random file name");
        suffix += kAlphabet[value % (std::size(kAlphabet) - 1)];
    }
    return suffix;
}

// Creates a new temporary file beside the target, exclusively (CREATE_NEW never opens a file or
// a link that is already there) and under a name no one can foresee; its name in *temporary.
HANDLE CreateTemporaryFile(const PathParts& target, std::u16string* temporary) {
    const std::u16string stem =
        target.folder + FromUtf8(TemporaryFileStem(ToUtf8(target.name), GetCurrentProcessId()));
    for (int attempt = 0;; ++attempt) {
        *temporary = stem + RandomSuffix();
        const HANDLE file = CreateFileW(Wide(*temporary).c_str(), GENERIC_WRITE, 0, nullptr,
                                        CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS || attempt == 9) {
            return file;
        }
    }
}

}  // namespace

namespace {

std::string TooLarge(const std::u16string& path, size_t maxBytes) {
    return ToUtf8(path) + " is larger than " + std::to_string(maxBytes >> 20) + " MiB";
}

// The rest of the open file, up to maxBytes (a file that grows while it is read cannot pass it
// either).
std::string ReadOpenFile(const FileHandle& file, const std::u16string& path, size_t maxBytes) {
    std::string bytes;
    char chunk[65536];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file.Get(), chunk, sizeof chunk, &got, nullptr)) {
            throw ServiceError(LastErrorReport("cannot read " + ToUtf8(path)));
        }
        if (got == 0) break;
        if (got > maxBytes - bytes.size()) throw ServiceError(TooLarge(path, maxBytes));
        bytes.append(chunk, got);
    }
    return bytes;
}

HANDLE OpenForReading(const std::u16string& path) {
    return CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

std::string ReadFileBytes(const std::u16string& path) {
    FileHandle file(OpenForReading(path));
    if (!file.Valid()) throw ServiceError(LastErrorReport("cannot open " + ToUtf8(path)));
    return ReadOpenFile(file, path, static_cast<size_t>(-1));
}

std::string ReadRegularFileBytes(const std::u16string& path, size_t maxBytes) {
    FileHandle file(OpenForReading(path));
    if (!file.Valid()) throw ServiceError(LastErrorReport("cannot open " + ToUtf8(path)));
    // A pipe or a device (CON, NUL, COM1) is no disk file.
    if (GetFileType(file.Get()) != FILE_TYPE_DISK) {
        throw ServiceError(ToUtf8(path) +
                           " is not a regular file (a device, pipe, socket or folder)");
    }
    LARGE_INTEGER size{};
    if (GetFileSizeEx(file.Get(), &size) &&
        static_cast<unsigned long long>(size.QuadPart) > maxBytes) {
        throw ServiceError(TooLarge(path, maxBytes));
    }
    return ReadOpenFile(file, path, maxBytes);
}

PendingFile::PendingFile(std::u16string target, std::u16string temporary)
    : target_(std::move(target)), temporary_(std::move(temporary)) {}

PendingFile::PendingFile(PendingFile&& other) noexcept
    : target_(std::move(other.target_)), temporary_(std::exchange(other.temporary_, {})) {}

PendingFile::~PendingFile() {
    if (!temporary_.empty()) DeleteFileW(Wide(temporary_).c_str());
}

void PendingFile::Commit() {
    if (!MoveFileExW(Wide(temporary_).c_str(), Wide(target_).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        throw ServiceError(LastErrorReport("cannot replace " + ToUtf8(target_)));
    }
    temporary_.clear();
}

PendingFile WritePendingFile(const std::u16string& path, std::string_view bytes) {
    const PathParts target = SplitPath(path);
    RemoveLeftovers(target);
    std::u16string temporary;
    FileHandle file(CreateTemporaryFile(target, &temporary));
    if (!file.Valid()) throw ServiceError(LastErrorReport("cannot create " + ToUtf8(temporary)));
    PendingFile pending(path, temporary);
    DWORD written = 0;
    const bool complete =
        WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
        written == bytes.size() && FlushFileBuffers(file.Get());
    const DWORD writeError = GetLastError();
    if (!file.Close() || !complete) {
        throw ServiceError(ErrorReport("cannot write " + ToUtf8(temporary), writeError));
    }
    return pending;
}

void ReplaceFileBytes(const std::u16string& path, std::string_view bytes) {
    WritePendingFile(path, bytes).Commit();
}

}  // namespace kelvora
