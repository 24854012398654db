/*
 * Reads the single CSV entry of a zip archive held in memory. ReadDirectory finds the
 * end-of-central-directory record and walks the central directory into CentralEntry values.
 * ZipEntryPieces then picks the one .csv entry, checks its flags, method and stated size, finds
 * its data past the local header, and starts zlib for raw deflate. Next hands out pieces of at
 * most kPieceBytes, either slices of the stored data or inflated output, while counting bytes and
 * updating a CRC-32, and it checks both against the directory's values at the empty end piece.
 * Every read of the archive goes through Bytes, which turns an out-of-range offset into an
 * InputError.
 */
#include "prepare/ZipEntry.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "prepare/InputError.h"

namespace kelvora {
namespace {

constexpr std::uint32_t kLocalHeader = 0x04034b50;
constexpr std::uint32_t kCentralHeader = 0x02014b50;
constexpr std::uint32_t kEndOfDirectory = 0x06054b50;
constexpr size_t kEndOfDirectorySize = 22;
constexpr size_t kCentralHeaderSize = 46;
constexpr size_t kLocalHeaderSize = 30;
// The end record may be followed by a comment of at most this many bytes, which bounds the
// backward search.
constexpr size_t kMaxCommentSize = 0xFFFF;
constexpr std::uint16_t kEncryptedFlag = 1;
constexpr std::uint16_t kStored = 0;
constexpr std::uint16_t kDeflated = 8;
constexpr std::uint32_t kZip64Marker = 0xFFFFFFFF;
// The largest piece Next returns, and the size of the inflate output buffer.
constexpr size_t kPieceBytes = 65536;

[[noreturn]] void ThrowDamaged(const std::string& archiveName, const std::string& what) {
    throw InputError(archiveName + " is not a zip archive as Japan Post publishes it: " + what);
}

// Little-endian fields at fixed offsets; every read is checked against the archive's end.
class Bytes {
public:
    Bytes(std::string_view bytes, const std::string& name) : bytes_(bytes), name_(name) {}

    std::uint16_t U16(size_t at) const { return static_cast<std::uint16_t>(Unsigned(at, 2)); }
    std::uint32_t U32(size_t at) const { return static_cast<std::uint32_t>(Unsigned(at, 4)); }
    std::string_view Span(size_t at, size_t size) const {
        Need(at, size);
        return bytes_.substr(at, size);
    }
    size_t Size() const { return bytes_.size(); }

    [[noreturn]] void Fail(const std::string& what) const { ThrowDamaged(name_, what); }

private:
    void Need(size_t at, size_t size) const {
        // The test is written as size > size - at, after checking at <= size, so the sum at + size
        // is never formed and cannot overflow.
        if (at > bytes_.size() || size > bytes_.size() - at) Fail("it is cut short");
    }
    std::uint64_t Unsigned(size_t at, size_t size) const {
        Need(at, size);
        std::uint64_t value = 0;
        // Bytes are read from the highest address down, building a little-endian value: bytes 01
        // 02 give 0x0201.
        for (size_t i = size; i-- > 0;) {
            value = value << 8 | static_cast<unsigned char>(bytes_[at + i]);
        }
        return value;
    }

