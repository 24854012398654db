// The cache folder on POSIX: every file is reached through the folder's own descriptor, opened
// without following links, so that the folder checked is the folder used.
#include "desktop/CacheFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <limits>
#include <random>
#include <vector>

#include "desktop/AnsiCodec.h"
#include "desktop/TemporaryFiles.h"

namespace kelvora {
namespace {

// Owned by the user (the effective user) and writable by no one else.
bool OwnedAlone(const struct stat& info) {
    return info.st_uid == ::geteuid() && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

std::string Nanoseconds(const timespec& time) {
    return std::to_string(time.tv_sec) + "." + std::to_string(time.tv_nsec);
}

// The file is not mapped, as a mapped file cut short by another process ends the reader with
// SIGBUS and its rewritten pages show through: memory of the file's size is reserved (pages
// that are never written cost nothing), and Take reads into it from the open file, page by page,
// each page once, so that what was taken is never read again.
class PosixMappedFile : public MappedFile {
public:
    PosixMappedFile(int fd, void* memory, size_t length)
        : fd_(fd), taken_((length + kPiece - 1) / kPiece) {
        data = static_cast<const unsigned char*>(memory);
        size = length;
    }
    ~PosixMappedFile() override {
        ::munmap(const_cast<unsigned char*>(data), size);
        ::close(fd_);
    }
    void Take(const void* at, size_t length) const override {
        if (length == 0) return;
        const auto begin = static_cast<size_t>(static_cast<const unsigned char*>(at) - data);
        for (size_t piece = begin / kPiece; piece * kPiece < begin + length; ++piece) {
            if (taken_[piece]) continue;
            taken_[piece] = true;
            Read(piece * kPiece, std::min(kPiece, size - piece * kPiece));
        }
    }

private:
    static constexpr size_t kPiece = 4096;  // pieces beyond a page cost more copying
    void Read(size_t offset, size_t length) const {
        auto* into = const_cast<unsigned char*>(data) + offset;
        while (length > 0) {
            const ssize_t got = ::pread(fd_, into, length, static_cast<off_t>(offset));
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;  // cut short or unreadable: the rest stays zeros
            into += got;
            offset += static_cast<size_t>(got);
            length -= static_cast<size_t>(got);
        }
    }

    int fd_;
    mutable std::vector<bool> taken_;
};

class PosixCacheFolder : public CacheFiles {
public:
    explicit PosixCacheFolder(int folder) : folder_(folder) {}
    ~PosixCacheFolder() override { ::close(folder_); }

    std::optional<FileIdentity> Identify(const std::u16string& path) override {
        char resolved[PATH_MAX];
        struct stat info {};
        if (::realpath(ToUtf8(path).c_str(), resolved) == nullptr || ::stat(resolved, &info) != 0)
            return std::nullopt;
        return FileIdentity{FromUtf8(resolved),
                            std::to_string(info.st_size) + " " + Nanoseconds(info.st_mtim) + " " +
                                std::to_string(info.st_dev) + " " + std::to_string(info.st_ino) +
                                " " + Nanoseconds(info.st_ctim)};
    }

    std::shared_ptr<const MappedFile> Map(std::string_view name) override {
        const int fd = ::openat(folder_, std::string(name).c_str(),
                                O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return nullptr;
        struct stat info {};
        void* memory = MAP_FAILED;
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && OwnedAlone(info) &&
            info.st_size > 0) {
            memory = ::mmap(nullptr, static_cast<size_t>(info.st_size), PROT_READ | PROT_WRITE,
                            MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        }
        if (memory == MAP_FAILED) {
            ::close(fd);
            return nullptr;
        }
        return std::make_shared<PosixMappedFile>(fd, memory, static_cast<size_t>(info.st_size));
    }

    bool Write(std::string_view name,
               const std::function<void(const std::function<void(const void*, size_t)>&)>& produce)
        override {
        const std::string target(name);
        RemoveLeftovers(target);
        std::string temporary;
        int fd = -1;
        std::random_device random;
        for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
            temporary = TemporaryFileStem(target, static_cast<unsigned long>(::getpid())) +
                        std::to_string(random());
            fd = ::openat(folder_, temporary.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        }
        if (fd < 0) return false;
        bool sound = true;
        produce([&](const void* data, size_t size) {
            const auto* bytes = static_cast<const char*>(data);
            while (sound && size > 0) {
                const ssize_t put = ::write(fd, bytes, size);
                if (put < 0 && errno == EINTR) continue;
                sound = put > 0;
                if (sound) {
                    bytes += put;
                    size -= static_cast<size_t>(put);
                }
            }
        });
        sound = ::close(fd) == 0 && sound &&
                ::renameat(folder_, temporary.c_str(), folder_, target.c_str()) == 0;
        if (!sound) ::unlinkat(folder_, temporary.c_str(), 0);
        return sound;
    }

    std::vector<CacheEntry> Entries() override {
        std::vector<CacheEntry> entries;
        ForEachName([&](const char* name) {
            struct stat info {};
            if (::fstatat(folder_, name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISREG(info.st_mode)) {
                entries.push_back(
                    {name, static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 +
                               info.st_mtim.tv_nsec});
            }
        });
        return entries;
    }

    void Remove(std::string_view name) override {
        ::unlinkat(folder_, std::string(name).c_str(), 0);
    }

private:
    template <typename OnName>
    void ForEachName(OnName onName) {
        const int copy = ::fcntl(folder_, F_DUPFD_CLOEXEC, 0);
        if (copy < 0) return;
        DIR* entries = ::fdopendir(copy);
        if (entries == nullptr) {
            ::close(copy);
            return;
        }
        ::rewinddir(entries);  // the copy shares the folder's position with earlier listings
        while (const dirent* entry = ::readdir(entries)) onName(entry->d_name);
        ::closedir(entries);
    }

    // The temporary files of writers of the target that were killed: those whose process no
    // longer runs.
    void RemoveLeftovers(const std::string& target) {
        ForEachName([&](const char* name) {
            const unsigned long writer = TemporaryFileWriter(name, target);
            if (writer == 0 || writer == static_cast<unsigned long>(::getpid())) return;
            const bool runs =
                writer <= static_cast<unsigned long>(std::numeric_limits<pid_t>::max()) &&
                (::kill(static_cast<pid_t>(writer), 0) == 0 || errno != ESRCH);
            if (!runs) ::unlinkat(folder_, name, 0);
        });
    }

    int folder_;
};

}  // namespace

std::unique_ptr<CacheFiles> OpenCacheFolder(const std::u16string& path16) {
    const std::string path = ToUtf8(path16);
    ::mkdir(path.c_str(), 0700);
    const int folder = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0) return nullptr;
    struct stat info {};
    if (::fstat(folder, &info) != 0 || !S_ISDIR(info.st_mode) || !OwnedAlone(info)) {
        ::close(folder);
        return nullptr;
    }
    return std::make_unique<PosixCacheFolder>(folder);
}

}  // namespace kelvora
