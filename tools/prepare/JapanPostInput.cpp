#include "prepare/JapanPostInput.h"

#include "prepare/InputText.h"
#include "prepare/ZipEntry.h"

namespace kelvora {
namespace {

bool HasZipName(const std::filesystem::path& path) {
    std::string extension = DisplayName(path.extension());
    for (char& c : extension) c = static_cast<char>(c | 0x20);
    return extension == ".zip";
}

}  // namespace

JapanPostText ReadJapanPostFile(const std::filesystem::path& path, std::string_view expected) {
    const std::string name = DisplayName(path);
    const std::string bytes = ReadInputBytes(path);
    if (!HasZipName(path) && !LooksLikeZip(bytes)) {
        return {DecodeJapanPostText(bytes), name, FileDataDay(path)};
    }
    ZipEntry entry = ReadCsvZipEntry(bytes, name, expected, kMaxInputBytes);
    std::string sourceName = name + " (" + entry.name + ")";
    const DataDay day = CheckedDataDay(entry.written, sourceName);
    return {DecodeJapanPostText(entry.bytes), std::move(sourceName), day};
}

}  // namespace kelvora
