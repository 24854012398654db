#pragma once
// The non-window services of this platform, for front-ends to derive from.
#include "LinuxDesktop.h"

namespace kelvora {
using PlatformDesktop = LinuxDesktop;
}
