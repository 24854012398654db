// Apart from the other X11 code: Xlib's internal header, the one that has the connection's
// resource mask, defines macros (min, max) that clash with the standard library.
#include "desktop/x11/ClientIds.h"

#include <X11/Xlib.h>
#include <X11/Xlibint.h>

namespace kelvora {

bool SameClient(_XDisplay* display, unsigned long window, unsigned long other) {
    const XID clientBits = ~display->resource_mask;
    return (window & clientBits) == (other & clientBits);
}

}  // namespace kelvora
