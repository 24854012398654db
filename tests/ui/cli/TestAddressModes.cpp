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
