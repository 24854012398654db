#pragma once
// A file, or standard input, read piece by piece as its bytes arrive: a read returns what is
// there rather than waiting to fill the buffer, so that a line typed at a terminal can be answered
// before the next one is typed. Each platform folder implements it.
#include <cstddef>
#include <string>

namespace kelvora {

class ByteStream {
public:
    // Standard input, read as bytes (no line-end translation).
    ByteStream();
    // The file at path; throws ServiceError naming the path and the reason.
    explicit ByteStream(const std::u16string& path);
    ~ByteStream();
    ByteStream(const ByteStream&) = delete;
    ByteStream& operator=(const ByteStream&) = delete;

    // Reads up to size bytes, at least one unless the stream has ended (0); waits only when
    // nothing has arrived. Throws ServiceError naming the stream and the reason.
    size_t Read(char* data, size_t size);

    // The path, or "standard input", in UTF-8.
    const std::string& Name() const { return name_; }

private:
    int descriptor_;
    bool owned_;
    std::string name_;
};

}  // namespace kelvora
