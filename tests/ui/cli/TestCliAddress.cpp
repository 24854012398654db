// kelvora-cli's address modes end to end: lookup --by address, the spreadsheet column mode and
// search --reading, on the address fixture's data file and index.
#include <chrono>

#include "CliRun.h"
#include "address/AddressFixture.h"
#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace kelvora::test {
namespace {

// The header of lookup --by address and address rows, and the matched record's split fields that
// end a row of 千代田区千代田, with no office and no error.
const std::string kAddressHeader =
    "line\tkeyword\tcode\taddress\tlevel\trest\tcandidates\treason\tformer_name\tprefecture\t"
    "city\ttown\tprefecture_reading\tcity_reading\ttown_reading\toffice\terror\n";
// Closes every row matched to 千代田区千代田: the split names, the readings, and empty office and error
// columns.
const std::string kChiyoda = "\t東京都\t千代田区\t千代田\tトウキョウト\tチヨダク\tチヨダ\t\t\n";

// Puts the address fixture beside the sample data, encoded as CP932. Its index is named after it,
// so --data fixture.csv finds both files.
class CliAddress : public CliRun {
protected:
    void SetUp() override {
        CliRun::SetUp();
        Write("fixture.csv", EncodeCp932(FixtureDataText() + u"eNd\r\n"));
        // The index text is written unchanged. Its date=2026-05-26 must agree with the data file's
        // modified day, so that time is set right after.
        Write("fixture.index.tsv", FixtureIndexText());
        // The index's date=: the data file's modified day.
        std::filesystem::last_write_time(
            PathOf("fixture.csv"),
            std::filesystem::file_time_type::clock::from_sys(std::chrono::sys_seconds{
                std::chrono::sys_days{std::chrono::year{2026} / 5 / 26} + std::chrono::hours{12}}));
    }
    // Runs an address mode and a reading search within a time and memory bound.
    std::vector<Outcome> RunBothModes() const {
        Write("in.txt", "東京都千代田区千代田１－１\n");
        const std::string data = " --data " + Quoted(PathOf("fixture.csv")) + " ";
        // The env matters because RunCommand places its XDG_CACHE_HOME= assignment after this
        // prefix. Following timeout, a shell would not take that as an assignment, so env sets it.
        // The memory bound is 2,000,000 KiB.
        const std::string bound = MemoryLimit("2000000") + "timeout 20 env ";
        return {RunCommand("lookup --by address" + data + Quoted(PathOf("in.txt")), bound),
                RunCommand("search --reading" + data + "ちよだ", bound)};
    }
};

// Each input line gets one row, in order, with its line number. The blank third line yields a none
// row, and full-width digits stay in rest as given. A reading typed in hiragana matches 千代田 with
// nothing left over.
TEST_F(CliAddress, LookupByAddressWritesOneRowPerLineInOrder) {
    Write("in.txt",
          "東京都千代田区千代田１－１\n府中市本町1\n\nとうきょうとちよだくちよだ\n"
          "東京都千代田区丸の内2-7-2 JPタワー 10F\n");
    const Outcome outcome =
        Run({"lookup", "--by", "address", "--data", PathOf("fixture.csv"), PathOf("in.txt")});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(
        outcome.out,
        kAddressHeader +
            "1\t東京都千代田区千代田１－１\t100-0001\t東京都千代田区千代田\ttown\t１－１\t\t\t" +
            kChiyoda +
            "2\t府中市本町1\t\t東京都府中市\ttown\t1\t183-0027 "
            "726-0004\tundecided\t\t\t\t\t\t\t\t\t\n"
            "3\t\t\t\tnone\t\t\tno_prefecture\t\t\t\t\t\t\t\t\t\n"
            "4\tとうきょうとちよだくちよだ\t100-0001\t東京都千代田区千代田\ttown\t\t\t\t" +
            kChiyoda +
            "5\t東京都千代田区丸の内2-7-2 JPタワー 10F\t100-6310\t東京都千代田区丸の内ＪＰタワー\t"
            "town\t2-7-2 JPタワー 10F\t\t\t\t東京都\t千代田区\t丸の内ＪＰタワー\tトウキョウト\t"
            "チヨダク\tマルノウチＪＰタワー\t\t\n");
}

// Uses two sheets. The UTF-8 one has a BOM, a comma inside quotes and a line break inside a cell.
// The CP932 one names its address column by number. Each comes back in its own encoding with the
// result columns appended, and the CP932 guess is reported on standard error.
TEST_F(CliAddress, ColumnModeRoundTripsASpreadsheetInItsEncoding) {
    const std::string bom = "\xEF\xBB\xBF";
    const std::string header = "住所からの郵便番号,一致した住所,一致の程度,住所の残り,候補,理由";
    Write("list.csv",
          bom + "名前,住所\r\n\"山田, 太郎\",\"東京都千代田区\r\n千代田1\"\r\n鈴木,\r\n");
    Outcome outcome =
        Run({"lookup", "--column", "住所", "--data", PathOf("fixture.csv"), PathOf("list.csv")});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out, bom + "名前,住所," + header +
                               "\r\n\"山田, 太郎\",\"東京都千代田区\r\n千代田1\",100-0001,"
                               "東京都千代田区千代田,町域,1,,\r\n鈴木,,,,なし,,,住所が空です\r\n");

