#pragma once
// The services of this platform, for front-ends to derive from.
#include "Win32Desktop.h"

namespace kelvora {
using PlatformDesktop = Win32Desktop;
}