    std::string_view bytes_;
    // Only a reference is kept, so the name must outlive this Bytes object.
    const std::string& name_;
};

struct CentralEntry {
    std::string name;
    std::uint16_t flags = 0, method = 0, dosDate = 0;
    std::uint32_t crc = 0, compressedSize = 0, size = 0, localOffset = 0;
};

size_t FindEndOfDirectory(const Bytes& zip) {
    if (zip.Size() < kEndOfDirectorySize) zip.Fail("it is too short to be one");
    const size_t last = zip.Size() - kEndOfDirectorySize;
    const size_t first = last > kMaxCommentSize ? last - kMaxCommentSize : 0;
    // The search runs backward from the last offset where a 22-byte record fits, so the signature
    // nearest the end wins. In a 100-byte archive, offsets 78 down to 0 are tried.
    for (size_t at = last + 1; at-- > first;) {
        if (zip.U32(at) == kEndOfDirectory) return at;
    }
    zip.Fail("it has no central directory");
}

std::vector<CentralEntry> ReadDirectory(const Bytes& zip) {
    const size_t end = FindEndOfDirectory(zip);
    const size_t count = zip.U16(end + 10);
    const size_t directorySize = zip.U32(end + 12);
    size_t at = zip.U32(end + 16);
    // In the ZIP format, these all-ones values mean the real count, size or offset is stored in
    // ZIP64 records, which this reader does not read.
    if (directorySize == kZip64Marker || at == kZip64Marker || count == 0xFFFF) {
        zip.Fail("it is a ZIP64 archive");
    }
    std::vector<CentralEntry> entries;
    for (size_t i = 0; i < count; ++i) {
        if (zip.U32(at) != kCentralHeader) zip.Fail("its central directory is damaged");
        CentralEntry entry;
        entry.flags = zip.U16(at + 8);
        entry.method = zip.U16(at + 10);
        entry.dosDate = zip.U16(at + 14);
        entry.crc = zip.U32(at + 16);
        entry.compressedSize = zip.U32(at + 20);
        entry.size = zip.U32(at + 24);
        const size_t nameSize = zip.U16(at + 28);
        const size_t extraSize = zip.U16(at + 30);
        const size_t commentSize = zip.U16(at + 32);
        entry.localOffset = zip.U32(at + 42);
        entry.name = std::string(zip.Span(at + kCentralHeaderSize, nameSize));
        entries.push_back(std::move(entry));
        // A central header's length depends on its name, extra field and comment, so the next
        // header's offset is computed from these three lengths.
        at += kCentralHeaderSize + nameSize + extraSize + commentSize;
    }
    return entries;
}

bool IsCsvName(std::string_view name) {
    constexpr std::string_view kSuffix = ".csv";
    if (name.size() < kSuffix.size()) return false;
    return std::equal(kSuffix.begin(), kSuffix.end(), name.end() - kSuffix.size(),
                      [](char a, char b) { return a == (b | 0x20); });
}

std::chrono::year_month_day DosDate(std::uint16_t date) {
    // The DOS date packs years since 1980 in bits 9-15, the month in bits 5-8 and the day in bits
    // 0-4.
    return std::chrono::year{1980 + (date >> 9)} / std::chrono::month{(date >> 5) & 0xFu} /
           std::chrono::day{date & 0x1Fu};
}

}  // namespace

bool LooksLikeZip(std::string_view bytes) {
    // An empty archive is only its end record, so it starts with that signature instead of a local
    // header.
    return bytes.starts_with("PK\x03\x04") || bytes.starts_with("PK\x05\x06");
}

ZipEntryPieces::ZipEntryPieces(std::string_view archive, std::string archiveName,
                               std::string_view expected, size_t maxBytes)
    : archiveName_(std::move(archiveName)) {
    // The Bytes object is built from the member archiveName_, not the moved-from parameter,
    // because it keeps a reference to the name.
    const Bytes zip(archive, archiveName_);
    std::optional<CentralEntry> found;
    for (CentralEntry& entry : ReadDirectory(zip)) {
        if (!IsCsvName(entry.name)) continue;
        if (found) {
            zip.Fail("it holds two CSV files, " + found->name + " and " + entry.name + ", where " +
                     std::string(expected) + " is expected alone");
        }
        found = std::move(entry);
    }
    if (!found) zip.Fail("it holds no CSV file; " + std::string(expected) + " is expected");
    const CentralEntry& entry = *found;
    entryName_ = entry.name;
    if (entry.flags & kEncryptedFlag) zip.Fail(entryName_ + " is encrypted");
    if (entry.method != kStored && entry.method != kDeflated) {
        zip.Fail(entryName_ + " is compressed by method " + std::to_string(entry.method) +
                 ", not deflate");
    }
    if (entry.size > maxBytes || entry.size == kZip64Marker) {
        // maxBytes >> 20 shows the limit in whole MiB, rounded down.
        throw InputError(archiveName_ + ": " + entryName_ + " inflates to " +
                         std::to_string(entry.size) + " bytes, more than the " +
                         std::to_string(maxBytes >> 20) +
                         " MiB that any of Japan Post's files comes near; it was not unpacked");
    }
    const size_t local = entry.localOffset;
    if (zip.U32(local) != kLocalHeader) zip.Fail(entryName_ + "'s local header is damaged");
    // The name and extra lengths are read from the local header, not the central one, because the
    // two can differ and the data starts after the local copies.
    const size_t dataAt = local + kLocalHeaderSize + zip.U16(local + 26) + zip.U16(local + 28);
    // Span fails with "cut short" if the stated compressed size runs past the archive's end.
    stored_ = zip.Span(dataAt, entry.compressedSize);
    deflated_ = entry.method == kDeflated;
    if (!deflated_ && entry.compressedSize != entry.size)
        zip.Fail(entryName_ + "'s sizes disagree");
    statedCrc_ = entry.crc;
    statedSize_ = entry.size;
    written_ = DosDate(entry.dosDate);
    // crc32 with a null buffer returns the starting value that later calls continue from.
    crc_ = crc32(0L, Z_NULL, 0);
    if (deflated_) {
        // Negative window bits tell zlib to expect raw deflate with no zlib header, which is how
        // zip entries store it.
        if (inflateInit2(&zlib_, -MAX_WBITS) != Z_OK) zip.Fail("zlib could not start");
        zlibStarted_ = true;
        // zlib takes at most 4 GiB at a time, more than any archive read here.
        zlib_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stored_.data()));
        zlib_.avail_in = static_cast<uInt>(stored_.size());
        piece_.resize(kPieceBytes);
    }
}