    Write("list932.csv", EncodeCp932(u"住所,メモ\r\n府中市本町,\"a,b\"\r\n"));
    outcome =
        Run({"lookup", "--column", "1", "--data", PathOf("fixture.csv"), PathOf("list932.csv")});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out,
              EncodeCp932(u"住所,メモ," + FromUtf8(header) +
                          u"\r\n府中市本町,\"a,b\",,東京都府中市,町域,,183-0027 本町 / "
                          u"726-0004 本町,番地で決まりません（候補 2 件）\r\n"));
    EXPECT_EQ(outcome.err, "kelvora-cli lookup: " + PathOf("list932.csv") +
                               ": CP932 として読みます / read as CP932\n");
}

// A customer sheet as a spreadsheet saves it: CP932, CR LF, a title row, quoted cells, a line
// break in a cell, the address in two columns and a postal code already written.
TEST_F(CliAddress, ColumnModeFillsACustomerSheetAsItComes) {
    // The 照合 column compares each written code with the address's code. The same code gives 一致. If
    // the address is undecided and its written code is one of the candidates, that code is taken
    // and 候補の一つ given. With no code it stays 決まりません, and a differing code gives 相違 with the
    // address's code.
    const std::u16string title = u"顧客一覧,\"2026年12月\"\r\n";
    const std::u16string header = u"顧客ID,氏名,住所1,住所2,郵便番号\r\n";
    const std::u16string rows[] = {
        u"1,\"山田, 太郎\",東京都千代田区,\"千代田1-1\r\n2階\",100-0001",
        u"2,鈴木,府中市,本町1,〒183-0027",
        u"3,佐藤,府中市,本町1,",
        u"4,高橋,東京都千代田区,千代田1-1,100-0005",
    };
    const std::u16string appended[] = {
        u",100-0001,東京都千代田区千代田,町域,\"1-1\r\n2階\",,,一致",
        u",183-0027,東京都府中市本町,町域,1,183-0027 本町 / 726-0004 本町,"
        u"番地で決まりません（記入の番号を使いました）,候補の一つ",
        u",,東京都府中市,町域,1,183-0027 本町 / 726-0004 本町,番地で決まりません（候補 2 件）,"
        u"決まりません",
        u",100-0001,東京都千代田区千代田,町域,1-1,,,相違（住所では 100-0001）",
    };
    // The expected header is the sheet's own header without its CR LF, followed by the appended
    // column names. The title row above it is copied unchanged.
    std::u16string sheet = title + header, filled = title + header.substr(0, header.size() - 2) +
                                                    u",住所からの郵便番号,一致した住所,一致の程度,"
                                                    u"住所の残り,候補,理由,照合\r\n";
    for (size_t i = 0; i < std::size(rows); ++i) {
        sheet += rows[i] + u"\r\n";
        filled += rows[i] + appended[i] + u"\r\n";
    }
    Write("customers.csv", EncodeCp932(sheet));
    // --header-row 2 skips the title row, and the two address columns are read together as one
    // address.
    const Outcome outcome =
        Run({"lookup", "--column", "住所1,住所2", "--code-column", "郵便番号", "--header-row", "2",
             "--data", PathOf("fixture.csv"), PathOf("customers.csv")});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out, EncodeCp932(filled));
    EXPECT_NE(outcome.err.find("照合 / check: 一致 same 1, 相違 different 1, 候補の一つ candidate "
                               "1, 決まりません undecided 1"),
              std::string::npos)
        << outcome.err;
}

