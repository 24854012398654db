/*
 * Runs the prepare command end to end on fixtures in temporary folders and checks what it writes
 * and what it refuses. A run reads every --ken-all, --jigyosyo and --jpostal-json input, writes
 * the data file named by -o and the index beside it, dates both with the newest input's data date,
 * and exits 0. A refused argument, input or output gives status 2 and a message on the error
 * stream, and leaves the old data file, the old index and the folder listing as they were.
 * RunCapturingErrors and FolderFiles let the tests check the message and every file of the folder.
 */
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <csignal>
#include <cstdio>
#include <map>
#include <tuple>
#include <utility>

#include "ToolsTestSupport.h"
#ifndef _WIN32
#include "faults/DiskConditions.h"
#endif
#include "desktop/AnsiCodec.h"
#include "postal/RecordStore.h"
#include "prepare/DataDate.h"
#include "prepare/InputText.h"

namespace kelvora {
namespace {

std::string FixtureArgument(std::string_view name) { return test::Fixture(name).string(); }

TEST(PrepareCommandTest, WritesTheRecordsOfEveryInput) {
    test::TemporaryFolder folder;
    const auto out = folder / "data" / "qlKEN_ALL.CSV";
    ASSERT_EQ(
        test::RunPrepareCommand({"--ken-all", FixtureArgument("utf_ken_all_tokyo.csv"), "--ken-all",
                                 FixtureArgument("KEN_ALL_quirks.CSV"), "--jpostal-json",
                                 FixtureArgument("jpostal"), "-o", out.string()}),
        0);
    RecordStore store;
    // The data file is CP932, so it is decoded before RecordStore loads it; its records count from
    // index 0 in code order.
    store.Load(DecodeCp932(test::ReadBytes(out)), out.string());
    // 4 + 29 + 7 records, less the five that two inputs share (0240341, 1000000, 1000001,
    // 4090211, 4506201).
    ASSERT_EQ(store.Count(), 35u);
    EXPECT_EQ(store.Record(0), test::AreaLine(u"0240341", u"岩手県和賀郡西和賀町杉名畑"));
    EXPECT_EQ(store.Record(13), test::AreaLine(u"1000001", u"東京都千代田区千代田"));
    EXPECT_EQ(store.Record(34), test::AreaLine(u"9800811", u"宮城県仙台市青葉区一番町"));
    // The address index beside it: a row for each of the 4 + 31 + 8 records read, less the one
    // that 100.json repeats field for field (1000001).
    const auto index = folder / "data" / "qlKEN_ALL.index.tsv";
    const std::string rows = test::ReadBytes(index);
    const std::string header = rows.substr(0, rows.find('\n'));
    EXPECT_TRUE(header.starts_with("#kelvora-address-index\tversion=2\tdate=")) << header;
    EXPECT_NE(header.find("\trecords=35\tsum="), std::string::npos) << header;
    // Two header lines plus the 42 index rows.
    EXPECT_EQ(std::count(rows.begin(), rows.end(), '\n'), 2 + 42);
    // The index takes the same modification time as the data file.
    EXPECT_EQ(std::filesystem::last_write_time(index), std::filesystem::last_write_time(out));
}

TEST(PrepareCommandTest, OutputAndIndexTakeTheDateOfTheNewestInputsData) {
    using namespace std::chrono;
    test::TemporaryFolder folder;
    const auto older = folder / "older.csv";
    const auto newer = folder / "newer.csv";
    std::filesystem::copy_file(test::Fixture("utf_ken_all_tokyo.csv"), older);
    std::filesystem::copy_file(test::Fixture("KEN_ALL_quirks.CSV"), newer);
    // The two days differ so the test can tell which file's date wins. The newer file is given
    // first below, so a rule of taking the last input's date would fail.
    SetDataDay(older, 2024y / 12 / 27);
    SetDataDay(newer, 2025y / 1 / 31);
    const auto out = folder / "qlKEN_ALL.CSV";
    const auto index = folder / "qlKEN_ALL.index.tsv";
    const auto IndexDate = [&] {
        // The date is the ten characters, YYYY-MM-DD, that follow "date=" within the header's
        // first 60 bytes.
        const std::string header = test::ReadBytes(index).substr(0, 60);
        return header.substr(header.find("date=") + 5, 10);
    };

    ASSERT_EQ(test::RunPrepareCommand(
                  {"--ken-all", newer.string(), "--ken-all", older.string(), "-o", out.string()}),
              0);
    EXPECT_EQ(FileDataDay(out), 2025y / 1 / 31);
    EXPECT_EQ(FileDataDay(index), 2025y / 1 / 31);
    EXPECT_EQ(IndexDate(), "2025-01-31");
    // The package's stated date (30 September 2025) is newer than both files.
    ASSERT_EQ(test::RunPrepareCommand({"--ken-all", older.string(), "--jpostal-json",
                                       FixtureArgument("jpostal"), "-o", out.string()}),
              0);
    EXPECT_EQ(FileDataDay(out), 2025y / 9 / 30);
    EXPECT_EQ(IndexDate(), "2025-09-30");
}

TEST(PrepareCommandTest, MalformedArgumentsAreErrors) {
    // In turn: no arguments, no input, no -o, an option without its value, and an unknown option.
    const std::vector<std::vector<std::string>> cases{
        {},
        {"-o", "out.csv"},
        {"--ken-all", "KEN_ALL.CSV"},
        {"--ken-all"},
        {"--ken-all", "KEN_ALL.CSV", "--zip", "x", "-o", "out.csv"},
    };
    for (const auto& arguments : cases) {
        EXPECT_EQ(test::RunPrepareCommand(arguments), 2) << testing::PrintToString(arguments);
    }
}

TEST(PrepareCommandTest, FailedRunLeavesTheOldFile) {
    test::TemporaryFolder folder;
    const auto out = folder / "qlKEN_ALL.CSV";
    const auto damaged = folder / "KEN_ALL.CSV";
    const auto index = folder / "qlKEN_ALL.index.tsv";
    test::WriteBytes(out, "old data");
    test::WriteBytes(index, "old index");
    // The fixture plus a row of two columns makes a file that fails only at its last line, after
    // the reader has taken the good rows.
    test::WriteBytes(damaged,
                     test::ReadBytes(test::Fixture("KEN_ALL_quirks.CSV")) + "13101,\"100  \"\r\n");
    const std::vector<std::vector<std::string>> failing{
        {"--ken-all", (folder / "missing.csv").string(), "-o", out.string()},
        {"--ken-all", damaged.string(), "-o", out.string()},
        {"--jigyosyo", FixtureArgument("KEN_ALL_quirks.CSV"), "-o", out.string()},
    };
    for (const auto& arguments : failing) {
        EXPECT_EQ(test::RunPrepareCommand(arguments), 2) << testing::PrintToString(arguments);
        EXPECT_EQ(test::ReadBytes(out), "old data");
        EXPECT_EQ(test::ReadBytes(index), "old index");
    }
    // Only the old data file, the old index and the damaged input remain, so no temporary file is
    // left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()),
                            std::filesystem::directory_iterator()),
              3);
}

