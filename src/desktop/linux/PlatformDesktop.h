#pragma once
// This platform's services, as "desktop/PlatformDesktop.h" names them for the front-ends.
#include "desktop/linux/LinuxDesktop.h"

namespace kelvora {
using PlatformDesktop = LinuxDesktop;
}  // namespace kelvora
