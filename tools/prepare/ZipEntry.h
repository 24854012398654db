#pragma once
// Japan Post publishes each file as a zip archive holding the one CSV file (ken_all.zip holds
// KEN_ALL.CSV). This reads that entry as published: the archive's central directory gives the
// entry, zlib inflates it, and its CRC and size are checked.
#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

namespace kelvora {

struct ZipEntry {
    std::string name;                     // as stored in the archive
    std::string bytes;                    // the whole entry, inflated
    std::chrono::year_month_day written;  // the entry's date as the archive states it
};

// True when the file starts as a zip archive does ("PK\3\4", or "PK\5\6" for an empty one).
bool LooksLikeZip(std::string_view bytes);

// The one entry of the archive whose name ends in ".csv" (any case). Throws InputError naming
// the archive (archiveName) when it is damaged, holds no such entry or several, or the entry is
// encrypted, stored in a way other than deflate or none, or larger than maxBytes (a bomb of
// highly compressed bytes is refused before it is inflated, and inflating stops at the size the
// archive states). expected names the file the archive should hold, for the message.
ZipEntry ReadCsvZipEntry(std::string_view archive, const std::string& archiveName,
                         std::string_view expected, size_t maxBytes);

}  // namespace kelvora
