/*
 * Checks the address-mode row formatter directly, without the command line. A store and a matcher
 * are built from the address fixture. Each row is compared as text: the TSV header, found,
 * undecided and refused lines, and a JSON line.
 */
#include <gtest/gtest.h>

#include "address/AddressFixture.h"
#include "desktop/DesktopServices.h"
#include "ui/cli/AddressRows.h"

namespace kelvora {
namespace {

TEST(AddressRows, WriteWhatTheMatcherFound) {
    RecordStore store;
    store.Load(test::FixtureDataText(), "qlKEN_ALL.CSV");
    const AddressMatcher matcher(ParseAddressIndex(test::FixtureIndexText(), "index"));
    EXPECT_EQ(AddressHeaderLine(RowFormat::Tsv),
              "line\tkeyword\tcode\taddress\tlevel\trest\tcandidates\treason\tformer_name\t"
              "prefecture\tcity\ttown\tprefecture_reading\tcity_reading\ttown_reading\toffice\t"
              "error\n");
    // The line number and input text are passed apart from the match, so the row echoes the input
    // as written while the other columns come from the matched record.
    EXPECT_EQ(
        FormatAddressRow(RowFormat::Tsv, RowEncoding::Utf8, store, matcher.Index(), 3,
                         "東京都千代田区千代田1-1", matcher.Match(u"東京都千代田区千代田1-1")),
        "3\t東京都千代田区千代田1-1\t100-0001\t東京都千代田区千代田\ttown\t1-1\t\t\t\t"
        "東京都\t千代田区\t千代田\tトウキョウト\tチヨダク\tチヨダ\t\t\n");
    // Two candidate codes leave the code empty, list both, and give the reason undecided. CSV rows
    // end in CR LF.
    EXPECT_EQ(FormatAddressRow(RowFormat::Csv, RowEncoding::Utf8, store, matcher.Index(), 4,
                               "府中市本町", matcher.Match(u"府中市本町")),
              "4,府中市本町,,東京都府中市,town,,183-0027 726-0004,undecided,,,,,,,,,\r\n");
    // A former municipality's name the address was read by, and an office's name apart.
    EXPECT_EQ(FormatAddressRow(RowFormat::Tsv, RowEncoding::Utf8, store, matcher.Index(), 5,
                               "静岡県清水市旭町6-8", matcher.Match(u"静岡県清水市旭町6-8")),
              "5\t静岡県清水市旭町6-8\t424-0822\t静岡県静岡市清水区旭町\ttown\t6-8\t\t\t清水市\t"
              "静岡県\t静岡市清水区\t旭町\tシズオカケン\tシズオカシシミズク\tアサヒチョウ\t\t\n");
    EXPECT_EQ(FormatAddressRow(RowFormat::Tsv, RowEncoding::Utf8, store, matcher.Index(), 6,
                               "東京都千代田区丸の内2-7-2 日本郵便株式会社",
                               matcher.Match(u"東京都千代田区丸の内2-7-2 日本郵便株式会社")),
              "6\t東京都千代田区丸の内2-7-2 日本郵便株式会社\t100-8798\t"
              "東京都千代田区丸の内日本郵便　株式会社\ttown\t2-7-2 日本郵便株式会社\t\t\t\t東京都\t"
              "千代田区\t丸の内\t\t\t\t日本郵便　株式会社\t\n");
    // A line that was not read says why in its last column.
    EXPECT_EQ(FormatAddressRow(RowFormat::Tsv, RowEncoding::Utf8, store, matcher.Index(), 7, "", {},
                               "line_too_long"),
              "7\t\t\t\tnone\t\t\tno_prefecture\t\t\t\t\t\t\t\t\tline_too_long\n");
    // In JSON, an unmatched input keeps all its text as rest, and candidates is an empty array.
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
