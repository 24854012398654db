#pragma once
// Japan Post publishes each file as a zip archive holding the one CSV file (ken_all.zip holds
// KEN_ALL.CSV). This reads that entry as published: the archive's central directory gives the
// entry, zlib inflates it as it is read, and its CRC and size are checked at its end.
#include <zlib.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "prepare/InputPieces.h"

namespace kelvora {

struct ZipEntry {
    std::string name;                     // as stored in the archive
    std::string bytes;                    // the whole entry, inflated
    std::chrono::year_month_day written;  // the entry's date as the archive states it
};

// True when the file starts as a zip archive does ("PK\3\4", or "PK\5\6" for an empty one).
bool LooksLikeZip(std::string_view bytes);

// The one entry of the archive whose name ends in ".csv" (any case), inflated piece by piece.
// Throws InputError naming the archive (archiveName) when it is damaged, holds no such entry or
// several, or the entry is encrypted, stored in a way other than deflate or none, or larger than
// maxBytes (a bomb of highly compressed bytes is refused before it is inflated, and inflating
// stops past the size the archive states). expected names the file the archive should hold, for
// the message. The archive's bytes must outlive the stream.
class ZipEntryPieces final : public InputPieces {
public:
    ZipEntryPieces(std::string_view archive, std::string archiveName, std::string_view expected,
                   size_t maxBytes);
    ~ZipEntryPieces() override;
    ZipEntryPieces(const ZipEntryPieces&) = delete;
    ZipEntryPieces& operator=(const ZipEntryPieces&) = delete;

    const std::string& EntryName() const { return entryName_; }
    std::chrono::year_month_day Written() const { return written_; }
    std::string_view Next() override;

private:
    [[noreturn]] void Fail(const std::string& what) const;
    std::string_view InflatePiece();

    std::string archiveName_, entryName_;
    std::chrono::year_month_day written_;
    std::string_view stored_;  // the entry's bytes in the archive
    bool deflated_ = false;
    std::uint32_t statedCrc_ = 0;
    size_t statedSize_ = 0;
    z_stream zlib_{};
    bool zlibStarted_ = false, zlibEnded_ = false, ended_ = false;
    std::string piece_;
    size_t produced_ = 0;
    uLong crc_ = 0;
};

// The whole entry that ZipEntryPieces reads, with its errors.
ZipEntry ReadCsvZipEntry(std::string_view archive, const std::string& archiveName,
                         std::string_view expected, size_t maxBytes);

}  // namespace kelvora
