// Files and folders: attribute tests, folder creation, dates, the application-data folder and
// whole-file reading and replacing.
#include "AnsiCodec.h"
#include "Win32Desktop.h"
#include "WideText.h"

namespace kelvora {
namespace {

constexpr DWORD kUnseen = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
constexpr int kCsidlAppData = 26;
constexpr DWORD kShgfpTypeCurrent = 0;

std::string Utf8(const std::u16string& path) { return ToUtf8(path); }

// The attributes of a visible entry, or INVALID_FILE_ATTRIBUTES.
DWORD VisibleAttributes(const std::u16string& path) {
    const DWORD attributes = GetFileAttributesW(Wide(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & kUnseen) != 0) {
        return INVALID_FILE_ATTRIBUTES;
    }
    return attributes;
}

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

bool Win32Desktop::FileExists(const std::u16string& path) {
    const DWORD attributes = VisibleAttributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool Win32Desktop::PathExists(const std::u16string& path) {
    return VisibleAttributes(path) != INVALID_FILE_ATTRIBUTES;
}

void Win32Desktop::CreateFolder(const std::u16string& path) {
    if (!CreateDirectoryW(Wide(path).c_str(), nullptr)) {
        throw ServiceError(LastErrorReport("cannot create folder " + Utf8(path)));
    }
}

LocalTime Win32Desktop::FileModifiedTime(const std::u16string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    SYSTEMTIME universal{}, local{};
    if (!GetFileAttributesExW(Wide(path).c_str(), GetFileExInfoStandard, &data) ||
        !FileTimeToSystemTime(&data.ftLastWriteTime, &universal) ||
        !SystemTimeToTzSpecificLocalTime(nullptr, &universal, &local)) {
        throw ServiceError(LastErrorReport("cannot read the date of " + Utf8(path)));
    }
    return {local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute, local.wSecond};
}

std::u16string Win32Desktop::AppDataFolder() {
    using GetFolderPathA = HRESULT(WINAPI*)(HWND, int, HANDLE, DWORD, LPSTR);
    HMODULE library = LoadLibraryA("shfolder.dll");
    if (library == nullptr) throw ServiceError(LastErrorReport("cannot load shfolder.dll"));
    // Through void*: GetProcAddress's FARPROC takes no arguments.
    const auto getFolderPath = reinterpret_cast<GetFolderPathA>(
        reinterpret_cast<void*>(GetProcAddress(library, "SHGetFolderPathA")));
    if (getFolderPath == nullptr) {
        const std::string report = LastErrorReport("shfolder.dll has no SHGetFolderPathA");
        FreeLibrary(library);
        throw ServiceError(report);
    }
    char buffer[MAX_PATH] = {};
    getFolderPath(mainWindow_, kCsidlAppData, nullptr, kShgfpTypeCurrent, buffer);
    FreeLibrary(library);
    buffer[MAX_PATH - 1] = '\0';
    return DecodeAnsi(buffer);
}

std::u16string Win32Desktop::ReadTextFile(const std::u16string& path) {
    FileHandle file(CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid()) throw ServiceError(LastErrorReport("cannot open " + Utf8(path)));
    std::string bytes;
    char chunk[65536];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file.Get(), chunk, sizeof chunk, &got, nullptr)) {
            throw ServiceError(LastErrorReport("cannot read " + Utf8(path)));
        }
        if (got == 0) break;
        bytes.append(chunk, got);
    }
    return DecodeAnsi(bytes);
}

void Win32Desktop::WriteTextFile(const std::u16string& path, const std::u16string& text) {
    const std::string bytes = EncodeAnsi(text);
    const std::u16string temporary =
        path + u".tmp" + FromUtf8(std::to_string(GetCurrentProcessId()));
    FileHandle file(CreateFileW(Wide(temporary).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid()) throw ServiceError(LastErrorReport("cannot create " + Utf8(temporary)));
    DWORD written = 0;
    const bool complete =
        WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
        written == bytes.size() && FlushFileBuffers(file.Get());
    const DWORD writeError = GetLastError();
    if (!file.Close() || !complete) {
        DeleteFileW(Wide(temporary).c_str());
        throw ServiceError(ErrorReport("cannot write " + Utf8(temporary), writeError));
    }
    if (!MoveFileExW(Wide(temporary).c_str(), Wide(path).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const std::string report = LastErrorReport("cannot replace " + Utf8(path));
        DeleteFileW(Wide(temporary).c_str());
        throw ServiceError(report);
    }
}

}  // namespace kelvora
