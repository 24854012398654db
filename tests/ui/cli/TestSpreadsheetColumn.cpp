// Column mode's pieces: the sheet's encoding, its records as they stream in, the sheet with the
// appended columns, and the clerk's cells from the address fixture's matcher.
#include <gtest/gtest.h>

#include "address/AddressFixture.h"
#include "desktop/DesktopServices.h"
#include "ui/cli/SheetRecords.h"
#include "ui/cli/SpreadsheetColumn.h"

namespace kelvora {
namespace {

// The UTF-8 byte order mark. The encoding cases expect DecideSheetEncoding to count these three
// bytes as bomSize, and output converted to UTF-8 is expected to begin with them.
const std::string kBom = "\xEF\xBB\xBF";

// Stands in for the matcher: an address cell gives its length as the code, a problem its name.
const AppendedColumns kFakeColumns{
    {"code", "level", "candidates"}, [](const SheetRow& row) -> std::vector<std::string> {
        // Problem rows are answered before the address is looked at, so a cell that is too long or
        // cannot be read never gets a length code. The expected rows show "none" with the problem
        // in the third cell.
        if (row.problem == SheetProblem::TooLong) return {"", "none", "too long"};
        if (row.problem == SheetProblem::NotValid)
            return {"", "none", "not valid " + std::string(row.encoding)};
        // A missing or blank address field gives an empty code and empty candidates at level
        // "none". Expectations such as "山田,,,none," and "鈴木,,none," rely on this.
        if (row.address.empty()) return {"", "none", ""};
        // The code is the address length in UTF-16 units: "東京都" gives len-3. Several columns are
        // joined with one unit between them, so "住所2,1" over 東京都,千代田 gives 3+1+3 = len-7. The
        // candidates cell echoes a written code, else "a b", whose space shows the cell stays
        // unquoted.
        return {"len-" + std::to_string(row.address.size()), "town",
                row.writtenCode.empty() ? "a b" : ToUtf8(row.writtenCode)};
    }};

// Defaults mean no code column, the header in row 1 and output in the sheet's own encoding. Rows
// are counted as records, not lines, as the title-row test shows.
ColumnOptions Options(std::string columns, std::string codeColumn = "", size_t headerRow = 1,
                      std::optional<SheetEncoding> output = std::nullopt) {
    ColumnOptions options;
    options.columns = std::move(columns);
    options.codeColumn = std::move(codeColumn);
    options.headerRow = headerRow;
    options.outputEncoding = output;
    return options;
}

// Collects the written bytes and the notice lines. Fill adds a newline after each notice line.
struct Filled {
    std::string out, err;
};

// The sheet filled, read piece bytes at a time.
Filled Fill(std::string_view in, const ColumnOptions& options, size_t piece = 65536,
            const AppendedColumns& columns = kFakeColumns) {
    // Each call hands out at most piece bytes, and fewer near the end. Once all of in is given, it
    // returns 0.
    Filled filled;
    size_t at = 0;
    const SheetStreams streams{[&](char* data, size_t size) {
                                   const size_t got = std::min({size, piece, in.size() - at});
                                   std::copy_n(in.data() + at, got, data);
                                   at += got;
                                   return got;
                               },
                               [&](std::string_view bytes) { filled.out.append(bytes); },
                               [&](std::string_view line) { filled.err.append(line) += '\n'; }};
    // "list.csv" is the name that the errors and notices are prefixed with in the expected
    // messages.
    FillSheet(streams, options, columns, "list.csv");
    return filled;
}

// Runs with the default 64 KiB pieces and the fake columns, and keeps only the written bytes.
std::string Append(std::string_view csv, std::string_view column) {
    return Fill(csv, Options(std::string(column))).out;
}

TEST(SpreadsheetColumn, AppendsTheCodeCellsAndKeepsEveryOtherByte) {
    // The cases cover a BOM, quoted commas and doubled quotes, and quoted line breaks. They also
    // cover a short row, a last row without a line end, CR-only line ends and several address
    // columns. Every byte of the input must come back, with the cells appended after each row's
    // last field.
    const struct {
        std::string in, column, out;
    } cases[] = {
        {kBom + "名前,住所\r\n山田,東京都\r\n", "住所",
         kBom + "名前,住所,code,level,candidates\r\n山田,東京都,len-3,town,a b\r\n"},
        {"名前,住所\n\"山田, 太郎\",\"東京都\"\"千代田\"\"\"\n", "2",
         "名前,住所,code,level,candidates\n\"山田, 太郎\",\"東京都\"\"千代田\"\"\",len-8,town,a "
         "b\n"},
        {"住所,メモ\r\n\"東京都\r\n千代田\",\"1行目\r\n2行目\"\r\n", "住所",
         "住所,メモ,code,level,candidates\r\n\"東京都\r\n千代田\",\"1行目\r\n2行目\",len-8,town,a "
         "b\r\n"},
        {"名前,住所\r\n山田,\r\n鈴木\r\n", "住所",
         "名前,住所,code,level,candidates\r\n山田,,,none,\r\n鈴木,,none,\r\n"},
        {"住所\r\n東京都", "1", "住所,code,level,candidates\r\n東京都,len-3,town,a b"},
        {"住所\r\n\r\n", "住所", "住所,code,level,candidates\r\n,,none,\r\n"},
        {"住所\r東京都\r", "住所", "住所,code,level,candidates\r東京都,len-3,town,a b\r"},
        {"都道府県,住所,番地\n東京都,千代田区,\"千代田\n1\"\n", "1,2,3",
         "都道府県,住所,番地,code,level,candidates\n東京都,千代田区,\"千代田\n1\",len-14,town,a "
         "b\n"},
        {"住所,住所2\n東京都,千代田\n", "住所2,1",
         "住所,住所2,code,level,candidates\n東京都,千代田,len-7,town,a b\n"},
    };
    // Each case runs twice: once in large pieces and once a byte at a time. This proves that a
    // quote, a line end or a multibyte character split between reads gives the same output.
    for (const auto& c : cases) {
        EXPECT_EQ(Append(c.in, c.column), c.out) << c.in;
        // The same, one byte at a time: a piece may end anywhere.
        EXPECT_EQ(Fill(c.in, Options(c.column), 1).out, c.out) << c.in;
    }
}

// A CP932 sheet is detected, kept in CP932 on output, and its quoted comma stays inside one cell.
TEST(SpreadsheetColumn, RoundTripsCp932) {
    const std::string in = EncodeCp932(u"会社,住所\r\n\"ソニー,株式会社\",東京都港区\r\n表示,\r\n");
    const std::string out = Append(in, "住所");
    EXPECT_EQ(out, EncodeCp932(u"会社,住所,code,level,candidates\r\n\"ソニー,株式会社\",東京都港区,"
                               u"len-5,town,a b\r\n表示,,,none,\r\n"));
}

// Each case must throw a ServiceError whose message contains the given text. Only a substring is
// checked, so the file name prefix may be left out. A case that does not throw records a failure
// and goes on.
TEST(SpreadsheetColumn, NamesWhatIsWrong) {
    const struct {
        std::string in;
        ColumnOptions options;
        std::string error;
    } cases[] = {
        {"名前,住所\r\n", Options("address"),
         "list.csv: no column address in the header row (2 columns: 名前, 住所); --header-row N "
         "reads the header from row N"},
        {"名前,住所\r\n", Options("3"), "no column 3"},
        {"名前,住所\r\n", Options("住所,名簿"), "no column 名簿"},
        {"名前,住所\r\n", Options("住所", "〒"), "no column 〒"},
        {"名前,住所\r\n山田,\"東京都\r\n", Options("住所"),
         "list.csv, line 2: a quoted field is not closed"},
        {"", Options("住所"), "list.csv: no header row"},
        {"表題\r\n", Options("住所", "", 3), "no header row 3 (the sheet has 1 rows)"},
    };
    // An exception of any other type is not caught and fails the whole test.
    for (const auto& c : cases) {
        try {
            Fill(c.in, c.options);
            ADD_FAILURE() << "no error for " << c.in;
        } catch (const ServiceError& error) {
            EXPECT_NE(std::string(error.what()).find(c.error), std::string::npos) << error.what();
        }
    }
}

// With the header in row 3, the title row (one record over two lines, because of its quoted line
// break) and the empty row are copied unchanged above it.
TEST(SpreadsheetColumn, CopiesTheTitleRowsAboveTheHeader) {
    const std::string in = "顧客一覧,\"2026年\r\n12月\"\r\n\r\n名前,住所\r\n山田,東京都\r\n";
    EXPECT_EQ(Fill(in, Options("住所", "", 3)).out,
              "顧客一覧,\"2026年\r\n12月\"\r\n\r\n名前,住所,code,level,candidates\r\n"
              "山田,東京都,len-3,town,a b\r\n");
}

// Column 1 is named as the code column, so its 100-0001 reaches row.writtenCode and the fake
// echoes it as the candidates cell.
TEST(SpreadsheetColumn, PassesTheCodeColumnOn) {
    EXPECT_EQ(Fill("〒,住所\n100-0001,東京都\n", Options("住所", "1")).out,
              "〒,住所,code,level,candidates\n100-0001,東京都,len-3,town,100-0001\n");
}

// One stray byte must not turn a UTF-8 sheet into CP932: the encoding is the one most of the
// sheet's lines are written in, and the row of the stray byte says it could not be read.
TEST(SpreadsheetColumn, AStrayByteMarksItsRowAndNoOther) {
    const std::string in = "名前,住所\n山田,東京都\n佐藤,京都\xE9\n";
    const Filled filled = Fill(in, Options("住所"));
    EXPECT_EQ(filled.out,
              "名前,住所,code,level,candidates\n山田,東京都,len-3,town,a b\n"
              "佐藤,京都\xE9,,none,not valid UTF-8\n");
    // One notice names the chosen encoding, and one names the unreadable row by its line number.
    EXPECT_EQ(filled.err,
              "list.csv: UTF-8 として読みます / read as UTF-8\n"
              "list.csv, line 3: the address is not valid UTF-8; its row says so\n");
}

// A BOM decides even against a given encoding. A given encoding decides when there is no BOM.
// Otherwise the lines are counted: in the last case, only the first of three lines is valid UTF-8,
// so CP932 is chosen.
TEST(SheetText, TheEncodingIsWhatMostLinesAreWrittenIn) {
    const std::string cp932 = EncodeCp932(u"名前,住所\r\n山田,東京都\r\n");
    const struct {
        std::string start;
        std::optional<SheetEncoding> given;
        SheetEncoding encoding;
        size_t bom;
    } cases[] = {
        {kBom + "a,b\n", SheetEncoding::Cp932, SheetEncoding::Utf8, 3},
        {"\xFF\xFE"
         "a\0",
         std::nullopt, SheetEncoding::Utf16Le, 2},
        {"\xFE\xFF\0a", std::nullopt, SheetEncoding::Utf16Be, 2},
        {"a,b\n", std::nullopt, SheetEncoding::Utf8, 0},
        {"a,b\n", SheetEncoding::Cp932, SheetEncoding::Cp932, 0},
        {cp932, std::nullopt, SheetEncoding::Cp932, 0},
        {"名前\n東京\nCaf\xE9\n", std::nullopt, SheetEncoding::Utf8, 0},
        {"名前\nCaf\xE9\n\x93\x8C", std::nullopt, SheetEncoding::Cp932, 0},
    };
    // The true says that this start is the whole sheet, so its last line is complete and is
    // counted.
    for (const auto& c : cases) {
        const SheetStart start = DecideSheetEncoding(c.start, true, c.given);
        EXPECT_EQ(start.encoding, c.encoding) << c.start;
        EXPECT_EQ(start.bomSize, c.bom) << c.start;
    }
    // The last line of a start that does not end the sheet may be cut and is not counted.
    EXPECT_EQ(DecideSheetEncoding("名前\n東京\n\x93\x8C\x8B", false, std::nullopt).encoding,
              SheetEncoding::Utf8);
}

// Bytes are fed one at a time, so every multibyte sequence is split. This includes 𠮷, which takes
// a surrogate pair in UTF-16 and four bytes in UTF-8. For CP932 the expected text is the
// encode/decode round trip, so characters CP932 cannot carry are compared as they come back.
TEST(SheetText, DecodesACharacterCutBetweenPieces) {
    const std::u16string text = u"東京都 A 𠮷野家";
    for (const SheetEncoding encoding : {SheetEncoding::Utf8, SheetEncoding::Cp932,
                                         SheetEncoding::Utf16Le, SheetEncoding::Utf16Be}) {
        const std::u16string expected =
            encoding == SheetEncoding::Cp932 ? DecodeCp932(EncodeCp932(text)) : text;
        const std::string bytes = EncodeText(encoding, text);
        TextDecoder decoder(encoding);
        std::u16string decoded;
        for (const char byte : bytes) decoded += decoder.Decode(std::string_view(&byte, 1));
        // Finish flushes whatever the decoder still holds.
        decoded += decoder.Finish();
        EXPECT_EQ(decoded, expected) << SheetEncodingName(encoding);
    }
    // "a\xE6\x9D" is the first two bytes of a three-byte sequence. Decode returns only "a" and
    // keeps the rest, and Finish turns the unfinished sequence into U+FFFD.
    TextDecoder cut(SheetEncoding::Utf8);
    EXPECT_EQ(cut.Decode("a\xE6\x9D"), u"a");
    EXPECT_EQ(cut.Finish(), u"\uFFFD");
}

// Pieces of 3 bytes split UTF-16 code units. A UTF-16LE sheet with its BOM comes back in UTF-16LE
// with its BOM, tab-delimited as it came. When UTF-8 output is asked for, the output starts with
// the UTF-8 BOM.
TEST(SpreadsheetColumn, WritesUtf16AsItCameAndConvertsWhenAsked) {
    const std::u16string sheet = u"名前\t住所\r\n山田\t東京都\r\n";
    const std::u16string filled =
        u"名前\t住所\tcode\tlevel\tcandidates\r\n山田\t東京都\tlen-3\ttown\ta b\r\n";
    const std::string utf16 = "\xFF\xFE" + EncodeText(SheetEncoding::Utf16Le, sheet);
    EXPECT_EQ(Fill(utf16, Options("住所"), 3).out,
              "\xFF\xFE" + EncodeText(SheetEncoding::Utf16Le, filled));
    EXPECT_EQ(Fill(utf16, Options("住所", "", 1, SheetEncoding::Utf8)).out, kBom + ToUtf8(filled));
    const std::string cp932 = EncodeCp932(u"名前,住所\r\n山田,東京都\r\n");
    EXPECT_EQ(Fill(cp932, Options("住所", "", 1, SheetEncoding::Utf8), 1).out,
              kBom + "名前,住所,code,level,candidates\r\n山田,東京都,len-3,town,a b\r\n");
    // Converting UTF-8 to CP932 writes no BOM.
    EXPECT_EQ(
        Fill("名前,住所\r\n山田,東京都\r\n", Options("住所", "", 1, SheetEncoding::Cp932)).out,
        EncodeCp932(u"名前,住所,code,level,candidates\r\n山田,東京都,len-3,town,a b\r\n"));
}

// A cell one byte over kMaxAddressCellBytes is marked too long and still copied whole, and the row
// after it is filled normally. A cell of exactly the limit is accepted, giving len-4096 for 4096
// single-unit letters.
TEST(SpreadsheetColumn, BoundsAnAddressCellAsALineIsBounded) {
    const std::string longCell(kMaxAddressCellBytes + 1, 'a');
    const std::string in = "住所,メモ\n" + longCell + ",x\n東京都,y\n";
    const Filled filled = Fill(in, Options("住所"));
    EXPECT_EQ(filled.out, "住所,メモ,code,level,candidates\n" + longCell +
                              ",x,,none,too long\n東京都,y,len-3,town,a b\n");
    EXPECT_NE(filled.err.find("line 2: the address is longer than 4096 bytes"), std::string::npos)
        << filled.err;
    EXPECT_EQ(Append("住所\n" + std::string(kMaxAddressCellBytes, 'a') + "\n", "住所"),
              "住所,code,level,candidates\n" + std::string(kMaxAddressCellBytes, 'a') +
                  ",len-4096,town,a b\n");
}

// The sheet streams through: the first rows are written before its end is read.
TEST(SpreadsheetColumn, WritesRowsBeforeTheSheetEnds) {
    // The input grows to at least 4 MiB so that FillSheet must read it in many calls. This reader
    // hands out as much as it is asked for.
    const std::string row = "山田,東京都\n";
    std::string in = "名前,住所\n";
    while (in.size() < (4u << 20)) in += row;
    std::string out;
    size_t at = 0, writtenAtHalf = 0;
    const SheetStreams streams{[&](char* data, size_t size) {
                                   // While reading has not passed the middle, this notes how much
                                   // output exists. A positive value proves that rows were written
                                   // before the second half was read.
                                   if (at < in.size() / 2) writtenAtHalf = out.size();
                                   const size_t got = std::min(size, in.size() - at);
                                   std::copy_n(in.data() + at, got, data);
                                   at += got;
                                   return got;
                               },
                               [&](std::string_view bytes) { out.append(bytes); },
                               [](std::string_view) {}};
    FillSheet(streams, Options("住所"), kFakeColumns, "big.csv");
    EXPECT_GT(writtenAtHalf, 0u);
    // The last row must still be filled, so streaming drops nothing at the end.
    EXPECT_TRUE(out.ends_with("\n山田,東京都,len-3,town,a b\n"));
}

TEST(SheetRecords, SplitsARecordAndChoosesItsDelimiter) {
    // Doubled quotes inside a quoted field become one quote, and a trailing delimiter leaves an
    // empty last field.
    EXPECT_EQ(SplitRecord("a,\"b,\"\"c\",", ','), (std::vector<std::string>{"a", "b,\"c", ""}));
    EXPECT_EQ(SplitRecord("a\tb", '\t'), (std::vector<std::string>{"a", "b"}));
    // Two tabs stand against commas found only inside a quoted cell, so tab is chosen. In the
    // second header, two commas outweigh one tab.
    EXPECT_EQ(SheetDelimiter("名前\t住所\t\"a,b,c\""), '\t');
    EXPECT_EQ(SheetDelimiter("名前,住所\tメモ,x"), ',');
}

// The appended cells are written as the CSV rows write theirs, in the sheet's delimiter: a cell a
// spreadsheet would run as a formula gets an apostrophe.
TEST(SpreadsheetColumn, WritesTheAppendedCellsSafely) {
    // These columns echo the address itself, so the appended cell shows how a value is escaped.
    const AppendedColumns columns{{"残り"}, [](const SheetRow& row) -> std::vector<std::string> {
                                      return {ToUtf8(row.address)};
                                  }};
    // The sheet's own "=1+1" is copied as it is, and only the appended copy gets the apostrophe. A
    // cell holding a comma and quotes is quoted with doubled quotes in a comma sheet.
    EXPECT_EQ(Fill("住所\n=1+1\n\"a,\"\"b\"\n", Options("住所"), 65536, columns).out,
              "住所,残り\n=1+1,'=1+1\n\"a,\"\"b\",\"a,\"\"b\"\n");
    // In a tab sheet "-2" also gets the apostrophe, and "a,b" needs no quoting.
    EXPECT_EQ(Fill("住所\tx\n-2\ta,b\n", Options("住所"), 65536, columns).out,
              "住所\tx\t残り\n-2\ta,b\t'-2\n");
}

// A row of the address fixture's sheet: the cells it holds, and the cells appended to it.
struct CellsCase {
    // The address cell, the code written beside it, the cells expected back, and a read problem,
    // if any, reported for the row.
    std::u16string address, written;
    std::vector<std::string> cells;
    SheetProblem problem = SheetProblem::None;
};

class SheetCellsTest : public ::testing::Test {
protected:
    // The store and the matcher are both built from the address fixture. The store's name is the
    // one passed here.
    SheetCellsTest() { store_.Load(test::FixtureDataText(), "qlKEN_ALL.CSV"); }
    void Expect(SheetCells& cells, const std::vector<CellsCase>& cases) {
        for (const CellsCase& c : cases) {
            // "CP932" is the sheet's encoding name. It appears in the reason when the row's
            // problem is NotValid.
            EXPECT_EQ(cells.Cells({c.address, c.written, c.problem, "CP932"}), c.cells)
                << ToUtf8(c.address);
        }
    }
    RecordStore store_;
    const AddressMatcher matcher_{ParseAddressIndex(test::FixtureIndexText(), "index")};
};

// The clerk's cells on the address fixture, with the check column of a code written in the sheet.
TEST_F(SheetCellsTest, SayWhatMatchedAndCheckTheWrittenCode) {
    // The Japanese header has seven cells. A former municipality name goes into the reason text
    // (旧市町村名 清水市 …) rather than into a column of its own.
    SheetCells cells(matcher_, store_, true);
    EXPECT_EQ(cells.Header(),
              (std::vector<std::string>{"住所からの郵便番号", "一致した住所", "一致の程度",
                                        "住所の残り", "候補", "理由", "照合"}));
    Expect(
        cells,
        {
            {u"東京都千代田区千代田1-1",
             u"100-0001",
             {"100-0001", "東京都千代田区千代田", "町域", "1-1", "", "", "一致"}},
            {u"東京都千代田区千代田1-1",
             u"〒１００－０００５",
             {"100-0001", "東京都千代田区千代田", "町域", "1-1", "", "",
              "相違（住所では 100-0001）"}},
            {u"府中市本町1",
             u"1830027",
             {"183-0027", "東京都府中市本町", "町域", "1", "183-0027 本町 / 726-0004 本町",
              "番地で決まりません（記入の番号を使いました）", "候補の一つ"}},
            {u"府中市本町1",
             u"",
             {"", "東京都府中市", "町域", "1", "183-0027 本町 / 726-0004 本町",
              "番地で決まりません（候補 2 件）", "決まりません"}},
            {u"府中市本町1",
             u"100-0001",
             {"", "東京都府中市", "町域", "1", "183-0027 本町 / 726-0004 本町",
              "番地で決まりません（候補 2 件）", "住所と合いません"}},
            {u"東京都千代田区六本本1",
             u"100-0005",
             {"100-0005", "東京都千代田区丸の内", "市区町村", "六本本1", "",
              "町域まで決まりません（記入の番号を使いました）", "記入の番号"}},
            {u"東京都千代田区六本本1",
             u"",
             {"100-0000", "東京都千代田区", "市区町村", "六本本1", "",
              "町域が見つかりません（市区町村全体の番号）", "記入なし"}},
            {u"東京都千代田区丸の内2-7-2",
             u"100-8798",
             {"100-8798", "東京都千代田区丸の内日本郵便　株式会社", "町域", "2-7-2", "", "",
              "事業所の番号"}},
            {u"東京都千代田区千代田1-1",
             u"999-9999",
             {"100-0001", "東京都千代田区千代田", "町域", "1-1", "", "", "存在しない番号"}},
            {u"東京都千代田区千代田1-1",
             u"12-34",
             {"100-0001", "東京都千代田区千代田", "町域", "1-1", "", "", "番号の形ではありません"}},
            {u"〒100-0001 東京都千代田区千代田",
             u"",
             {"100-0001", "東京都千代田区千代田", "町域", "", "", "", "一致"}},
            {u"北海道",
             u"",
             {"", "北海道", "都道府県", "", "", "市区町村が見つかりません", "決まりません"}},
            {u"どこか",
             u"",
             {"", "", "なし", "どこか", "", "都道府県・市区町村が見つかりません", "決まりません"}},
            {u"静岡県清水市旭町6-8",
             u"",
             {"424-0822", "静岡県静岡市清水区旭町", "町域", "6-8", "",
              "旧市町村名 清水市 を今の名前で読みました", "記入なし"}},
            {u"東京都千代田区千代日1",
             u"",
             {"", "東京都千代田区", "近い町域", "千代日1", "100-0001 千代田",
              "町域が見つかりません（近い町域: 100-0001 千代田）", "決まりません"}},
            {u"", u"", {"", "", "なし", "", "", "住所が空です", "決まりません"}},
            {u"",
             u"100-0001",
             {"", "", "なし", "", "", "CP932 として読めない文字があります", "確かめられません"},
             SheetProblem::NotValid},
        });
    // The summary counts every check value from all the Cells calls above. For example, 決まりません
    // comes from the five rows 府中市本町1 without a code, 北海道, どこか, 千代日1 and the empty address.
    EXPECT_EQ(cells.CheckSummary(),
              "照合 / check: 一致 same 2, 事業所の番号 office 1, 相違 different 1, 候補の一つ "
              "candidate 1, 記入の番号 in_place 1, 住所と合いません does_not_fit 1, "
              "存在しない番号 no_such_code 1, 番号の形ではありません not_a_code 1, 記入なし added "
              "2, 決まりません undecided 5, 確かめられません not_read 1");
}

// For programs, the same cells in the stable English ids of the other output formats.
TEST_F(SheetCellsTest, GiveTheEnglishIdsWhenAsked) {
    // With English ids the header has eight cells: former_name gets its own column, and the reason
    // holds only an id such as no_city.
    SheetCells cells(matcher_, store_, true, true);
    EXPECT_EQ(cells.Header(),
              (std::vector<std::string>{"code", "address", "level", "rest", "candidates", "reason",
                                        "former_name", "check"}));
    Expect(cells,
           {
               {u"東京都千代田区千代田1-1",
                u"100-0005",
                {"100-0001", "東京都千代田区千代田", "town", "1-1", "", "", "", "different"}},
               {u"府中市本町1",
                u"",
                {"", "東京都府中市", "town", "1", "183-0027 本町 / 726-0004 本町", "undecided", "",
                 "undecided"}},
               {u"府中市本町1",
                u"183-0027",
                {"183-0027", "東京都府中市本町", "town", "1", "183-0027 本町 / 726-0004 本町", "",
                 "", "candidate"}},
               {u"北海道", u"", {"", "北海道", "prefecture", "", "", "no_city", "", "undecided"}},
               {u"静岡県清水市旭町6-8",
                u"",
                {"424-0822", "静岡県静岡市清水区旭町", "town", "6-8", "", "", "清水市", "added"}},
               {u"東京都千代田区千代日1",
                u"",
                {"", "東京都千代田区", "near", "千代日1", "100-0001 千代田", "no_town", "",
                 "undecided"}},
               {u"", u"", {"", "", "none", "", "", "empty", "", "undecided"}},
               {u"x",
                u"",
                {"", "", "none", "", "", "too_long", "", "not_read"},
                SheetProblem::TooLong},
           });
}

// A code counts only as seven digits at the start, plain or split 3-4 by a hyphen. Full-width
// digits, a 〒 and spaces before it are accepted. Eight digits or a hyphen after two digits give no
// code.
TEST(SheetCells, ReadACodeWrittenAsPeopleWriteIt) {
    const struct {
        std::u16string text;
        std::optional<std::u16string> code;
    } cases[] = {
        {u"100-0001", u"1000001"},   {u"〒 １００－０００１ 東京都", u"1000001"},
        {u"1000001", u"1000001"},    {u"100-00012", std::nullopt},
        {u"10-00001", std::nullopt}, {u"東京都", std::nullopt},
        {u"", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto code = CodeAtStart(c.text);
        // Only the code's digits, the first of the returned pair, are compared.
        EXPECT_EQ(code ? std::optional(code->first) : std::nullopt, c.code) << ToUtf8(c.text);
    }
}

}  // namespace
}  // namespace kelvora
