// The window-property readers on any reply: a type, a format, an item count and data bytes, as
// any X client can set them. A reply of the wanted type and format gives exactly the items its
// data holds; any other gives none. Never a read past the data.
#include <cstring>
#include <vector>

#include "FuzzInput.h"
#include "desktop/x11/X11Property.h"

using namespace kelvora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    constexpr size_t kHeader = 6;  // format, type selector, item count (4 bytes, little-endian)
    if (size < kHeader) return 0;
    constexpr unsigned long kWanted = 33;  // XA_WINDOW
    PropertyReply reply;
    reply.format = data[0];
    reply.type = data[1] % 3 == 0 ? 0 : data[1] % 3 == 1 ? kWanted : 4;  // None, wanted, XA_ATOM
    std::uint32_t items = 0;
    std::memcpy(&items, data + 2, sizeof items);
    reply.items = items;
    // A copy of exactly the remaining bytes, so that AddressSanitizer sees any overrun.
    const std::vector<unsigned char> bytes(data + kHeader, data + size);
    reply.data = bytes.empty() ? nullptr : bytes.data();
    reply.size = bytes.size();

    const bool wanted = reply.type == kWanted && reply.data != nullptr;
    const std::vector<unsigned long> longs = LongItems(reply, kWanted);
    fuzz::Require(longs.empty() || (wanted && reply.format == 32), "longs only of format 32");
    fuzz::Require(longs.size() * sizeof(long) <= reply.size, "longs within the data");
    fuzz::Require(!wanted || reply.format != 32 || reply.items > reply.size / sizeof(long) ||
                      longs.size() == reply.items,
                  "every long of a well-formed reply");
    const std::string text = ByteItems(reply, kWanted);
    fuzz::Require(text.empty() || (wanted && reply.format == 8), "bytes only of format 8");
    fuzz::Require(text.size() <= reply.size, "bytes within the data");
    fuzz::Require(
        !wanted || reply.format != 8 || reply.items > reply.size || text.size() == reply.items,
        "every byte of a well-formed reply");
    const size_t expected = PropertyReplySize(reply.format, reply.items);
    fuzz::Require(expected == 0 || reply.format == 8 || reply.format == 16 || reply.format == 32,
                  "a size only for the formats X11 has");
    return 0;
}
