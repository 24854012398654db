/*
 * Checks raw window-property replies before items are read out of them. Holds accepts a reply only
 * when its type and format are the wanted ones and its data is present. Its item count must also
 * fit the byte size that PropertyReplySize computed for it. Any reply that fails these checks is
 * read as having no items.
 */
#include "desktop/x11/X11Property.h"

#include <cstring>
#include <limits>

namespace kelvora {
namespace {

// Width of one item as the client side stores it. A format-32 item is a long, so it is 8 bytes on
// LP64 systems.
size_t ItemSize(int format) {
    switch (format) {
        case 8:
            return 1;
        case 16:
            return sizeof(short);
        case 32:
            return sizeof(long);
        default:
            return 0;
    }
}

// Type 0 means the property is absent. With 8-byte longs and size 16, at most 2 format-32 items
// are accepted.
bool Holds(const PropertyReply& reply, unsigned long wantedType, int wantedFormat) {
    return reply.type != 0 && reply.type == wantedType && reply.format == wantedFormat &&
           reply.data != nullptr && reply.items <= reply.size / ItemSize(wantedFormat);
}

}  // namespace

size_t PropertyReplySize(int format, unsigned long items) {
    const size_t itemSize = ItemSize(format);
    // Returns 0 rather than a wrapped product, so Holds then rejects any reply that claims items.
    if (itemSize == 0 || items > std::numeric_limits<size_t>::max() / itemSize) return 0;
    return items * itemSize;
}

std::vector<unsigned long> LongItems(const PropertyReply& reply, unsigned long wantedType) {
    if (!Holds(reply, wantedType, 32)) return {};
    std::vector<unsigned long> items(reply.items);
    for (size_t i = 0; i < items.size(); ++i) {
        long value = 0;
        // memcpy reads each long without assuming the buffer is aligned for long. The cast keeps
        // the bit pattern.
        std::memcpy(&value, reply.data + i * sizeof(long), sizeof(long));
        items[i] = static_cast<unsigned long>(value);
    }
    return items;
}

std::string ByteItems(const PropertyReply& reply, unsigned long wantedType) {
    if (!Holds(reply, wantedType, 8)) return {};
    // For format 8 the items are the bytes; embedded NUL bytes are kept.
    return std::string(reinterpret_cast<const char*>(reply.data), reply.items);
}

}  // namespace kelvora