// A sheet saved as Unicode text comes back in UTF-16; --encoding writes another encoding.
TEST_F(CliAddress, ColumnModeKeepsUtf16AndConvertsWhenAsked) {
    // Encodes text as UTF-16 little-endian behind a byte order mark. It is used for both the input
    // and the expected output.
    const auto utf16 = [](std::u16string_view text) {
        std::string bytes = "\xFF\xFE";
        for (const char16_t unit : text) {
            bytes += static_cast<char>(unit & 0xFF);
            bytes += static_cast<char>(unit >> 8);
        }
        return bytes;
    };
    const std::u16string filled =
        u"名前\t住所\t住所からの郵便番号\t一致した住所\t一致の程度\t住所の残り\t候補\t理由\r\n"
        u"山田\t東京都千代田区千代田1\t100-0001\t東京都千代田区千代田\t町域\t1\t\t\r\n";
    Write("unicode.txt", utf16(u"名前\t住所\r\n山田\t東京都千代田区千代田1\r\n"));
    Outcome outcome =
        Run({"lookup", "--column", "住所", "--data", PathOf("fixture.csv"), PathOf("unicode.txt")});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out, utf16(filled));
    outcome = Run({"lookup", "--column", "住所", "--encoding", "utf-8", "--data",
                   PathOf("fixture.csv"), PathOf("unicode.txt")});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out, "\xEF\xBB\xBF" + ToUtf8(filled));
}

// Each option combination is refused before any lookup: status 2, nothing on standard output, and
// the reason on standard error.
TEST_F(CliAddress, ColumnModeRefusesWhatDoesNotApplyToASheet) {
    Write("list.csv", "住所\n東京都\n");
    const struct {
        std::vector<std::string> arguments;
        std::string refused;
    } cases[] = {
        {{"--column", "住所", "--format", "json"}, "--format does not apply to --column"},
        {{"--column", "住所", "--by", "keyword"}, "--by keyword does not apply to --column"},
        {{"--code-column", "1"}, "--code-column goes with --column"},
        {{"--by", "address", "--header-row", "2"}, "--header-row goes with --column"},
        {{"--column-names", "en"}, "--column-names goes with --column"},
        {{"--column", "住所", "--header-row", "0"}, "--header-row takes a row number from 1"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments{"lookup"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        arguments.insert(arguments.end(), {"--data", PathOf("fixture.csv"), PathOf("list.csv")});
        const Outcome outcome = Run(arguments);
        EXPECT_EQ(outcome.status, 2) << c.refused;
        EXPECT_EQ(outcome.out, "");
        EXPECT_NE(outcome.err.find(c.refused), std::string::npos) << outcome.err;
    }
}

TEST_F(CliAddress, ColumnModeKeepsUtf8WhenOneCellHoldsAStrayByte) {
    Write("stray.csv",
          "名前,住所\n山田,東京都千代田区千代田1\nCaf\xE9,府中市本町\n佐藤,府中市本町\xE9\n");
    const Outcome outcome =
        Run({"lookup", "--column", "住所", "--data", PathOf("fixture.csv"), PathOf("stray.csv")});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_NE(outcome.out.find("山田,東京都千代田区千代田1,100-0001,"), std::string::npos)
        << outcome.out;
    EXPECT_NE(outcome.out.find("Caf\xE9,府中市本町,"), std::string::npos) << outcome.out;
    EXPECT_NE(outcome.err.find("UTF-8"), std::string::npos) << outcome.err;
    EXPECT_NE(outcome.out.find("佐藤,府中市本町\xE9,,,なし,,,UTF-8 として読めない文字があります\n"),
              std::string::npos)
        << outcome.out;
    EXPECT_NE(outcome.err.find("line 4: the address is not valid UTF-8"), std::string::npos)
        << outcome.err;
}

// The quoted address cell grows past 8192 bytes by appending 株式会社, twelve bytes each in UTF-8. Its
// row's result mentions the bound 4096, and the next row is still matched.
TEST_F(CliAddress, ColumnModeBoundsACellAsLookupBoundsALine) {
    std::string sheet = "住所,メモ\r\n\"東京都千代田区丸の内";
    while (sheet.size() < 8192) sheet += "株式会社";
    sheet += "\",x\r\n東京都千代田区千代田1,y\r\n";
    Write("long.csv", sheet);
    const Outcome outcome =
        Run({"lookup", "--column", "住所", "--data", PathOf("fixture.csv"), PathOf("long.csv")});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    const size_t longRow = outcome.out.find("株式会社\",x,");
    ASSERT_NE(longRow, std::string::npos);
    const std::string longRowEnd =
        outcome.out.substr(longRow, outcome.out.find("\r\n", longRow) - longRow);
    EXPECT_NE(longRowEnd.find("4096"), std::string::npos) << longRowEnd;
    EXPECT_NE(outcome.out.find("千代田1,y,100-0001,"), std::string::npos) << outcome.out;
}

// Both 本町 records read ほんまち, so both are listed, with the count on standard error.
TEST_F(CliAddress, ReadingSearchAlsoListsTheRecordsThatReadAsTheKeyword) {
    Outcome outcome = Run({"search", "--reading", "--data", PathOf("fixture.csv"), "ほんまち"});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out, "183-0027 東京都府中市本町\n726-0004 広島県府中市本町\n");
    EXPECT_EQ(outcome.err, "検索終了  2 件 見つかりました\n");
}

// Only the modes that need the index fail, with status 2. A plain keyword search on the same data
// still exits 0.
TEST_F(CliAddress, WithoutAnIndexTheAddressModesSaySoAndTheRestWorks) {
    std::filesystem::remove(PathOf("fixture.index.tsv"));
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"search", "--reading", "--data", PathOf("fixture.csv"),
                                   "ちよだ"},
          std::vector<std::string>{"lookup", "--by", "address", "--data", PathOf("fixture.csv"),
                                   PathOf("fixture.csv")}}) {
        const Outcome outcome = Run(arguments);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_NE(outcome.err.find("no address index"), std::string::npos) << outcome.err;
    }
    EXPECT_EQ(Run({"search", "--data", PathOf("fixture.csv"), "本町"}).status, 0);
}

