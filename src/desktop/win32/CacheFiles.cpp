#include "desktop/CacheFiles.h"

#include <windows.h>

#include <cstdlib>

#include "desktop/win32/WideText.h"

namespace kelvora {

std::u16string UserCacheFile(std::u16string_view name) {
    const wchar_t* local = _wgetenv(L"LOCALAPPDATA");
    if (local == nullptr || local[0] == L'\0') return u"";
    const std::wstring folder = std::wstring(local) + L"\\Kelvora";
    CreateDirectoryW(folder.c_str(), nullptr);
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
        return u"";
    return FromWide(folder) + u"\\" + std::u16string(name);
}

std::string FileStamp(const std::u16string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(Wide(path).c_str(), GetFileExInfoStandard, &data)) return "";
    const auto size =
        (static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    const auto written =
        (static_cast<unsigned long long>(data.ftLastWriteTime.dwHighDateTime) << 32) |
        data.ftLastWriteTime.dwLowDateTime;
    return std::to_string(size) + " " + std::to_string(written);
}

std::u16string AbsolutePath(const std::u16string& path) {
    wchar_t full[MAX_PATH * 4];
    const DWORD length = GetFullPathNameW(Wide(path).c_str(), MAX_PATH * 4, full, nullptr);
    if (length == 0 || length >= MAX_PATH * 4) return path;
    return FromWide(std::wstring_view(full, length));
}

FileReader::FileReader(const std::u16string& path) : file_(_wfopen(Wide(path).c_str(), L"rb")) {}

}  // namespace kelvora
