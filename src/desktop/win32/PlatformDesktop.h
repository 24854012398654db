#pragma once
// This platform's services, as "desktop/PlatformDesktop.h" names them for the front-ends.
#include "desktop/win32/Win32Desktop.h"

namespace kelvora {
using PlatformDesktop = Win32Desktop;
}  // namespace kelvora
