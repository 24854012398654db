// prepare reads Japan Post's files as published, in their zip archives; a damaged, empty or
// unexpected archive is refused with a message naming it, and the old output stays.
#include <gtest/gtest.h>

#include <functional>

#include "ToolsTestSupport.h"
#include "prepare/DataDate.h"
#include "prepare/InputError.h"
#include "prepare/InputText.h"
#include "prepare/PrepareCommand.h"
#include "prepare/ZipEntry.h"

namespace kelvora {
namespace {

using namespace std::chrono;

// ken_all_quirks.zip holds KEN_ALL_quirks.CSV as KEN_ALL.CSV, dated 2026-05-26, deflated.
std::string QuirksZip() { return test::ReadBytes(test::Fixture("ken_all_quirks.zip")); }

// The offset of the one central directory header of a one-entry archive.
size_t CentralHeader(const std::string& zip) { return zip.find("PK\x01\x02"); }

// Writes value into the four bytes from at, low byte first, as zip fields are stored. The string
// must already reach at + 4, because operator[] does not grow it.
void Put32(std::string& zip, size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) zip[at + i] = static_cast<char>(value >> (8 * i));
}

// Reads the fixture archive's one entry through ReadCsvZipEntry directly, without the command. It
// checks that the bytes equal the unpacked fixture and that the entry's DOS date becomes the data
// day.
TEST(ZipInputTest, TheEntryIsReadWithItsDate) {
    const ZipEntry entry = ReadCsvZipEntry(QuirksZip(), "ken_all.zip", "KEN_ALL.CSV", 1 << 20);
    EXPECT_EQ(entry.name, "KEN_ALL.CSV");
    EXPECT_EQ(entry.bytes, test::ReadBytes(test::Fixture("KEN_ALL_quirks.CSV")));
    EXPECT_EQ(entry.written, 2026y / 5 / 26);
}

TEST(ZipInputTest, ZipAndUnpackedFileGiveTheSameFiles) {
    test::TemporaryFolder folder;
    const auto csv = folder / "KEN_ALL.CSV";
    std::filesystem::copy_file(test::Fixture("KEN_ALL_quirks.CSV"), csv);
    // The unpacked file gets the zip entry's day as its data day. Both runs then see the same
    // date, so their outputs can be compared byte for byte.
    SetDataDay(csv, 2026y / 5 / 26);
    const auto fromZip = folder / "zip" / "qlKEN_ALL.CSV";
    const auto fromCsv = folder / "csv" / "qlKEN_ALL.CSV";
    ASSERT_EQ(test::RunPrepareCommand({"--ken-all", test::Fixture("ken_all_quirks.zip").string(),
                                       "-o", fromZip.string()}),
              0);
    ASSERT_EQ(test::RunPrepareCommand({"--ken-all", csv.string(), "-o", fromCsv.string()}), 0);
    EXPECT_EQ(test::ReadBytes(fromZip), test::ReadBytes(fromCsv));
    EXPECT_EQ(test::ReadBytes(folder / "zip" / "qlKEN_ALL.index.tsv"),
              test::ReadBytes(folder / "csv" / "qlKEN_ALL.index.tsv"));
    EXPECT_EQ(FileDataDay(fromZip), 2026y / 5 / 26);
}

// Each case runs through the whole prepare command. It must exit with status 2, name both the
// input's path and its complaint on standard error, and leave the earlier output and index
// untouched.
TEST(ZipInputTest, DamagedEmptyOrUnexpectedArchivesAreRefusedAndTheOldFilesKept) {
    const std::string zip = QuirksZip();
    const size_t central = CentralHeader(zip);
    ASSERT_NE(central, std::string::npos);
    // Returns a copy of the good archive with one 32-bit field of its central directory header
    // overwritten, so each case breaks one thing. The offsets below are those of the zip format:
    // 10 for the method, 16 for the CRC-32 and 24 for the uncompressed size.
    const auto Patched = [&](size_t at, std::uint32_t value) {
        std::string patched = zip;
        Put32(patched, at, value);
        return patched;
    };
    // Only the entry's name is expected in this complaint, so the wording of the inflate failure
    // is not pinned.
    std::string corrupt = zip;
    corrupt[60] = static_cast<char>(~corrupt[60]);  // inside the deflated data
    const struct {
        std::string name, bytes, complaint;
    } cases[] = {
        {"empty.zip", "", "is not a zip archive as Japan Post publishes it: it is too short"},
        {"nothing.zip", std::string("PK\x05\x06", 4) + std::string(18, '\0'),
         "it holds no CSV file; KEN_ALL.CSV or utf_ken_all.csv is expected"},
        {"readme.zip", test::ReadBytes(test::Fixture("readme_only.zip")),
         "it holds no CSV file; KEN_ALL.CSV or utf_ken_all.csv is expected"},
        {"cut.zip", zip.substr(0, zip.size() / 2), "it has no central directory"},
        {"corrupt.zip", corrupt, "KEN_ALL.CSV"},
        {"crc.zip", Patched(central + 16, 0x12345678), "checksum (CRC-32) does not match"},
        // A bomb: the archive says the entry inflates to 3 GiB, or to less than it does.
        {"bomb.zip", Patched(central + 24, 0xC0000000u),
         "KEN_ALL.CSV inflates to 3221225472 bytes, more than the 256 MiB"},
        {"liar.zip", Patched(central + 24, 100), "inflates to more than the 100 bytes"},
        {"bzip2.zip", Patched(central + 10, 12),  // method 12: bzip2
         "KEN_ALL.CSV is compressed by method 12, not deflate"},
    };
    // Both outputs hold known text before the runs, so a refused input that wrote anything, even
    // in part, would change them.
    test::TemporaryFolder folder;
    const auto out = folder / "qlKEN_ALL.CSV";
    const auto index = folder / "qlKEN_ALL.index.tsv";
    test::WriteBytes(out, "old data");
    test::WriteBytes(index, "old index");
    for (const auto& c : cases) {
        const auto input = folder / c.name;
        test::WriteBytes(input, c.bytes);
        // The command runs in this process, so its standard error is captured rather than read
        // from a file.
        testing::internal::CaptureStderr();
        const int status =
            test::RunPrepareCommand({"--ken-all", input.string(), "-o", out.string()});
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, 2) << c.name;
        EXPECT_NE(errors.find(input.string()), std::string::npos) << errors;
        EXPECT_NE(errors.find(c.complaint), std::string::npos) << errors;
        EXPECT_EQ(test::ReadBytes(out), "old data") << c.name;
        EXPECT_EQ(test::ReadBytes(index), "old index") << c.name;
    }
}

