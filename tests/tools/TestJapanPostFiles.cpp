// Japan Post's own files of May 2026 as shipped in data/japanpost/: the zips of both encodings and
// the unpacked CSV files give byte-identical data files and indexes.
#include <gtest/gtest.h>

#include <sstream>

#include "ToolsTestSupport.h"
#include "postal/AddressIndexFormat.h"
#include "prepare/DataDate.h"
#include "prepare/InputText.h"
#include "prepare/PrepareCommand.h"
#include "prepare/ZipEntry.h"

namespace kelvora {
namespace {

using namespace std::chrono;

// Resolves a zip's name inside the folder that KELVORA_JAPANPOST_ZIPS names, where all three zips
// of the test lie.
std::filesystem::path Zip(std::string_view name) {
    return std::filesystem::path(KELVORA_JAPANPOST_ZIPS) / name;
}

// Unpacks the zip's CSV file into the folder with the entry's date, as unzip does.
std::filesystem::path Unpack(std::string_view zipName, const test::TemporaryFolder& folder) {
    const ZipEntry entry = ReadCsvZipEntry(test::ReadBytes(Zip(zipName)), std::string(zipName),
                                           "a CSV file", kMaxInputBytes);
    // The CSV lands under the entry's own name in the folder's root, so the two files unpacked for
    // one test must differ in name.
    const auto path = folder / entry.name;
    test::WriteBytes(path, entry.bytes);
    // Giving the file the entry's written day keeps the data date that Prepare checks the same as
    // when the zip itself is the input.
    SetDataDay(path, entry.written);
    return path;
}

// The bytes of one run's data file and of the index written beside it, so that the three runs can
// be compared byte for byte.
struct Prepared {
    std::string data, index;
};

Prepared Prepare(const std::filesystem::path& kenAll, const std::filesystem::path& jigyosyo,
                 const std::filesystem::path& out) {
    // EXPECT rather than ASSERT lets the other runs go on, and the streamed path names the input
    // whose run failed.
    EXPECT_EQ(test::RunPrepareCommand({"--ken-all", kenAll.string(), "--jigyosyo",
                                       jigyosyo.string(), "-o", out.string()}),
              0)
        << kenAll;
    // Every form of the input must yield the same data day, 2026-05-26, which the header checked
    // at the end also states.
    EXPECT_EQ(FileDataDay(out), 2026y / 5 / 26);
    // AddressIndexPath derives the index's path from the data file's path.
    return {test::ReadBytes(out), test::ReadBytes(AddressIndexPath(out))};
}

// Splits the index into rows of tab-separated fields, leaving out its first two lines, which are
// the header.
std::vector<std::vector<std::string>> Rows(const std::string& index) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(index);
    std::string line;
    for (int skip = 0; skip < 2 && std::getline(lines, line); ++skip) {
    }
    while (std::getline(lines, line)) {
        std::vector<std::string> fields;
        size_t start = 0;
        // Each tab closes one field and the text after the last tab is the final field. So
        // "a\t\tb" gives three fields with an empty middle one, and a line without a tab gives one
        // field.
        for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1) {
            fields.push_back(line.substr(start, tab - start));
        }
        fields.push_back(line.substr(start));
        rows.push_back(std::move(fields));
    }
    return rows;
}

// The index holds a reading for every area, and the town-area notes as published.
void CheckReadingsAndNotes(const std::string& index) {
    const auto rows = Rows(index);
    constexpr auto column = [](AddressIndexColumn c) { return static_cast<size_t>(c); };
    size_t areas = 0, offices = 0;
    std::vector<std::string> notes;
    for (const auto& row : rows) {
        ASSERT_EQ(row.size(), kAddressIndexColumns.size());
        // Every row whose kind is not the area kind is counted as an office and must name one.
        if (row[column(AddressIndexColumn::Kind)] != kAddressIndexKindArea) {
            ++offices;
            EXPECT_FALSE(row[column(AddressIndexColumn::Office)].empty());
            continue;
        }
        ++areas;
        const auto where = [&] { return row[0] + " " + row[1]; };
        EXPECT_FALSE(row[column(AddressIndexColumn::PrefectureKana)].empty()) << where();
        EXPECT_FALSE(row[column(AddressIndexColumn::CityKana)].empty()) << where();
        // A town and its reading are filled or empty together.
        EXPECT_EQ(row[column(AddressIndexColumn::Town)].empty(),
                  row[column(AddressIndexColumn::TownKana)].empty())
            << where();
        // Only these two towns are gathered. Each is prefixed by field 1, which the expected
        // strings show to be the seven-digit code.
        if (row[column(AddressIndexColumn::Town)] == "大通西" ||
            row[column(AddressIndexColumn::Town)] == "西早稲田") {
            notes.push_back(row[1] + row[column(AddressIndexColumn::Town)] +
                            row[column(AddressIndexColumn::Note)]);
        }
    }
    // utf_ken_all.csv's rows, and JIGYOSYO.CSV's.
    EXPECT_EQ(areas, 124511u);
    EXPECT_EQ(offices, 22416u);
    // Each expected note has to appear at least once among the gathered ones; their order and any
    // extra entries do not matter.
    for (const std::string expected :
         {"0600042大通西（１～１９丁目）", "0640820大通西（２０～２８丁目）",
          "1620051西早稲田（２丁目１番１～２３号、２番）", "1690051西早稲田（その他）"}) {
        EXPECT_NE(std::find(notes.begin(), notes.end(), expected), notes.end()) << expected;
    }
}

// Each run writes into its own subfolder, so no run overwrites the files that another is compared
// by.
TEST(JapanPostFilesTest, ZipsOfBothEncodingsAndTheUnpackedFilesGiveTheSameFiles) {
    test::TemporaryFolder folder;
    const Prepared fromKenAll =
        Prepare(Zip("ken_all.zip"), Zip("jigyosyo.zip"), folder / "ken_all" / "qlKEN_ALL.CSV");
    const Prepared fromUtf8 =
        Prepare(Zip("utf_ken_all.zip"), Zip("jigyosyo.zip"), folder / "utf" / "qlKEN_ALL.CSV");
    const Prepared fromCsv = Prepare(Unpack("ken_all.zip", folder), Unpack("jigyosyo.zip", folder),
                                     folder / "csv" / "qlKEN_ALL.CSV");
    // One boolean per comparison keeps gtest from printing the whole files when they differ.
    EXPECT_TRUE(fromKenAll.data == fromUtf8.data && fromKenAll.data == fromCsv.data);
    EXPECT_TRUE(fromKenAll.index == fromUtf8.index && fromKenAll.index == fromCsv.index);
    // The 124511 areas plus the 22416 offices that CheckReadingsAndNotes expects add up to the
    // 146561 records the header must state.
    EXPECT_TRUE(fromKenAll.index.starts_with(
        "#kelvora-address-index\tversion=2\tdate=2026-05-26\trecords=146561\tsum="));
    // One check of readings and notes covers all three runs, since their indexes were found equal.
    CheckReadingsAndNotes(fromKenAll.index);
}

}  // namespace
}  // namespace kelvora
