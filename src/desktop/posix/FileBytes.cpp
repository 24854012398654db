#include "desktop/FileBytes.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

#include "desktop/AnsiCodec.h"
#include "desktop/DesktopServices.h"
#include "desktop/TemporaryFiles.h"

namespace kelvora {
namespace {

std::string Reason() { return std::strerror(errno); }

struct PathParts {
    std::string folder;  // with its trailing slash; empty for the working folder
    std::string name;
};

PathParts SplitPath(const std::string& path) {
    const size_t cut = path.find_last_of('/') + 1;  // 0 without a slash
    return {path.substr(0, cut), path.substr(cut)};
}

// Removes the temporary files that writers of the target left behind when they were killed: those
// whose process no longer runs.
void RemoveLeftovers(const PathParts& target) {
    DIR* entries = ::opendir(target.folder.empty() ? "." : target.folder.c_str());
    if (entries == nullptr) return;
    while (const dirent* entry = ::readdir(entries)) {
        const unsigned long writer = TemporaryFileWriter(entry->d_name, target.name);
        if (writer == 0 || writer == static_cast<unsigned long>(::getpid())) continue;
        // An id beyond pid_t is no process (and must not reach kill as a negative group id).
        const bool runs = writer <= static_cast<unsigned long>(std::numeric_limits<pid_t>::max()) &&
                          (::kill(static_cast<pid_t>(writer), 0) == 0 || errno != ESRCH);
        if (!runs) ::unlinkat(::dirfd(entries), entry->d_name, 0);
    }
    ::closedir(entries);
}

}  // namespace

namespace {

std::string NotRegular(const std::string& path) {
    return path + " is not a regular file (a device, pipe, socket or folder)";
}

std::string TooLarge(const std::string& path, size_t maxBytes) {
    return path + " is larger than " + std::to_string(maxBytes >> 20) + " MiB";
}

// The rest of the open file, up to maxBytes (a file that grows while it is read cannot pass it
// either); closes fd.
std::string ReadOpenFile(int fd, const std::string& path, size_t maxBytes) {
    std::string bytes;
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR) continue;
            const std::string reason = Reason();
            ::close(fd);
            throw ServiceError("cannot read " + path + ": " + reason);
        }
        if (got == 0) break;
        if (static_cast<size_t>(got) > maxBytes - bytes.size()) {
            ::close(fd);
            throw ServiceError(TooLarge(path, maxBytes));
        }
        bytes.append(chunk, got);
    }
    ::close(fd);
    return bytes;
}

}  // namespace

std::string ReadFileBytes(const std::u16string& path16) {
    const std::string path = ToUtf8(path16);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw ServiceError("cannot open " + path + ": " + Reason());
    return ReadOpenFile(fd, path, std::numeric_limits<size_t>::max());
}

std::string ReadRegularFileBytes(const std::u16string& path16, size_t maxBytes) {
    const std::string path = ToUtf8(path16);
    // Without O_NONBLOCK, opening a pipe waits for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) throw ServiceError("cannot open " + path + ": " + Reason());
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        throw ServiceError(NotRegular(path));
    }
    if (static_cast<std::uint64_t>(info.st_size) > maxBytes) {
        ::close(fd);
        throw ServiceError(TooLarge(path, maxBytes));
    }
    ::fcntl(fd, F_SETFL, 0);
    return ReadOpenFile(fd, path, maxBytes);
}

namespace {

// The permissions of the file in the target's place, never those of a file a link there points
// to; the set-user-id, set-group-id and sticky bits are not carried over.
mode_t ReplacementMode(const std::string& path) {
    struct stat old {};
    if (::lstat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) return old.st_mode & 0777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

PendingFile::PendingFile(std::u16string target, std::u16string temporary)
    : target_(std::move(target)), temporary_(std::move(temporary)) {}

PendingFile::PendingFile(PendingFile&& other) noexcept
    : target_(std::move(other.target_)), temporary_(std::exchange(other.temporary_, {})) {}

PendingFile::~PendingFile() {
    if (!temporary_.empty()) ::unlink(ToUtf8(temporary_).c_str());
}

void PendingFile::Commit() {
    const std::string temporary = ToUtf8(temporary_);
    if (::rename(temporary.c_str(), ToUtf8(target_).c_str()) != 0) {
        throw ServiceError("cannot replace " + ToUtf8(target_) + ": " + Reason());
    }
    temporary_.clear();
}

PendingFile WritePendingFile(const std::u16string& path16, std::string_view bytes) {
    const std::string path = ToUtf8(path16);
    const PathParts target = SplitPath(path);
    RemoveLeftovers(target);
    // An unforeseeable name, created exclusively: never a file that is already there, nor through
    // a link planted in a folder that others can write to.
    std::string temporary = target.folder +
                            TemporaryFileStem(target.name, static_cast<unsigned long>(::getpid())) +
                            "XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) throw ServiceError("cannot create " + temporary + ": " + Reason());
    PendingFile pending(path16, FromUtf8(temporary));
    // mkostemp makes the file private; the replacement gets the old file's permissions, or those
    // of any new file (a link in the target's place is replaced, not followed).
    if (::fchmod(fd, ReplacementMode(path)) != 0) {
        const std::string reason = Reason();
        ::close(fd);
        throw ServiceError("cannot set the permissions of " + temporary + ": " + reason);
    }
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t put = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            const std::string reason = Reason();
            ::close(fd);
            throw ServiceError("cannot write " + temporary + ": " + reason);
        }
        written += put;
    }
    const bool synced = ::fsync(fd) == 0;
    const std::string syncReason = Reason();
    if (::close(fd) != 0 || !synced) {
        throw ServiceError("cannot write " + temporary + ": " + (synced ? Reason() : syncReason));
    }
    return pending;
}

void ReplaceFileBytes(const std::u16string& path, std::string_view bytes) {
    WritePendingFile(path, bytes).Commit();
}

}  // namespace kelvora