TEST(ZipInputTest, TwoCsvEntriesAreRefused) {
    // The central directory names the one entry twice: two CSV files for one file expected.
    std::string zip = QuirksZip();
    const size_t central = CentralHeader(zip);
    // The header is copied from its signature up to the end record and inserted just before that
    // record, so the directory lists the same entry twice.
    const size_t end = zip.find("PK\x05\x06");
    const std::string header = zip.substr(central, end - central);
    zip.insert(end, header);
    const size_t newEnd = end + header.size();
    // The counts were 1, so setting the low byte of each 16-bit field makes them 2. The directory
    // size at offset 12 doubles. The directory's start offset at 16 stays right because the copy
    // lies after it.
    zip[newEnd + 8] = zip[newEnd + 10] = 2;  // entries on this disk and in all
    Put32(zip, newEnd + 12, static_cast<std::uint32_t>(2 * header.size()));
    try {
        // Called directly, the refusal surfaces as an InputError, and the test checks its message.
        ReadCsvZipEntry(zip, "ken_all.zip", "KEN_ALL.CSV", 1 << 20);
        FAIL() << "two CSV entries accepted";
    } catch (const InputError& error) {
        EXPECT_NE(std::string(error.what())
                      .find("it holds two CSV files, KEN_ALL.CSV and KEN_ALL.CSV, where "
                            "KEN_ALL.CSV is expected alone"),
                  std::string::npos)
            << error.what();
    }
}

TEST(ZipInputTest, EntryDatesOutsideTheSaneRangeAreRefused) {
    std::string zip = QuirksZip();
    // The entry's DOS date: 1980 + 127 = 2107 is the last year; month 13 is no month.
    const size_t dateAt = CentralHeader(zip) + 14;
    // Year field 46 gives 2026, with month 13 and day 1, which the message below prints as
    // 2026-13-01. The value is stored low byte first.
    const std::uint16_t month13 = static_cast<std::uint16_t>((46 << 9) | (13 << 5) | 1);
    zip[dateAt] = static_cast<char>(month13 & 0xFF);
    zip[dateAt + 1] = static_cast<char>(month13 >> 8);
    test::TemporaryFolder folder;
    const auto input = folder / "ken_all.zip";
    test::WriteBytes(input, zip);
    testing::internal::CaptureStderr();
    EXPECT_EQ(
        test::RunPrepareCommand({"--ken-all", input.string(), "-o", (folder / "out.csv").string()}),
        2);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find(input.string() + " (KEN_ALL.CSV): the date of its data, 2026-13-01"),
              std::string::npos)
        << errors;
}

}  // namespace
}  // namespace kelvora