ZipEntryPieces::~ZipEntryPieces() {
    // inflateEnd runs only when inflateInit2 succeeded.
    if (zlibStarted_) inflateEnd(&zlib_);
}

void ZipEntryPieces::Fail(const std::string& what) const { ThrowDamaged(archiveName_, what); }

std::string_view ZipEntryPieces::InflatePiece() {
    // After the stream end, an empty piece is returned, and Next treats that as the end of the
    // entry.
    if (zlibEnded_) return {};
    zlib_.next_out = reinterpret_cast<Bytef*>(piece_.data());
    zlib_.avail_out = static_cast<uInt>(piece_.size());
    const int result = inflate(&zlib_, Z_NO_FLUSH);
    const size_t written = piece_.size() - zlib_.avail_out;
    if (result == Z_STREAM_END) {
        zlibEnded_ = true;
    } else if (result != Z_OK || written == 0) {
        Fail(entryName_ + "'s compressed data is damaged");
    }
    // The view points into piece_ and is valid only until the next call.
    return std::string_view(piece_).substr(0, written);
}

std::string_view ZipEntryPieces::Next() {
    if (ended_) return {};
    const std::string_view piece =
        deflated_ ? InflatePiece()
                  : stored_.substr(produced_, std::min(kPieceBytes, stored_.size() - produced_));
    produced_ += piece.size();
    // Output is limited to the stated size. For example, an entry stated as 10 bytes that inflates
    // to 65536 fails after its first piece.
    if (produced_ > statedSize_) {
        Fail(entryName_ + " inflates to more than the " + std::to_string(statedSize_) +
             " bytes the archive states");
    }
    if (!piece.empty()) {
        // Not for the empty end: crc32 given no bytes returns its initial value.
        crc_ = crc32(crc_, reinterpret_cast<const Bytef*>(piece.data()),
                     static_cast<uInt>(piece.size()));
        return piece;
    }
    // Once ended_ is set, later calls return empty at once, without checking the size and CRC
    // again.
    ended_ = true;
    if (produced_ != statedSize_) {
        Fail(entryName_ + " inflates to fewer bytes than the archive states");
    }
    if (crc_ != statedCrc_) Fail(entryName_ + "'s checksum (CRC-32) does not match");
    return piece;
}

ZipEntry ReadCsvZipEntry(std::string_view archive, const std::string& archiveName,
                         std::string_view expected, size_t maxBytes) {
    ZipEntryPieces stream(archive, archiveName, expected, maxBytes);
    std::string bytes = ReadAllBytes(stream);
    return {stream.EntryName(), std::move(bytes), stream.Written()};
}

}  // namespace kelvora
