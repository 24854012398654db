#include "desktop/FileBytes.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "desktop/AnsiCodec.h"
#include "desktop/DesktopServices.h"

namespace kelvora {
namespace {

std::string Reason() { return std::strerror(errno); }

}  // namespace

std::string ReadFileBytes(const std::u16string& path16) {
    const std::string path = ToUtf8(path16);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw ServiceError("cannot open " + path + ": " + Reason());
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
        bytes.append(chunk, got);
    }
    ::close(fd);
    return bytes;
}

void ReplaceFileBytes(const std::u16string& path16, std::string_view bytes) {
    const std::string path = ToUtf8(path16);
    const std::string temporary = path + ".tmp" + std::to_string(::getpid());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) throw ServiceError("cannot create " + temporary + ": " + Reason());
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t put = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            const std::string reason = Reason();
            ::close(fd);
            ::unlink(temporary.c_str());
            throw ServiceError("cannot write " + temporary + ": " + reason);
        }
        written += put;
    }
    const bool synced = ::fsync(fd) == 0;
    const std::string syncReason = Reason();
    if (::close(fd) != 0 || !synced) {
        const std::string reason = synced ? Reason() : syncReason;
        ::unlink(temporary.c_str());
        throw ServiceError("cannot write " + temporary + ": " + reason);
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const std::string reason = Reason();
        ::unlink(temporary.c_str());
        throw ServiceError("cannot replace " + path + ": " + reason);
    }
}

}  // namespace kelvora
