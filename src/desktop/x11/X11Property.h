#pragma once
// A window property's raw reply, read into items only when it has the expected type and format.
// Any X client can set any property on its own windows and on the root window, so a reply is
// outside input: one of another type or format, or whose item count does not fit its bytes,
// counts as absent. Needs no display (the fuzz target feeds it arbitrary replies).
#include <cstddef>
#include <string>
#include <vector>

namespace kelvora {

// What XGetWindowProperty returned: the actual type (0, None, when the window lacks the
// property), the format (8, 16 or 32 bits an item), the item count, and the data, which holds
// the items as the client side stores them (a format-32 item as a long).
struct PropertyReply {
    unsigned long type = 0;
    int format = 0;
    unsigned long items = 0;
    const unsigned char* data = nullptr;
    size_t size = 0;  // bytes at data
};

// The bytes a reply of this format and item count occupies on the client side; 0 for a format
// that is not 8, 16 or 32 or a count that does not fit in memory.
size_t PropertyReplySize(int format, unsigned long items);

// The items of a format-32 property of the wanted type (atoms, windows, cardinals); empty when
// the reply is of another type or format, or its items overrun its data.
std::vector<unsigned long> LongItems(const PropertyReply& reply, unsigned long wantedType);

// The bytes of a format-8 property of the wanted type (texts); empty otherwise.
std::string ByteItems(const PropertyReply& reply, unsigned long wantedType);

}  // namespace kelvora
