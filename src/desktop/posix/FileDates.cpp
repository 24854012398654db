/*
 * Reads a file's last-modified time through stat, which follows links, and turns it into calendar
 * fields in the local time zone; either failing step throws ServiceError naming the path and the
 * system's reason.
 */
#include "desktop/FileDates.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "desktop/AnsiCodec.h"

namespace kelvora {

LocalTime FileModifiedLocalTime(const std::u16string& path) {
    struct stat info {};
    if (::stat(ToUtf8(path).c_str(), &info) != 0) {
        throw ServiceError("cannot read the date of " + ToUtf8(path) + ": " + std::strerror(errno));
    }
    std::tm local{};
    const time_t seconds = info.st_mtime;
    if (localtime_r(&seconds, &local) == nullptr) {
        throw ServiceError("the modified time of " + ToUtf8(path) + " (" +
                           std::to_string(static_cast<long long>(seconds)) +
                           " s after 1970) has no date: " + std::strerror(errno));
    }
    // tm counts years from 1900 and months from 0, so a March 2024 date arrives as 124 and 2.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
            local.tm_hour,        local.tm_min,     local.tm_sec};
}

}  // namespace kelvora
