#pragma once
// A file's modified time as a local date and time: the one conversion that the desktop services
// (the banner's date) and the preparation tool (the date of its inputs' data) share. Each platform
// folder implements it.
#include <string>

#include "desktop/DesktopServices.h"

namespace kelvora {

// Throws ServiceError naming the path when the file has no readable time, or when its time has no
// local date on this platform (a time stamp beyond what the platform converts), rather than a date
// made of garbage.
LocalTime FileModifiedLocalTime(const std::u16string& path);

}  // namespace kelvora
