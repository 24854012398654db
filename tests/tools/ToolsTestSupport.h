/*
 * Shared helpers for the data-preparation tests. They run the prepare command in this process,
 * locate fixtures, spell out expected prepared lines, and read and write whole files as raw bytes.
 * They also build a one-entry stored zip archive and give a scratch folder whose lifetime bounds
 * the files a test makes. The zip builder writes a local header, the data, one central header and
 * the end record in that order, so the offsets it stores point into its own earlier output.
 */
#pragma once
// Helpers for the data-preparation tests: fixture paths, expected record lines and a temporary
// folder that is removed afterwards.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/AnsiCodec.h"
#include "prepare/PostalRecord.h"
#include "ui/cli/Commands.h"

namespace kelvora::test {

// Runs kelvora-cli prepare with the arguments.
inline int RunPrepareCommand(std::vector<std::string> arguments) {
    // The arguments are taken by value, so putting the subcommand first leaves the caller's vector
    // unchanged.
    arguments.insert(arguments.begin(), "prepare");
    return RunCommandLine(arguments);
}

inline std::filesystem::path Fixture(std::string_view name) {
    return std::filesystem::path(KELVORA_TOOLS_FIXTURES) / name;
}

// The prepared line of an area, an office and a post-office box, spelled out.
inline std::u16string AreaLine(std::u16string_view code, std::u16string_view address) {
    // The three suffixes are each seven UTF-16 units: the area's is all full-width spaces and the
    // box's is padded with two. The lines for one code and address are therefore equally long.
    return std::u16string(code) + u" " + std::u16string(address) + u"　　　　　　　";
}
inline std::u16string OfficeLine(std::u16string_view code, std::u16string_view address) {
    return std::u16string(code) + u" " + std::u16string(address) + u"（大口事業所）";
}
inline std::u16string PoBoxLine(std::u16string_view code, std::u16string_view address) {
    return std::u16string(code) + u" " + std::u16string(address) + u"（私書箱）　　";
}

inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as an empty string rather than an error.
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A zip archive of one entry stored without compression, dated 2026-05-26, as a test's input.
inline std::string StoredZip(std::string_view entryName, std::string_view bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= static_cast<unsigned char>(c);
        // Bitwise CRC-32 with the reflected polynomial of the zip format. The expression 0u - (crc
        // & 1u) is all ones when the low bit is set and zero otherwise, so the polynomial is mixed
        // in without a branch.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    crc = ~crc;
    std::string zip;
    const auto put = [&zip](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) zip += static_cast<char>(value >> (8 * i));
    };
    const auto size = static_cast<std::uint32_t>(bytes.size());
    const auto nameSize = static_cast<std::uint32_t>(entryName.size());
    // The DOS date packs year 46 after 1980 (2026), month 5 and day 26. Both time fields are
    // written as zero.
    const std::uint32_t dosDate = (46u << 9) | (5u << 5) | 26u;
    put(0x04034b50, 4), put(20, 2), put(0, 2), put(0, 2), put(0, 2), put(dosDate, 2);
    put(crc, 4), put(size, 4), put(size, 4), put(nameSize, 2), put(0, 2);
    zip.append(entryName).append(bytes);
    // The central header ends with the local header's offset, which is 0 because the entry starts
    // the archive. The directory's own start is kept here for the end record.
    const auto directory = static_cast<std::uint32_t>(zip.size());
    put(0x02014b50, 4), put(20, 2), put(20, 2), put(0, 2), put(0, 2), put(0, 2), put(dosDate, 2);
    put(crc, 4), put(size, 4), put(size, 4), put(nameSize, 2), put(0, 2), put(0, 2), put(0, 2);
    put(0, 2), put(0, 4), put(0, 4);
    zip.append(entryName);
    const auto directorySize = static_cast<std::uint32_t>(zip.size()) - directory;
    put(0x06054b50, 4), put(0, 2), put(0, 2), put(1, 2), put(1, 2), put(directorySize, 4);
    put(directory, 4), put(0, 2);
    return zip;
}

class TemporaryFolder {
public:
    TemporaryFolder() {
        const auto base = std::filesystem::temp_directory_path();
        // A random number plus the attempt count names the folder. create_directory returns false
        // when the name is taken, and the loop then tries the next one.
        for (int attempt = 0;; ++attempt) {
            path_ = base / ("kelvora-tools-" + std::to_string(std::random_device{}()) + "-" +
                            std::to_string(attempt));
            if (std::filesystem::create_directory(path_)) break;
        }
    }
    // The error_code overload keeps cleanup from throwing out of the destructor.
    ~TemporaryFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace kelvora::test
