/*
 * A read-only byte source over a POSIX descriptor: either standard input, which is never closed,
 * or a file opened by its UTF-8 path and closed with the stream.
 */
#include "desktop/ByteStream.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "desktop/AnsiCodec.h"
#include "desktop/DesktopServices.h"

namespace kelvora {

ByteStream::ByteStream() : descriptor_(STDIN_FILENO), owned_(false), name_("standard input") {}

ByteStream::ByteStream(const std::u16string& path)
    : descriptor_(::open(ToUtf8(path).c_str(), O_RDONLY | O_CLOEXEC)),
      owned_(true),
      name_(ToUtf8(path)) {
    if (descriptor_ < 0) throw ServiceError(name_ + ": " + std::strerror(errno));
}

ByteStream::~ByteStream() {
    if (owned_) ::close(descriptor_);
}

// Returns the count read, possibly fewer than size, and 0 at the end. A read interrupted by a
// signal is retried; any other error throws with the stream's name.
size_t ByteStream::Read(char* data, size_t size) {
    for (;;) {
        const ssize_t got = ::read(descriptor_, data, size);
        if (got >= 0) return static_cast<size_t>(got);
        if (errno != EINTR) throw ServiceError(name_ + ": " + std::strerror(errno));
    }
}

}  // namespace kelvora
