#pragma once
// What the cache of prepared data (postal/StoreCache) needs from the platform: the identity of a
// data file's content, and the files of one cache folder that belongs to the user alone. A cache
// is only ever a shortcut, so these report failure by an empty answer rather than by an error.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvora {

// A whole file in memory, read only where it is taken: a store image is used in place while
// another process may cut it short or rewrite it (an older version, a backup or sync tool), so
// nothing of it is read before Take has made it the process's own copy, and what was taken stays
// as it was taken whatever happens to the file. Released when the last owner lets it go.
struct MappedFile {
    virtual ~MappedFile() = default;
    // Makes [at, at + length), which lies in [data, data + size), hold the file's bytes as they
    // are now, and keeps them so. Bytes the file no longer has (it was cut short) read as zeros:
    // never a signal.
    virtual void Take(const void* at, size_t length) const = 0;
    const unsigned char* data = nullptr;
    size_t size = 0;
};

// What tells one content of a file from another as far as the file system knows: its absolute
// path, and a text of its size, modified time, identity and change time (device, inode and ctime
// on POSIX; volume serial, file index and change time on Windows). A rewrite that keeps the size
// and sets the modified time back still changes the change time.
struct FileIdentity {
    std::u16string path;
    std::string stamp;
};

struct CacheEntry {
    std::string name;
    std::int64_t modified = 0;  // in the platform's unit; only compared with each other
};

// The files of a cache folder, by name (no separators).
class CacheFiles {
public:
    CacheFiles() = default;
    virtual ~CacheFiles() = default;
    CacheFiles(const CacheFiles&) = delete;
    CacheFiles& operator=(const CacheFiles&) = delete;

    // The identity of the file at path; nothing when it cannot be looked at.
    virtual std::optional<FileIdentity> Identify(const std::u16string& path) = 0;
    // The named file in memory (MappedFile), when it is a regular file of the user's own that no
    // one else may write to. It is opened without following a link and without waiting (a pipe
    // planted at its name is refused at once); nothing otherwise.
    virtual std::shared_ptr<const MappedFile> Map(std::string_view name) = 0;
    // Replaces the named file with what produce hands to its put, piece by piece, through a new
    // file that only the user may write, renamed over the old one at the end. False when it
    // could not be written (the old file, if any, is then as it was).
    virtual bool Write(
        std::string_view name,
        const std::function<void(const std::function<void(const void*, size_t)>& put)>&
            produce) = 0;
    // The regular files in the folder.
    virtual std::vector<CacheEntry> Entries() = 0;
    virtual void Remove(std::string_view name) = 0;
};

// The folder at path (created, for the user alone, when missing); nothing when it is not a folder
// owned by the user or when group or others may write to it.
std::unique_ptr<CacheFiles> OpenCacheFolder(const std::u16string& path);

// The user's cache folder for this program ($XDG_CACHE_HOME/kelvora or ~/.cache/kelvora; on
// Windows %LOCALAPPDATA%\Kelvora), as OpenCacheFolder opens it; nothing when there is none.
std::unique_ptr<CacheFiles> OpenUserCacheFolder();

}  // namespace kelvora
