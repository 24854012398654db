/*
 * Implements the shared Unix desktop services over POSIX calls: paths reach the system as UTF-8,
 * and text files go through the ANSI codec and the atomic replacement in FileBytes. Named locks
 * are flock'd descriptors kept in locks_ until ReleaseLock or destruction closes them.
 */
#include "desktop/posix/PosixDesktop.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "desktop/AnsiCodec.h"
#include "desktop/FileBytes.h"
#include "desktop/FileDates.h"

namespace kelvora {
namespace {

std::string Native(const std::u16string& path) { return ToUtf8(path); }

std::string Reason() { return std::strerror(errno); }

}  // namespace

PosixDesktop::PosixDesktop(std::vector<std::string> arguments) : arguments_(std::move(arguments)) {}

PosixDesktop::~PosixDesktop() {
    // Closing each held descriptor drops its flock, so destruction releases every lock still held.
    for (const auto& [path, fd] : locks_) ::close(fd);
}

std::u16string PosixDesktop::CommandLine() {
    std::string joined;
    // Arguments containing spaces are not quoted, so {"a b"} and {"a", "b"} both give "a b".
    for (size_t i = 0; i < arguments_.size(); ++i) {
        if (i > 0) joined += ' ';
        joined += arguments_[i];
    }
    return FromUtf8(joined);
}

bool PosixDesktop::FileExists(const std::u16string& path) {
    struct stat info {};
    // stat follows links, so a link to a regular file counts, while folders and devices do not.
    return ::stat(Native(path).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool PosixDesktop::PathExists(const std::u16string& path) {
    struct stat info {};
    return ::stat(Native(path).c_str(), &info) == 0;
}

void PosixDesktop::CreateFolder(const std::u16string& path) {
    // Mode 0700 before the umask, so the new folder is open to its owner only.
    if (::mkdir(Native(path).c_str(), 0700) != 0) {
        throw ServiceError("cannot create folder " + Native(path) + ": " + Reason());
    }
}

LocalTime PosixDesktop::FileModifiedTime(const std::u16string& path) {
    return FileModifiedLocalTime(path);
}

std::u16string PosixDesktop::ReadTextFile(const std::u16string& path) {
    return DecodeAnsi(ReadFileBytes(path));
}

void PosixDesktop::WriteTextFile(const std::u16string& path, const std::u16string& text) {
    ReplaceFileBytes(path, EncodeAnsi(text));
}

void PosixDesktop::RemoveFile(const std::u16string& path) {
    // A file that is already gone counts as removed.
    if (::unlink(Native(path).c_str()) != 0 && errno != ENOENT) {
        throw ServiceError("cannot remove " + Native(path) + ": " + Reason());
    }
}

void PosixDesktop::AcquireLock(const std::u16string& path, int timeoutMs) {
    // A path this object already holds returns at once; locks do not nest, so one ReleaseLock ends
    // it.
    if (locks_.count(path) != 0) return;
    // O_NOFOLLOW refuses a link in the lock file's place; a missing file is created, and no code
    // here removes it.
    const int fd = ::open(Native(path).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) throw ServiceError("cannot open the lock file " + Native(path) + ": " + Reason());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // Polls a non-blocking flock every 20 ms until the deadline; a timeout of 0 or less makes
    // exactly one attempt before throwing.
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const std::string reason = errno == EWOULDBLOCK ? "another instance holds it" : Reason();
        if ((errno != EWOULDBLOCK && errno != EINTR) ||
            std::chrono::steady_clock::now() >= deadline) {
            ::close(fd);
            throw ServiceError("cannot lock " + Native(path) + ": " + reason);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    locks_[path] = fd;
}

void PosixDesktop::ReleaseLock(const std::u16string& path) {
    const auto held = locks_.find(path);
    if (held == locks_.end()) return;
    ::close(held->second);  // closing the descriptor ends its lock
    locks_.erase(held);
}

}  // namespace kelvora
