/*
 * Reads a file's last-write time, which Windows keeps in UTC, and converts it to the current time
 * zone's local calendar time. Any failing step throws ServiceError with the system's error text.
 */
#include "desktop/FileDates.h"

#include "desktop/AnsiCodec.h"
#include "desktop/win32/WideText.h"

namespace kelvora {

LocalTime FileModifiedLocalTime(const std::u16string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    SYSTEMTIME universal{}, local{};
    if (!GetFileAttributesExW(Wide(path).c_str(), GetFileExInfoStandard, &data) ||
        !FileTimeToSystemTime(&data.ftLastWriteTime, &universal) ||
        !SystemTimeToTzSpecificLocalTime(nullptr, &universal, &local)) {
        throw ServiceError(LastErrorReport("cannot read the date of " + ToUtf8(path)));
    }
    return {local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute, local.wSecond};
}

}  // namespace kelvora
