#pragma once
// An input read piece by piece (a file, or a zip entry as it is inflated), so that reading it
// costs a buffer's memory rather than its size.
#include <string>
#include <string_view>

namespace kelvora {

class InputPieces {
public:
    virtual ~InputPieces() = default;
    // The next bytes, valid until the next call; empty at the end. Throws InputError naming the
    // input when it cannot be read or is damaged.
    virtual std::string_view Next() = 0;
};

// Every byte left in the stream.
std::string ReadAllBytes(InputPieces& stream);

}  // namespace kelvora
