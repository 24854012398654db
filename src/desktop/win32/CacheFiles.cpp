// The cache folder on Windows. The folder lies in the user's own profile (%LOCALAPPDATA%), which
// only the user may write to; links (reparse points) are neither followed nor used.
#include "desktop/CacheFiles.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <utility>

#include "desktop/AnsiCodec.h"
#include "desktop/win32/WideText.h"

namespace kelvora {
namespace {

// Joins the two 32-bit halves Windows reports into one 64-bit value, high half first.
std::uint64_t Joined(DWORD high, DWORD low) {
    return (static_cast<std::uint64_t>(high) << 32) | low;
}

// Owns a handle and closes it when the scope ends; both INVALID_HANDLE_VALUE and null count as no
// handle, because CreateFileW and CreateFileMappingW report failure with different ones.
class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() {
        if (handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr) CloseHandle(handle_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return handle_; }
    // Gives up ownership without closing, so the handle outlives the wrapper, as when Map passes
    // the file to Win32MappedFile.
    HANDLE release() { return std::exchange(handle_, INVALID_HANDLE_VALUE); }
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }

private:
    HANDLE handle_;
};

// The file stays open without sharing writes while it is mapped, so no other process can open it
// to write (nor cut it short, which Windows refuses for a mapped file anyway): what is mapped is
// already the file as it stays, and Take has nothing to do.
class Win32MappedFile : public MappedFile {
public:
    // Takes ownership of the file handle and the view; the mapping handle may already be closed,
    // because an open view keeps its mapping alive.
    Win32MappedFile(HANDLE file, const void* view, size_t length) : file_(file) {
        data = static_cast<const unsigned char*>(view);
        size = length;
    }
    ~Win32MappedFile() override {
        UnmapViewOfFile(data);
        CloseHandle(file_);
    }
    void Take(const void*, size_t) const override {}

private:
    HANDLE file_;
};

class Win32CacheFolder : public CacheFiles {
public:
    explicit Win32CacheFolder(std::wstring folder) : folder_(std::move(folder)) {}

