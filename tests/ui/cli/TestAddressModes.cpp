#include <gtest/gtest.h>

#include "address/AddressFixture.h"
#include "desktop/DesktopServices.h"
#include "ui/cli/AddressRows.h"
#include "ui/cli/SpreadsheetColumn.h"

namespace kelvora {
namespace {

// Stands in for the matcher: an address cell gives its length as the code.
CodeCells FakeCells(std::u16string_view address) {
    if (address.empty()) return {"", "none", ""};
    return {"len-" + std::to_string(address.size()), "town", "a b"};
}

std::string Append(std::string_view csv, std::string_view column) {
    return AppendCodeColumns(csv, column, FakeCells, "list.csv");
}

TEST(SpreadsheetColumn, AppendsTheCodeCellsAndKeepsEveryOtherByte) {
    const std::string bom = "\xEF\xBB\xBF";
    const struct {
        std::string in, column, out;
    } cases[] = {
        {bom + "名前,住所\r\n山田,東京都\r\n", "住所",
         bom + "名前,住所,code,level,candidates\r\n山田,東京都,len-3,town,a b\r\n"},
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
    };
    for (const auto& c : cases) EXPECT_EQ(Append(c.in, c.column), c.out) << c.in;
}

TEST(SpreadsheetColumn, RoundTripsCp932) {
    const std::string in = EncodeCp932(u"会社,住所\r\n\"ソニー,株式会社\",東京都港区\r\n表示,\r\n");
    const std::string out = Append(in, "住所");
    EXPECT_EQ(out, EncodeCp932(u"会社,住所,code,level,candidates\r\n\"ソニー,株式会社\",東京都港区,"
                               u"len-5,town,a b\r\n表示,,,none,\r\n"));
}

TEST(SpreadsheetColumn, NamesWhatIsWrong) {
    const struct {
        std::string in, column, error;
    } cases[] = {
        {"名前,住所\r\n", "address", "list.csv: no column address in the header row (2 columns)"},
        {"名前,住所\r\n", "3", "no column 3"},
        {"名前,住所\r\n山田,\"東京都\r\n", "住所",
         "list.csv, line 2: a quoted field is not closed"},
        {"", "住所", "list.csv: no header row"},
    };
    for (const auto& c : cases) {
        try {
            Append(c.in, c.column);
            ADD_FAILURE() << "no error for " << c.in;
        } catch (const ServiceError& error) {
            EXPECT_NE(std::string(error.what()).find(c.error), std::string::npos) << error.what();
        }
    }
}

TEST(AddressRows, WriteWhatTheMatcherFound) {
    RecordStore store;
    store.Load(test::FixtureDataText(), "qlKEN_ALL.CSV");
    const AddressMatcher matcher(ParseAddressIndex(test::FixtureIndexText(), "index"));
    EXPECT_EQ(AddressHeaderLine(RowFormat::Tsv),
              "line\tkeyword\tcode\taddress\tlevel\trest\tcandidates\n");
    EXPECT_EQ(
        FormatAddressRow(RowFormat::Tsv, RowEncoding::Utf8, store, matcher.Index(), 3,
                         "東京都千代田区千代田1-1", matcher.Match(u"東京都千代田区千代田1-1")),
        "3\t東京都千代田区千代田1-1\t100-0001\t東京都千代田区千代田\ttown\t1-1\t\n");
    EXPECT_EQ(FormatAddressRow(RowFormat::Csv, RowEncoding::Utf8, store, matcher.Index(), 4,
                               "府中市本町", matcher.Match(u"府中市本町")),
              "4,府中市本町,,東京都府中市,town,,183-0027 726-0004\r\n");
    EXPECT_EQ(FormatAddressRow(RowFormat::Json, RowEncoding::Utf8, store, matcher.Index(), 5,
                               "どこ", matcher.Match(u"どこ")),
              "{\"version\":1,\"line\":5,\"input\":\"どこ\",\"code\":\"\",\"prefecture\":\"\","
              "\"city\":\"\",\"town\":\"\",\"prefecture_reading\":\"\",\"city_reading\":\"\","
              "\"town_reading\":\"\",\"office\":\"\",\"address\":\"\",\"level\":\"none\","
              "\"rest\":\"どこ\",\"reason\":\"no_prefecture\",\"former_name\":\"\","
              "\"candidates\":[],\"error\":\"\"}\n");
}

}  // namespace
}  // namespace kelvora
