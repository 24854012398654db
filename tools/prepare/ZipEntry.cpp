#include "prepare/ZipEntry.h"

#include <zlib.h>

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
constexpr size_t kMaxCommentSize = 0xFFFF;
constexpr std::uint16_t kEncryptedFlag = 1;
constexpr std::uint16_t kStored = 0;
constexpr std::uint16_t kDeflated = 8;
constexpr std::uint32_t kZip64Marker = 0xFFFFFFFF;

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

    [[noreturn]] void Fail(const std::string& what) const {
        throw InputError(name_ + " is not a zip archive as Japan Post publishes it: " + what);
    }

private:
    void Need(size_t at, size_t size) const {
        if (at > bytes_.size() || size > bytes_.size() - at) Fail("it is cut short");
    }
    std::uint64_t Unsigned(size_t at, size_t size) const {
        Need(at, size);
        std::uint64_t value = 0;
        for (size_t i = size; i-- > 0;) {
            value = value << 8 | static_cast<unsigned char>(bytes_[at + i]);
        }
        return value;
    }

    std::string_view bytes_;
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

std::string Inflate(const Bytes& zip, const std::string& entryName, std::string_view compressed,
                    size_t size) {
    std::string out(size, '\0');
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) zip.Fail("zlib could not start");
    // zlib takes at most 4 GiB at a time, more than any entry accepted here.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    stream.avail_in = static_cast<uInt>(compressed.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = inflate(&stream, Z_FINISH);
    const size_t written = size - stream.avail_out;
    inflateEnd(&stream);
    if (result == Z_BUF_ERROR && written == size) {
        zip.Fail(entryName + " inflates to more than the " + std::to_string(size) +
                 " bytes the archive states");
    }
    if (result != Z_STREAM_END) zip.Fail(entryName + "'s compressed data is damaged");
    if (written != size) zip.Fail(entryName + " inflates to fewer bytes than the archive states");
    return out;
}

std::chrono::year_month_day DosDate(std::uint16_t date) {
    return std::chrono::year{1980 + (date >> 9)} / std::chrono::month{(date >> 5) & 0xFu} /
           std::chrono::day{date & 0x1Fu};
}

}  // namespace

bool LooksLikeZip(std::string_view bytes) {
    return bytes.starts_with("PK\x03\x04") || bytes.starts_with("PK\x05\x06");
}

ZipEntry ReadCsvZipEntry(std::string_view archive, const std::string& archiveName,
                         std::string_view expected, size_t maxBytes) {
    const Bytes zip(archive, archiveName);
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
    const std::string& entryName = entry.name;
    if (entry.flags & kEncryptedFlag) zip.Fail(entryName + " is encrypted");
    if (entry.method != kStored && entry.method != kDeflated) {
        zip.Fail(entryName + " is compressed by method " + std::to_string(entry.method) +
                 ", not deflate");
    }
    if (entry.size > maxBytes || entry.size == kZip64Marker) {
        throw InputError(archiveName + ": " + entryName + " inflates to " +
                         std::to_string(entry.size) + " bytes, more than the " +
                         std::to_string(maxBytes >> 20) +
                         " MiB that any of Japan Post's files comes near; it was not unpacked");
    }
    const size_t local = entry.localOffset;
    if (zip.U32(local) != kLocalHeader) zip.Fail(entryName + "'s local header is damaged");
    const size_t dataAt = local + kLocalHeaderSize + zip.U16(local + 26) + zip.U16(local + 28);
    const std::string_view stored = zip.Span(dataAt, entry.compressedSize);
    std::string bytes;
    if (entry.method == kStored) {
        if (entry.compressedSize != entry.size) zip.Fail(entryName + "'s sizes disagree");
        bytes = std::string(stored);
    } else {
        bytes = Inflate(zip, entryName, stored, entry.size);
    }
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.data()),
                            static_cast<uInt>(bytes.size()));
    if (crc != entry.crc) zip.Fail(entryName + "'s checksum (CRC-32) does not match");
    return {entryName, std::move(bytes), DosDate(entry.dosDate)};
}

}  // namespace kelvora