    // The identity joins size, last-write time, volume serial number, file index and change time,
    // so a file edited, replaced or brought in from another volume gets a different key even under
    // the same full path.
    std::optional<FileIdentity> Identify(const std::u16string& path) override {
        wchar_t full[MAX_PATH * 4];
        const DWORD length = GetFullPathNameW(Wide(path).c_str(), MAX_PATH * 4, full, nullptr);
        // A result at or above the buffer's capacity is the size needed, not a path, so an
        // overlong path gives no identity.
        if (length == 0 || length >= MAX_PATH * 4) return std::nullopt;
        // Only attributes are read and every kind of sharing is allowed, so a file others hold
        // open can still be identified; backup semantics lets a folder open as well.
        const Handle file(CreateFileW(full, FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        BY_HANDLE_FILE_INFORMATION info{};
        FILE_BASIC_INFO basic{};
        if (!file.valid() || !GetFileInformationByHandle(file.get(), &info) ||
            !GetFileInformationByHandleEx(file.get(), FileBasicInfo, &basic, sizeof basic)) {
            return std::nullopt;
        }
        return FileIdentity{FromWide(std::wstring_view(full, length)),
                            std::to_string(Joined(info.nFileSizeHigh, info.nFileSizeLow)) + " " +
                                std::to_string(Joined(info.ftLastWriteTime.dwHighDateTime,
                                                      info.ftLastWriteTime.dwLowDateTime)) +
                                " " + std::to_string(info.dwVolumeSerialNumber) + " " +
                                std::to_string(Joined(info.nFileIndexHigh, info.nFileIndexLow)) +
                                " " + std::to_string(basic.ChangeTime.QuadPart)};
    }

    std::shared_ptr<const MappedFile> Map(std::string_view name) override {
        // Opens a reparse point itself rather than its target, and shares no writing, so the
        // mapped bytes cannot change while the file stays open.
        Handle file(CreateFileW(PathOf(name).c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
        BY_HANDLE_FILE_INFORMATION info{};
        // Only a plain disk file qualifies: pipes, devices, folders and reparse points all give
        // nullptr.
        if (!file.valid() || GetFileType(file.get()) != FILE_TYPE_DISK ||
            !GetFileInformationByHandle(file.get(), &info) ||
            (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) !=
                0) {
            return nullptr;
        }
        const std::uint64_t size = Joined(info.nFileSizeHigh, info.nFileSizeLow);
        // An empty file cannot be mapped, and a size beyond SIZE_MAX cannot be addressed by this
        // process.
        if (size == 0 || size > SIZE_MAX) return nullptr;
        // The mapping handle closes when this scope ends; the view stays valid on its own.
        const Handle mapping(CreateFileMappingW(file.get(), nullptr, PAGE_READONLY, 0, 0, nullptr));
        if (!mapping.valid()) return nullptr;
        const void* view = MapViewOfFile(mapping.get(), FILE_MAP_READ, 0, 0, 0);
        if (view == nullptr) return nullptr;
        return std::make_shared<Win32MappedFile>(file.release(), view, static_cast<size_t>(size));
    }

    // Moves source over target. A target that is mapped (by this process, after its image was
    // found damaged, or by another) cannot be replaced, but it can be renamed away, as it is
    // opened sharing deletion; it is then removed once no one maps it (RemoveLeftovers).
    static bool Replace(const std::wstring& source, const std::wstring& target) {
        // The usual case: the target is not in use and is replaced in a single move.
        if (MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
        // The aside name extends source's name.tmp form, so the name.tmp* search of a later
        // RemoveLeftovers finds it if it cannot be deleted now.
        const std::wstring aside = source + L".old";
        if (!MoveFileExW(target.c_str(), aside.c_str(), 0)) return false;
        if (!MoveFileExW(source.c_str(), target.c_str(), 0)) return false;
        // Deletion fails while anyone still maps the old file, which then waits for a later Write
        // to remove it.
        DeleteFileW(aside.c_str());
        return true;
    }

    // The temporary and set-aside files of earlier writers of the target that no one has open
    // any more (a file in use cannot be deleted).
    void RemoveLeftovers(std::string_view name) {
        WIN32_FIND_DATAW found{};
        // For name x this matches, for example, x.tmp4120.77 and x.tmp4120.77.old; a temporary
        // another writer still has open was created without sharing, so its deletion fails and
        // that write is not disturbed.
        const HANDLE search = FindFirstFileW(PathOf(std::string(name) + ".tmp*").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) return;
        do {
            DeleteFileW((folder_ + L"\\" + found.cFileName).c_str());
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }

    bool Write(std::string_view name,
               const std::function<void(const std::function<void(const void*, size_t)>&)>& produce)
        override {
        RemoveLeftovers(name);
        std::random_device random;
        // The process id and a random number keep the name apart from other writers', and
        // CREATE_NEW fails rather than reuse a file already there.
        const std::wstring temporary =
            PathOf(std::string(name) + ".tmp" + std::to_string(GetCurrentProcessId()) + "." +
                   std::to_string(random()));
        // sound turns false at the first failed or empty WriteFile; later chunks are then skipped,
        // though produce still runs to its end.
        bool sound = true;
        {
            const Handle file(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                          FILE_ATTRIBUTE_NORMAL, nullptr));
            if (!file.valid()) return false;
            produce([&](const void* data, size_t size) {
                const auto* bytes = static_cast<const char*>(data);
                while (sound && size > 0) {
                    // Each call writes at most 1 GiB, as WriteFile takes a 32-bit count.
                    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(size, 1u << 30));
                    DWORD put = 0;
                    sound = WriteFile(file.get(), bytes, chunk, &put, nullptr) && put > 0;
                    bytes += put;
                    size -= put;
                }
            });
        }
        // The file handle closed when its block ended, before the move, because a file open
        // without delete sharing cannot be moved.
        sound = sound && Replace(temporary, PathOf(name));
        // On any failure the temporary is deleted and false returned.
        if (!sound) DeleteFileW(temporary.c_str());
        return sound;
    }

    // Lists plain files with their last-write times in FILETIME's 100 ns units; folders and
    // reparse points are skipped, and temporaries are listed like any other file.
    std::vector<CacheEntry> Entries() override {
        std::vector<CacheEntry> entries;
        WIN32_FIND_DATAW found{};
        const HANDLE search = FindFirstFileW((folder_ + L"\\*").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) return entries;
        do {
            if ((found.dwFileAttributes &
                 (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0) {
                entries.push_back(
                    {ToUtf8(FromWide(found.cFileName)),
                     static_cast<std::int64_t>(Joined(found.ftLastWriteTime.dwHighDateTime,
                                                      found.ftLastWriteTime.dwLowDateTime))});
            }
        } while (FindNextFileW(search, &found));
        FindClose(search);
        return entries;
    }

    // Failures, such as a file still in use or already gone, are ignored.
    void Remove(std::string_view name) override { DeleteFileW(PathOf(name).c_str()); }

private:
    std::wstring PathOf(std::string_view name) const {
        // Names arrive as UTF-8 and are widened before they are joined to the folder with a
        // backslash.
        return folder_ + L"\\" + Wide(FromUtf8(std::string(name)));
    }

    std::wstring folder_;
};

}  // namespace

std::unique_ptr<CacheFiles> OpenCacheFolder(const std::u16string& path) {
    const std::wstring folder = Wide(path);
    // Creation fails without harm when the folder already exists; the check below decides,
    // accepting only a real folder that is not a link or junction.
    CreateDirectoryW(folder.c_str(), nullptr);
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ||
        (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        return nullptr;
    }
    return std::make_unique<Win32CacheFolder>(folder);
}

std::unique_ptr<CacheFiles> OpenUserCacheFolder() {
    const wchar_t* local = _wgetenv(L"LOCALAPPDATA");
    // Without LOCALAPPDATA there is no cache folder, and the caller gets nullptr.
    if (local == nullptr || local[0] == L'\0') return nullptr;
    return OpenCacheFolder(FromWide(std::wstring(local) + L"\\Kelvora"));
}

}  // namespace kelvora
