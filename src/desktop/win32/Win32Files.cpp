// Files and folders: attribute tests, folder creation, dates, the application-data folder, whole
// text files and their removal, and the lock between instances.
#include <chrono>
#include <thread>

#include "desktop/AnsiCodec.h"
#include "desktop/FileBytes.h"
#include "desktop/FileDates.h"
#include "desktop/win32/WideText.h"
#include "desktop/win32/Win32Desktop.h"

namespace kelvora {
namespace {

// Hidden or system entries count as absent for FileExists and PathExists.
constexpr DWORD kUnseen = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
// The values of CSIDL_APPDATA and SHGFP_TYPE_CURRENT, passed to SHGetFolderPathA below.
constexpr int kCsidlAppData = 26;
constexpr DWORD kShgfpTypeCurrent = 0;

std::string Utf8(const std::u16string& path) { return ToUtf8(path); }

// The attributes of a visible entry, or INVALID_FILE_ATTRIBUTES.
DWORD VisibleAttributes(const std::u16string& path) {
    const DWORD attributes = GetFileAttributesW(Wide(path).c_str());
    // A failed query and a hidden or system entry both give INVALID_FILE_ATTRIBUTES, so callers
    // cannot tell them apart.
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & kUnseen) != 0) {
        return INVALID_FILE_ATTRIBUTES;
    }
    return attributes;
}

}  // namespace

bool Win32Desktop::FileExists(const std::u16string& path) {
    const DWORD attributes = VisibleAttributes(path);
    // Folders are excluded here; PathExists accepts both files and folders.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool Win32Desktop::PathExists(const std::u16string& path) {
    return VisibleAttributes(path) != INVALID_FILE_ATTRIBUTES;
}

void Win32Desktop::CreateFolder(const std::u16string& path) {
    // Only one level is created, and a folder that already exists makes the call fail, which is
    // reported like any other failure.
    if (!CreateDirectoryW(Wide(path).c_str(), nullptr)) {
        throw ServiceError(LastErrorReport("cannot create folder " + Utf8(path)));
    }
}

LocalTime Win32Desktop::FileModifiedTime(const std::u16string& path) {
    return FileModifiedLocalTime(path);
}

std::u16string Win32Desktop::AppDataFolder() {
    using GetFolderPathA = HRESULT(WINAPI*)(HWND, int, HANDLE, DWORD, LPSTR);
    // The library is loaded for each call and freed once the path has been copied into buffer.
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
    // The result code is ignored; the buffer starts zeroed, so it reads as empty if nothing was
    // written.
    getFolderPath(mainWindow_, kCsidlAppData, nullptr, kShgfpTypeCurrent, buffer);
    FreeLibrary(library);
    // Ensures a terminator inside the MAX_PATH buffer before DecodeAnsi reads it as a C string.
    buffer[MAX_PATH - 1] = '\0';
    return DecodeAnsi(buffer);
}

std::u16string Win32Desktop::ReadTextFile(const std::u16string& path) {
    // Reads the whole file with no size limit and decodes it from the system code page.
    return DecodeAnsi(ReadFileBytes(path));
}

void Win32Desktop::WriteTextFile(const std::u16string& path, const std::u16string& text) {
    // The text is encoded to the system code page and written through the temporary-file replace,
    // so readers see either the old content or the new.
    ReplaceFileBytes(path, EncodeAnsi(text));
}

void Win32Desktop::RemoveFile(const std::u16string& path) {
    if (DeleteFileW(Wide(path).c_str())) return;
    const DWORD error = GetLastError();
    // A file or folder that is already gone counts as removed; any other failure throws with the
    // code read right after DeleteFileW.
    if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) {
        throw ServiceError(ErrorReport("cannot remove " + Utf8(path), error));
    }
}

Win32Desktop::~Win32Desktop() {
    // Closing the handles releases every lock still held.
    for (const auto& [path, handle] : locks_) CloseHandle(handle);
}

void Win32Desktop::AcquireLock(const std::u16string& path, int timeoutMs) {
    // A path this object already holds returns at once; locks do not nest, so one ReleaseLock
    // frees it.
    if (locks_.count(path) != 0) return;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // With share mode 0, a second open in this or another process fails with
        // ERROR_SHARING_VIOLATION while this handle is open. OPEN_ALWAYS creates the lock file
        // when it is missing.
        const HANDLE handle = CreateFileW(Wide(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                          nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            locks_[path] = handle;
            return;
        }
        const DWORD error = GetLastError();
        // Only a sharing violation means another holder; any other error fails at once.
        if (error != ERROR_SHARING_VIOLATION) {
            throw ServiceError(ErrorReport("cannot open the lock file " + Utf8(path), error));
        }
        // Checked after a failed try, so a timeout of 0 or less still makes one attempt. With 100
        // ms, there are roughly five or six tries, 20 ms apart.
        if (std::chrono::steady_clock::now() >= deadline) {
            throw ServiceError("cannot lock " + Utf8(path) + ": another instance holds it");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void Win32Desktop::ReleaseLock(const std::u16string& path) {
    const auto held = locks_.find(path);
    if (held == locks_.end()) return;
    // Closing the handle lets the next opener in; the lock file itself stays on disk.
    CloseHandle(held->second);
    locks_.erase(held);
}

}  // namespace kelvora