#ifndef _WIN32
// A FIFO would block a reader and /dev/zero never ends, so both must be refused by file type
// before reading. The timeout and memory bound of RunBothModes turn a hang or a runaway read into
// a failure.
TEST_F(CliAddress, AnIndexThatIsNoRegularFileIsRefusedAtOnce) {
    const std::string index = PathOf("fixture.index.tsv");
    std::filesystem::remove(index);
    ASSERT_EQ(::mkfifo(index.c_str(), 0600), 0);
    for (const Outcome& outcome : RunBothModes()) {
        EXPECT_EQ(outcome.status, 2) << outcome.err;
        EXPECT_NE(outcome.err.find(index + " is not a regular file"), std::string::npos)
            << outcome.err;
        EXPECT_NE(outcome.err.find("no address index"), std::string::npos) << outcome.err;
    }
    std::filesystem::remove(index);
    std::filesystem::create_symlink("/dev/zero", index);
    for (const Outcome& outcome : RunBothModes()) {
        EXPECT_EQ(outcome.status, 2) << outcome.err;
        EXPECT_NE(outcome.err.find(index + " is not a regular file"), std::string::npos)
            << outcome.err;
    }
}
#endif

TEST_F(CliAddress, AnIndexDamagedOrOfOtherDataIsRefused) {
    const std::string good = FixtureIndexText();
    // Replaces the first occurrence of from in the good index. The test fails if from is absent,
    // so a case cannot pass unchanged.
    const auto changed = [&](std::string_view from, std::string_view to) {
        std::string text = good;
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    // A change to a row's text is caught by the checksum in the header line. A change to the
    // header's record count or date is caught against the data file.
    const struct {
        std::string index, error;
    } cases[] = {
        {changed("\t岩手県\t", "\t岩手畑\t"),
         "fixture.index.tsv, line 1: the rows' checksum is not sum="},
        {changed("（１０階）", "（１１階）"),
         "fixture.index.tsv, line 1: the rows' checksum is not sum="},
        {changed("records=" + std::to_string(FixtureRows().size()), "records=1"),
         "fixture.index.tsv: records=1, but the data file has " +
             std::to_string(FixtureRows().size()) + " records"},
        {changed("date=2026-05-26", "date=9999-99-99"),
         "fixture.index.tsv: date=9999-99-99, but the data file's date is 2026-05-26"},
    };
    for (const auto& c : cases) {
        Write("fixture.index.tsv", c.index);
        for (const Outcome& outcome : RunBothModes()) {
            EXPECT_EQ(outcome.status, 2) << c.error;
            EXPECT_NE(outcome.err.find(c.error), std::string::npos) << outcome.err;
        }
    }
}

// The index image in the cache folder (there is one once an address mode ran).
std::filesystem::path IndexImage(const std::filesystem::path& cache) {
    std::filesystem::path image;
    for (const auto& entry : std::filesystem::directory_iterator(cache / "kelvora")) {
        if (entry.path().filename().string().starts_with("index-")) image = entry.path();
    }
    return image;
}

// Runs the modes four times. The first run builds the image, and the second takes it up without
// writing it. The third finds four overwritten bytes and still answers as the first. The fourth,
// after a different index of the same data, uses the new rows and rewrites the image.
TEST_F(CliAddress, TheIndexIsTakenUpFromItsImageAndReadAgainWhenItChanges) {
    const std::string chiyoda = "100-0001\t東京都千代田区千代田\ttown";
    std::vector<Outcome> first = RunBothModes();
    EXPECT_NE(first[0].out.find(chiyoda), std::string::npos) << first[0].out;
    const std::filesystem::path image = IndexImage(cacheHome_);
    ASSERT_FALSE(image.empty());
    const auto written = std::filesystem::last_write_time(image);
    std::vector<Outcome> second = RunBothModes();
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(second[i].status, 0) << second[i].err;
        EXPECT_EQ(second[i].out, first[i].out);
    }
    EXPECT_EQ(std::filesystem::last_write_time(image), written) << "taken up, not written again";

    // Damage in the image: found where it is read, and the image is made again.
    {
        std::fstream bytes(image, std::ios::in | std::ios::out | std::ios::binary);
        bytes.seekp(static_cast<std::streamoff>(std::filesystem::file_size(image) / 2));
        bytes.write("\xFF\xFF\xFF\xFF", 4);
    }
    second = RunBothModes();
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(second[i].out, first[i].out);

    // Another index of the same data: its rows, not the image's.
    std::string rows = FixtureIndexText();
    // Drops the header line so the rows alone can be given a fresh header whose checksum fits
    // them.
    rows = rows.substr(rows.find('\n') + 1);
    // With the 千代田 row's town renamed, 東京都千代田区千代田 no longer yields the town-level row found
    // before.
    rows.replace(rows.find("\t千代田\t\t"), std::string("\t千代田\t\t").size(), "\t千代田二\t\t");
    Write("fixture.index.tsv",
          AddressIndexHeaderLine("2026-05-26", FixtureRows().size(), rows) + rows);
    const Outcome changed = RunBothModes()[0];
    EXPECT_EQ(changed.status, 0) << changed.err;
    EXPECT_EQ(changed.out.find(chiyoda), std::string::npos) << changed.out;
    EXPECT_NE(std::filesystem::last_write_time(image), written);
}

