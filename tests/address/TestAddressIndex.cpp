/*
 * Checks that ParseAddressIndex reads the fixture index text into rows with their split fields. It
 * checks that CheckAddressIndex accepts that index against the fixture data and rejects thirteen
 * single faults, each with its own message: header, version, sum, column, row width, record field,
 * code, record count, missing row and date. It also checks that RecordsByReading finds records by
 * a reading keyword. The helpers load data text into a store, rebuild an edited index's header so
 * its checksum fits again, and turn a thrown ServiceError into its text.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "AddressFixture.h"
#include "address/AddressIndex.h"
#include "address/ReadingSearch.h"
#include "desktop/DesktopServices.h"

namespace kelvora {
namespace {

using test::FixtureDataText;
using test::FixtureIndexText;

// Each call loads a fresh store from the given text, so a case can pair the fixture index with
// altered data.
RecordStore Store(std::u16string text) {
    RecordStore store;
    store.Load(std::move(text), "qlKEN_ALL.CSV");
    return store;
}

// The pieces one after another, appended one by one (MinGW's optimiser takes a chain of + for
// overlapping copies).
std::string Joined(std::initializer_list<std::string_view> pieces) {
    std::string text;
    for (std::string_view piece : pieces) text += piece;
    return text;
}

// The index with its header's checksum made anew for its rows as they are.
std::string Resummed(const std::string& index) {
    // Everything after the first newline is taken as rows. If there is no newline, find gives
    // npos, npos + 1 wraps to 0, and the whole text counts as rows.
    const std::string rows = index.substr(index.find('\n') + 1);
    // records= is always the fixture's full row count, whatever rows remain. So an index with its
    // last row cut passes the count check and fails later, where a record has no row.
    return AddressIndexHeaderLine("2026-05-26", test::FixtureRows().size(), rows) + rows;
}

// Parsing and checking share one try, so a ServiceError from either step comes back as its
// message. The empty string means both passed; other exception types are not caught here.
std::string ErrorOf(const std::string& index, const std::u16string& data) {
    try {
        CheckAddressIndex(ParseAddressIndex(index, "qlKEN_ALL.index.tsv"), Store(data),
                          "2026-05-26", "qlKEN_ALL.index.tsv");
    } catch (const ServiceError& error) {
        return error.what();
    }
    return "";
}

TEST(AddressIndex, ReadsEveryRowWithItsFields) {
    const AddressIndex index = ParseAddressIndex(FixtureIndexText(), "qlKEN_ALL.index.tsv");
    const std::vector<AddressRow> rows = index.AllRows();
    ASSERT_EQ(rows.size(), test::FixtureRows().size());
    EXPECT_EQ(rows[1].record, 1u);
    EXPECT_EQ(rows[1].town, u"北一条西");
    EXPECT_EQ(rows[1].note, u"（１～１９丁目）");
    EXPECT_EQ(rows[1].townKana, u"キタ１ジョウニシ");
    EXPECT_EQ(rows[11].kind, AddressRowKind::Office);
    EXPECT_EQ(rows[11].office, u"日本郵便　株式会社");
    EXPECT_EQ(rows[11].street, u"２丁目７－２");
    // The unaltered index and data pass the whole check, so each failure in the next test comes
    // from its one edit.
    EXPECT_EQ(ErrorOf(FixtureIndexText(), FixtureDataText()), "");
}

// Each variant changes one thing in the good index or data, and each case expects a fragment of
// the resulting message.
TEST(AddressIndex, RefusesAnIndexThatIsNotOneOrNotOfItsData) {
    const std::string good = FixtureIndexText();
    const size_t rows = test::FixtureRows().size();  // one record each
    const std::string count = std::to_string(rows);
    std::string otherHeader = good;
    otherHeader[0] = '%';
    std::string badColumn = good;
    // 6 is the length of "street"; its first occurrence is the column name in the header row of
    // columns.
    badColumn.replace(badColumn.find("street"), 6, "road");
    std::string shortRow = good;
    // The last occurrence belongs to the office row; removing the tab and its street leaves that
    // row one field short.
    shortRow.replace(shortRow.rfind("\t２丁目７－２"), std::string("\t２丁目７－２").size(), "");
    std::string damaged = good;
    // One cell changes but the header's sum does not, so only the checksum check can fail.
    damaged.replace(damaged.find("\t岩手県\t"), std::string("\t岩手県\t").size(), "\t岩手畑\t");
    std::string otherVersion = good;
    otherVersion.replace(otherVersion.find("version=2"), 9, "version=1");
    std::string otherCount = good;
    // 8 is the length of "records="; with a count of "23", 10 characters are replaced, covering
    // "records=23".
    otherCount.replace(otherCount.find(Joined({"records=", count})), 8 + count.size(), "records=1");
    std::string otherDate = good;
    otherDate.replace(otherDate.find("date=2026-05-26"), 15, "date=2026-05-27");
    std::string noSum = good.substr(0, good.find("\tsum="));
    // The rows are joined back from the first newline on, so only the header's sum field and what
    // follows it on that line are gone.
    noSum += good.substr(good.find('\n'));
    std::u16string otherCode = FixtureDataText();
    otherCode.replace(otherCode.find(u"1000001"), 7, u"1000009");
    // One more record line makes the data hold rows + 1 records against the index's records=count.
    std::u16string extraRecord = FixtureDataText() + u"9999999 どこか　　　　　　　\r\n";
    std::string noRecord = good;
    // The +1 moves from the newline to the record field's "1", which becomes "x".
    noRecord[noRecord.find("\n1\t") + 1] = 'x';
    // Keeps the text up to the newline before the row whose record field equals count, dropping
    // that row and any after it.
    std::string missingRow = good.substr(0, good.rfind(Joined({"\n", count, "\t"})) + 1);
    // These four are re-summed so the checksum passes and the fault they carry is the one
    // reported. The others keep the old header, which their own checks must catch.
    for (std::string* index : {&badColumn, &shortRow, &noRecord, &missingRow})
        *index = Resummed(*index);
    const struct {
        std::string index;
        std::u16string data;
        std::string error;
    } cases[] = {
        {otherHeader, FixtureDataText(), "qlKEN_ALL.index.tsv, line 1: not an address index"},
        {badColumn, FixtureDataText(), "line 2: column 14 is not \"street\""},
        {shortRow, FixtureDataText(), "line 14: a row of 14 tab-separated fields expected"},
        {noRecord, FixtureDataText(), "line 3: record \"x\" is no line number"},
        {good, otherCode, "line 9: code 1000001 is not that of record 7 (1000009)"},
        {good, extraRecord,
         Joined({"records=", count, ", but the data file has ", std::to_string(rows + 1),
                 " records"})},
        {missingRow, FixtureDataText(), Joined({"record ", count, " of the data file has no row"})},
        {"", FixtureDataText(), "qlKEN_ALL.index.tsv: no header"},
        {damaged, FixtureDataText(), "qlKEN_ALL.index.tsv, line 1: the rows' checksum is not sum="},
        {otherVersion, FixtureDataText(), "line 1: not an address index of version 2"},
        {noSum, FixtureDataText(), "line 1: the header is not #kelvora-address-index version=N"},
        {otherCount, FixtureDataText(),
         Joined({"qlKEN_ALL.index.tsv: records=1, but the data file has ", count,
                 " records: the index belongs to other data"})},
        {otherDate, FixtureDataText(),
         "qlKEN_ALL.index.tsv: date=2026-05-27, but the data file's date is 2026-05-26"},
    };
    for (const auto& c : cases) {
        // The message after << is built only on failure, so ErrorOf runs a second time only then.
        EXPECT_NE(ErrorOf(c.index, c.data).find(c.error), std::string::npos)
            << ErrorOf(c.index, c.data) << " / " << c.error;
    }
}

// The keyword may be hiragana, katakana or half-width katakana. The result lists record numbers in
// order, and an empty keyword gives none.
TEST(ReadingSearch, FindsTheRecordsWhosePlaceReadsAsTheKeyword) {
    const AddressIndex index = ParseAddressIndex(FixtureIndexText(), "qlKEN_ALL.index.tsv");
    const struct {
        std::u16string keyword;
        std::vector<std::uint32_t> records;
    } cases[] = {
        {u"ちよだ", {5, 6, 7, 8, 9, 10}},  // 千代田区 and its towns, 千代田 among them
        {u"ﾁﾖﾀﾞｸﾁﾖﾀﾞ", {6}},
        {u"ホンマチ", {13, 22}},
        {u"きた1じょう", {1, 2}},
        {u"", {}},
        {u"にほんゆうびん", {}},  // offices' names are no places
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RecordsByReading(index, c.keyword), c.records) << ToUtf8(c.keyword);
    }
}

}  // namespace
}  // namespace kelvora