// Runs prepare and returns its exit status with what it printed to the error stream.
std::pair<int, std::string> RunCapturingErrors(const std::vector<std::string>& arguments) {
    testing::internal::CaptureStderr();
    const int status = test::RunPrepareCommand(arguments);
    return {status, testing::internal::GetCapturedStderr()};
}

TEST(PrepareCommandTest, InputsThatAreNoRegularFileOrTooLargeAreRefused) {
    test::TemporaryFolder folder;
    const auto out = folder / "qlKEN_ALL.CSV";
    test::WriteBytes(out, "old data");
    const auto huge = folder / "KEN_ALL.CSV";
    test::WriteBytes(huge, "");
    // kMaxInputBytes + 1 is the smallest size past the limit.
    std::filesystem::resize_file(huge, kMaxInputBytes + 1);  // sparse: costs no disk
    std::vector<std::pair<std::filesystem::path, std::string>> inputs{
        {folder.Path(), "is not a regular file"}, {huge, "is larger than 256 MiB"}};
#ifndef _WIN32
    // /dev/null and /dev/zero are character devices, and reading /dev/zero would never reach an
    // end.
    inputs.push_back({"/dev/null", "is not a regular file"});
    inputs.push_back({"/dev/zero", "is not a regular file"});
#endif
    for (const auto& [input, complaint] : inputs) {
        const auto [status, errors] =
            RunCapturingErrors({"--ken-all", input.string(), "-o", out.string()});
        EXPECT_EQ(status, 2) << input;
        // The message gives the path, a space and the complaint.
        EXPECT_NE(errors.find(input.string() + " " + complaint), std::string::npos) << errors;
        EXPECT_EQ(test::ReadBytes(out), "old data");
    }
}