// For the address subcommand, status is 0 when every address gets a code, 1 when any does not, and
// 2 with no addresses. After --, an argument beginning with a dash is taken as an address.
TEST_F(CliAddress, AddressesGivenAsArgumentsGetARowEachAndAnExitStatusAsGrepsIs) {
    const std::string data = PathOf("fixture.csv");
    const std::string& header = kAddressHeader;
    const struct {
        std::vector<std::string> addresses;
        int status;
        std::string out;
    } cases[] = {
        {{"東京都千代田区千代田1-1"},
         0,
         header + "1\t東京都千代田区千代田1-1\t100-0001\t東京都千代田区千代田\ttown\t1-1\t\t\t" +
             kChiyoda},
        {{"東京都千代田区千代田1-1", "府中市本町1"},
         1,
         header + "1\t東京都千代田区千代田1-1\t100-0001\t東京都千代田区千代田\ttown\t1-1\t\t\t" +
             kChiyoda +
             "2\t府中市本町1\t\t東京都府中市\ttown\t1\t183-0027 "
             "726-0004\tundecided\t\t\t\t\t\t\t\t\t\n"},
        {{"--", "-どこ"},
         1,
         header + "1\t-どこ\t\t\tnone\t-どこ\t\tno_prefecture\t\t\t\t\t\t\t\t\t\n"},
        {{}, 2, ""},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments{"address", "--data", data};
        arguments.insert(arguments.end(), c.addresses.begin(), c.addresses.end());
        const Outcome outcome = Run(arguments);
        EXPECT_EQ(outcome.status, c.status) << outcome.err;
        EXPECT_EQ(outcome.out, c.out);
    }
    // Without its index, this subcommand fails with status 2 like the other address modes.
    std::filesystem::remove(PathOf("fixture.index.tsv"));
    const Outcome noIndex = Run({"address", "--data", data, "東京都千代田区千代田1-1"});
    EXPECT_EQ(noIndex.status, 2);
    EXPECT_NE(noIndex.err.find("no address index"), std::string::npos) << noIndex.err;
}

