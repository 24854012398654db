#pragma once
// The X server gives each client its resource ids (windows among them) from a base of its own,
// under a mask that is the same for every client: the bits above the mask name the client.

struct _XDisplay;

namespace kelvora {

// True when the two windows were made by the same client of the display's server.
bool SameClient(_XDisplay* display, unsigned long window, unsigned long other);

}  // namespace kelvora
