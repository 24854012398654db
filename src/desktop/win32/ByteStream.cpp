/*
 * Reads raw bytes from standard input or from a file opened by a UTF-16 path, both in binary mode
 * so nothing is translated; a read error throws ServiceError prefixed with the stream's name.
 */
#include "desktop/ByteStream.h"

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "desktop/AnsiCodec.h"
#include "desktop/DesktopServices.h"
#include "desktop/win32/WideText.h"

namespace kelvora {

ByteStream::ByteStream() : descriptor_(0), owned_(false), name_("standard input") {
    _setmode(descriptor_, _O_BINARY);
}

ByteStream::ByteStream(const std::u16string& path)
    : descriptor_(_wopen(Wide(path).c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT)),
      owned_(true),
      name_(ToUtf8(path)) {
    if (descriptor_ < 0) throw ServiceError(name_ + ": " + std::strerror(errno));
}

ByteStream::~ByteStream() {
    if (owned_) _close(descriptor_);
}

size_t ByteStream::Read(char* data, size_t size) {
    // At most 1 MiB is asked for per call, which fits _read's unsigned count; 0 means end of
    // input.
    const int got =
        _read(descriptor_, data, static_cast<unsigned>(std::min<size_t>(size, 1 << 20)));
    if (got < 0) throw ServiceError(name_ + ": " + std::strerror(errno));
    return static_cast<size_t>(got);
}

}  // namespace kelvora