#ifndef _WIN32
TEST(PrepareCommandTest, AnOutputThatIsNoRegularFileIsRefusedAndLeftAsItIs) {
    test::TemporaryFolder folder;
    const auto fifo = folder / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto subfolder = folder / "folder";
    std::filesystem::create_directory(subfolder);
    const auto deviceLink = folder / "device-link";
    std::filesystem::create_symlink("/dev/null", deviceLink);
    const auto regular = folder / "regular";
    test::WriteBytes(regular, "kept");
    const auto fileLink = folder / "file-link";
    std::filesystem::create_symlink(regular, fileLink);
    const auto Listing = [&] {
        std::map<std::string, std::filesystem::file_type> entries;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
            // symlink_status records a link as a link rather than as what it points to, so a
            // replaced link would show up as a changed type.
            entries[entry.path().filename().string()] = entry.symlink_status().type();
        }
        return entries;
    };
    const auto before = Listing();
    // A link to a regular file is refused too, not followed.
    for (const auto& output : {fifo, subfolder, deviceLink, fileLink}) {
        const auto [status, errors] = RunCapturingErrors(
            {"--ken-all", FixtureArgument("utf_ken_all_tokyo.csv"), "-o", output.string()});
        EXPECT_EQ(status, 2) << output;
        EXPECT_NE(errors.find(output.string() + " exists and is not a regular file"),
                  std::string::npos)
            << errors;
        EXPECT_EQ(Listing(), before) << "nothing replaced and nothing left behind for " << output;
    }
    // The device link still points where it did, and the file behind the other link keeps its
    // bytes.
    EXPECT_EQ(std::filesystem::read_symlink(deviceLink), "/dev/null");
    EXPECT_EQ(test::ReadBytes(regular), "kept");
}
#endif

// The files of the folder by name, with their bytes.
std::map<std::string, std::string> FolderFiles(const std::filesystem::path& folder) {
    // Comparing two of these maps catches changed bytes as well as added or removed files.
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        files[entry.path().filename().string()] = test::ReadBytes(entry.path());
    }
    return files;
}

TEST(PrepareCommandTest, InputsWithoutATownAreaAreRefusedAndTheOldFilesKept) {
    // Inputs that hold no town area: an empty file, a file of blank lines ending in CRLF and in a
    // bare LF, and a zip whose KEN_ALL.CSV entry is empty.
    const struct {
        std::string name, bytes;
    } cases[] = {
        {"empty.csv", ""},
        {"blank-lines.csv", "\r\n\r\n\n"},
        {"empty-entry.zip", test::StoredZip("KEN_ALL.CSV", "")},
    };
    for (const auto& c : cases) {
        test::TemporaryFolder folder;
        const auto input = folder / c.name;
        test::WriteBytes(input, c.bytes);
        test::WriteBytes(folder / "qlKEN_ALL.CSV", "old data");
        test::WriteBytes(folder / "qlKEN_ALL.index.tsv", "old index");
        const auto before = FolderFiles(folder.Path());
        const auto [status, errors] = RunCapturingErrors(
            {"--ken-all", input.string(), "-o", (folder / "qlKEN_ALL.CSV").string()});
        EXPECT_EQ(status, 2) << c.name;
        // The message names the input that held no town area.
        EXPECT_NE(errors.find("no town area record in " + input.string()), std::string::npos)
            << errors;
        EXPECT_EQ(FolderFiles(folder.Path()), before) << c.name;
    }
}

TEST(PrepareCommandTest, ControlCharactersOfAnInputAreEscapedInTheMessage) {
    using namespace std::string_literals;
    const struct {
        std::string name, bytes, complaint;
    } cases[] = {
        // A NUL in a row's code: the whole message, escaped, not the part before the NUL.
        {"nul.csv", "13101,\"100  \",\"100\0\x1B[2J0001\""s + std::string(12, ','),
         "line 1: the postal code \"100\\x00\\x1B[2J0001\" is not 7 digits"},
        {"entry-name.zip", test::StoredZip("KEN\x1B]0;owned\x07\r\xC2\x9B.CSV", "x\r\n"),
         "(KEN\\x1B]0;owned\\x07\\x0D\\u009B.CSV), line 1: 1 columns"},
    };
    for (const auto& c : cases) {
        test::TemporaryFolder folder;
        const auto input = folder / c.name;
        test::WriteBytes(input, c.bytes);
        const auto [status, errors] =
            RunCapturingErrors({"--ken-all", input.string(), "-o", (folder / "out.csv").string()});
        EXPECT_EQ(status, 2) << c.name;
        EXPECT_NE(errors.find(c.complaint), std::string::npos) << errors;
        // The length 5 is needed because the set holds a NUL. None of these raw characters may
        // reach the stream, nor the lone byte 0x9B.
        EXPECT_EQ(errors.find_first_of(std::string("\0\x07\x1B\r\x9B", 5)), std::string::npos)
            << errors;
        // The message still ends in a newline of its own.
        EXPECT_TRUE(errors.ends_with("\n")) << errors;
    }
}

