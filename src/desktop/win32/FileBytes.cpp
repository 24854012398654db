// Whole-file reads and the atomic replace, with the W functions.
#include "desktop/FileBytes.h"

#include <windows.h>

#include "desktop/AnsiCodec.h"
#include "desktop/DesktopServices.h"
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

}  // namespace

std::string ReadFileBytes(const std::u16string& path) {
    FileHandle file(CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid()) throw ServiceError(LastErrorReport("cannot open " + ToUtf8(path)));
    std::string bytes;
    char chunk[65536];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file.Get(), chunk, sizeof chunk, &got, nullptr)) {
            throw ServiceError(LastErrorReport("cannot read " + ToUtf8(path)));
        }
        if (got == 0) break;
        bytes.append(chunk, got);
    }
    return bytes;
}

void ReplaceFileBytes(const std::u16string& path, std::string_view bytes) {
    const std::u16string temporary =
        path + u".tmp" + FromUtf8(std::to_string(GetCurrentProcessId()));
    FileHandle file(CreateFileW(Wide(temporary).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid()) throw ServiceError(LastErrorReport("cannot create " + ToUtf8(temporary)));
    DWORD written = 0;
    const bool complete =
        WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
        written == bytes.size() && FlushFileBuffers(file.Get());
    const DWORD writeError = GetLastError();
    if (!file.Close() || !complete) {
        DeleteFileW(Wide(temporary).c_str());
        throw ServiceError(ErrorReport("cannot write " + ToUtf8(temporary), writeError));
    }
    if (!MoveFileExW(Wide(temporary).c_str(), Wide(path).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const std::string report = LastErrorReport("cannot replace " + ToUtf8(path));
        DeleteFileW(Wide(temporary).c_str());
        throw ServiceError(report);
    }
}

}  // namespace kelvora