TEST_F(CliAddress, ARefusedLineGetsARowThatSaysSoAndTheRunGoesOn) {
    Write("in.txt", "東京都千代田区千代田1\n\xFF\n" + std::string(5000, 'x') + "\n府中市宮町1\n");
    const Outcome tsv =
        Run({"lookup", "--by", "address", "--data", PathOf("fixture.csv"), PathOf("in.txt")});
    EXPECT_EQ(tsv.status, 2);
    EXPECT_EQ(
        tsv.out,
        kAddressHeader + "1\t東京都千代田区千代田1\t100-0001\t東京都千代田区千代田\ttown\t1\t\t\t" +
            kChiyoda +
            "2\t\t\t\tnone\t\t\tno_prefecture\t\t\t\t\t\t\t\t\tinvalid_encoding\n"
            "3\t\t\t\tnone\t\t\tno_prefecture\t\t\t\t\t\t\t\t\tline_too_long\n"
            "4\t府中市宮町1\t183-0023\t東京都府中市宮町\ttown\t1\t\t\t\t東京都\t府中市\t宮町\t"
            "トウキョウト\tフチュウシ\tミヤマチ\t\t\n");
    EXPECT_NE(tsv.err.find("line 2: "), std::string::npos) << tsv.err;
    EXPECT_NE(tsv.err.find("line 3: "), std::string::npos) << tsv.err;

    // The same refusals in JSON: the refused line's input is empty, and the error is the object's
    // last field.
    const Outcome json = Run({"lookup", "--by", "address", "--format", "json", "--data",
                              PathOf("fixture.csv"), PathOf("in.txt")});
    EXPECT_EQ(json.status, 2);
    EXPECT_NE(json.out.find("\"line\":2,\"input\":\"\""), std::string::npos) << json.out;
    EXPECT_NE(json.out.find("\"error\":\"invalid_encoding\"}\n"), std::string::npos);
    EXPECT_NE(json.out.find("\"error\":\"line_too_long\"}\n"), std::string::npos);
}

// Every JSON output, validated line by line against the schema of docs/ by Python's jsonschema.
TEST_F(CliAddress, EveryJsonOutputFitsTheSchema) {
#ifdef _WIN32
    GTEST_SKIP() << "the validator is Python's, which the Windows build does not carry";
#endif
    const std::string data = PathOf("fixture.csv");
    Write("in.txt", "東京都千代田区千代田1-1\n府中市本町1\nどこ\n\xFF\n" + std::string(5000, 'x') +
                        "\n丸の内\n");
    // The runs mix found, undecided, unmatched and refused lines across search, lookup, lookup
    // --by address and address.
    const std::vector<std::vector<std::string>> runs{
        {"search", "--format", "json", "--data", data, "本町"},
        {"search", "--format", "json", "--data", data, "日本郵便"},
        {"lookup", "--format", "json", "--data", data, PathOf("in.txt")},
        {"lookup", "--by", "address", "--format", "json", "--data", data, PathOf("in.txt")},
        {"address", "--format", "json", "--data", data, "府中市本町1", "東京都千代田区千代田"},
    };
    std::string files;
    for (size_t i = 0; i < runs.size(); ++i) {
        const Outcome outcome = Run(runs[i]);
        ASSERT_FALSE(outcome.out.empty()) << outcome.err;
        Write("out" + std::to_string(i) + ".jsonl", outcome.out);
        files += " " + Quoted(PathOf("out" + std::to_string(i) + ".jsonl"));
    }
    // Each run's output is saved to its own file. The validator's report goes to a file that is
    // read back on failure.
    const std::string validate = "python3 " + Quoted(KELVORA_JSON_VALIDATOR) + " " +
                                 Quoted(KELVORA_JSON_SCHEMA) + files + " >" +
                                 Quoted(PathOf("invalid")) + " 2>&1";
    EXPECT_EQ(std::system(validate.c_str()), 0) << Read("invalid");

    // The candidates are objects with their records' fields, and the reason says why no code.
    const std::string candidates = Read("out4.jsonl");
    // 府中市本町1 is undecided, so its candidates are objects beginning with code and prefecture.
    EXPECT_NE(candidates.find("\"reason\":\"undecided\",\"former_name\":\"\",\"candidates\":[{"
                              "\"code\":\"183-0027\",\"prefecture\":\"東京都\""),
              std::string::npos)
        << candidates;
}

}  // namespace
}  // namespace kelvora::test