// One KEN_ALL row of the town area given, its code and reading made from number.
std::string KenAllRow(size_t number, std::u16string_view town) {
    // Eight bytes hold seven digits and the terminating NUL.
    char code[8];
    // The number modulo 10000000, zero-padded to seven digits: 42 gives "0000042", and so does
    // 10000042.
    std::snprintf(code, sizeof code, "%07zu", number % 10000000);
    // The row is encoded to CP932 before it is written.
    return EncodeCp932(u"13101,\"100  \",\"" + FromUtf8(code) +
                       u"\",\"ﾄｳｷｮｳﾄ\",\"ﾁﾖﾀﾞｸ\",\"ﾁﾖﾀﾞ\",\"東京都\",\"千代田区\",\"" +
                       std::u16string(town) + u"\",0,0,0,0,0,0\r\n");
}

TEST(PrepareCommandTest, RepeatedRowsGiveOneRecordAndOneIndexRow) {
    test::TemporaryFolder folder;
    std::string rows;
    // 1000 rows, identical to the byte.
    for (int i = 0; i < 1000; ++i) rows += KenAllRow(1000001, u"千代田");
    const auto input = folder / "KEN_ALL.CSV";
    test::WriteBytes(input, rows);
    const auto out = folder / "qlKEN_ALL.CSV";
    // The same file twice: its rows are dropped as they come, the second time too.
    ASSERT_EQ(test::RunPrepareCommand(
                  {"--ken-all", input.string(), "--ken-all", input.string(), "-o", out.string()}),
              0);
    const std::string index = test::ReadBytes(folder / "qlKEN_ALL.index.tsv");
    // Two header lines and one row: of the 2000 identical rows read, the index keeps one.
    EXPECT_EQ(std::count(index.begin(), index.end(), '\n'), 2 + 1) << index;
    // One record line and then the eNd end marker, each ending in CRLF.
    EXPECT_EQ(DecodeCp932(test::ReadBytes(out)),
              test::AreaLine(u"1000001", u"東京都千代田区千代田") + u"\r\neNd\r\n");
}

TEST(PrepareCommandTest, TooManyRecordsAreRefusedAsTheyComeNotAfterTheWholeInput) {
    test::TemporaryFolder folder;
    std::string rows;
    // Codes 1 to kCapacity + 1 are all distinct, so none is dropped as a repeat, and the count
    // passes the limit by one.
    for (size_t i = 1; i <= RecordStore::kCapacity + 1; ++i) rows += KenAllRow(i, u"千代田");
    // This last line would be a column error if it were read, so an error about the count shows
    // that the refusal comes before it.
    rows += "a row that the reader never reaches\r\n";
    const auto input = folder / "KEN_ALL.CSV";
    test::WriteBytes(input, rows);
    const auto [status, errors] =
        RunCapturingErrors({"--ken-all", input.string(), "-o", (folder / "out.csv").string()});
    EXPECT_EQ(status, 2);
    // kCapacity + 1 gives 150002 records against a limit of 150001.
    EXPECT_NE(errors.find("150002 records: the tool loads at most 150001"), std::string::npos)
        << errors;
}

#ifndef _WIN32
TEST(PrepareCommandTest, AnIndexThatCannotBeWrittenLeavesTheOldDataFileToo) {
    test::TemporaryFolder folder;
    const auto out = folder / "qlKEN_ALL.CSV";
    ASSERT_EQ(test::RunPrepareCommand(
                  {"--ken-all", FixtureArgument("KEN_ALL_quirks.CSV"), "-o", out.string()}),
              0);
    const auto dataSize = std::filesystem::file_size(out);
    const auto indexSize = std::filesystem::file_size(folder / "qlKEN_ALL.index.tsv");
    // The index must exceed the data file by more than 1000 bytes for a single limit to lie
    // between the two sizes.
    ASSERT_LT(dataSize + 1000, indexSize);
    test::WriteBytes(out, "old data");
    test::WriteBytes(folder / "qlKEN_ALL.index.tsv", "old index");
    const auto before = FolderFiles(folder.Path());
    int status = 0;
    std::string errors;
    {
        // The data file fits under the limit; the index does not. SIGXFSZ keeps the action a
        // shell leaves it, which would end the program.
        const test::FileSizeLimit limit(dataSize + 500);
        std::signal(SIGXFSZ, SIG_DFL);
        std::tie(status, errors) = RunCapturingErrors(
            {"--ken-all", FixtureArgument("KEN_ALL_quirks.CSV"), "-o", out.string()});
    }
    EXPECT_EQ(status, 2);
    // The index is first written to a .tmp file beside it, and it is that write that fails.
    EXPECT_NE(errors.find("cannot write " + (folder / "qlKEN_ALL.index.tsv.tmp").string()),
              std::string::npos)
        << errors;
    // Because the index failed, the new data file does not replace the old one either.
    EXPECT_EQ(FolderFiles(folder.Path()), before) << "both old files kept, nothing left behind";
}
#endif

}  // namespace
}  // namespace kelvora
