/*
 * Tests the path from Japan Post rows to the address index. Text is decoded, read by ReadKenAll
 * into PostalRecord values, grouped by PrepareRecords into PreparedData, and written by
 * EncodeAddressIndex as a header line followed by tab-separated rows. The tests check address
 * parts parsed from a quirks fixture, check that CP932 and UTF-8 inputs give byte-identical
 * output, and check how stray code points are mapped. They also check row order and line numbering
 * in the index, the refusal of a tab inside a field, and where the index file is placed.
 */
#include <gtest/gtest.h>

#include <map>

#include "ToolsTestSupport.h"
#include "desktop/AnsiCodec.h"
#include "postal/AddressIndexFormat.h"
#include "prepare/AddressIndex.h"
#include "prepare/InputError.h"
#include "prepare/InputText.h"
#include "prepare/KenAllReader.h"
#include "prepare/PreparedFile.h"

namespace kelvora {
namespace {

using namespace std::chrono;

// Wraps ReadKenAll for text already in memory and returns the records it appends to an empty
// vector.
std::vector<PostalRecord> ReadKenAllText(std::u16string_view text) {
    std::vector<PostalRecord> records;
    ReadKenAll(text, "KEN_ALL.CSV", records);
    return records;
}

// Linear search returning the first record with the given code. A missing code throws, so the test
// fails naming that code instead of going on with no record.
const PostalRecord& RecordOf(const std::vector<PostalRecord>& records, std::u16string_view code) {
    for (const PostalRecord& record : records) {
        if (record.code == code) return record;
    }
    throw std::runtime_error("no record " + ToUtf8(code));
}

TEST(AddressIndexTest, KenAllKeepsTownNoteAndReadings) {
    std::vector<PostalRecord> records;
    ReadKenAllFile(test::Fixture("KEN_ALL_quirks.CSV"), records);
    // Each case gives the expected town, note, town reading and flags of one code. The empty-town
    // cases show notes that replace the town entirely, and they also leave its reading empty.
    const struct {
        std::u16string_view code, town, note, townKana, flags;
    } cases[] = {
        {u"0600042", u"大通西", u"（１～１９丁目）", u"オオドオリニシ", u"1010"},
        // Split over three rows, the reading going on in each.
        {u"0660005", u"協和",
         u"（８８－２、２７１－１０、３４３－２、４０４－１、４２７－３、４３１－１２、４４３－６、"
         u"６０８－２、６４１－８、８１４、８４２－５、１１３７－３、１３９２、１６５７、"
         u"１７５２番地）",
         u"キョウワ", u"1000"},
        {u"0285101", u"葛巻", u"（その他）", u"クズマキ", u"1100"},
        {u"0285102", u"葛巻", u"（第４０地割「５７番地１２５、１７６を除く」～第４５地割）",
         u"クズマキ", u"1100"},
        {u"0600000", u"", u"以下に掲載がない場合", u"", u"0000"},
        {u"3060433", u"", u"境町の次に番地がくる場合", u"", u"0000"},
        {u"1000301", u"", u"利島村一円", u"", u"0000"},
        {u"5220317", u"一円", u"", u"イチエン", u"0000"},
        {u"4506201", u"名駅ミッドランドスクエア", u"（高層棟）（１階）",
         u"メイエキミッドランドスクエア", u"0000"},
        {u"0287915", u"種市第１地割～第３地割", u"", u"タネイチダイ１チワリ－ダイ３チワリ",
         u"1100"},
    };
    // The fields are compared as UTF-8 so that a failure prints readable text rather than UTF-16
    // code units.
    for (const auto& c : cases) {
        const AddressParts& parts = RecordOf(records, c.code).parts;
        EXPECT_EQ(ToUtf8(parts.town), ToUtf8(c.town)) << ToUtf8(c.code);
        EXPECT_EQ(ToUtf8(parts.note), ToUtf8(c.note)) << ToUtf8(c.code);
        EXPECT_EQ(ToUtf8(parts.townKana), ToUtf8(c.townKana)) << ToUtf8(c.code);
        EXPECT_EQ(ToUtf8(parts.flags), ToUtf8(c.flags)) << ToUtf8(c.code);
    }
    // Every record must have prefecture and city readings, and must have a town reading exactly
    // when it has a town.
    for (const PostalRecord& record : records) {
        EXPECT_FALSE(record.parts.prefectureKana.empty()) << ToUtf8(record.address);
        EXPECT_FALSE(record.parts.cityKana.empty()) << ToUtf8(record.address);
        EXPECT_EQ(record.parts.townKana.empty(), record.parts.town.empty())
            << ToUtf8(record.address);
    }
    // Shows how the prefecture, the city with its ward, and their readings are separated for one
    // ordinary record.
    const AddressParts& sapporo = RecordOf(records, u"0600042").parts;
    EXPECT_EQ(sapporo.prefecture, u"北海道");
    EXPECT_EQ(sapporo.city, u"札幌市中央区");
    EXPECT_EQ(sapporo.prefectureKana, u"ホッカイドウ");
    EXPECT_EQ(sapporo.cityKana, u"サッポロシチュウオウク");
}

// KEN_ALL.CSV repeats a short reading whole in each row of a split town area (Kyoto's street
// phrases), and utf_ken_all.csv writes the row once, in full width, with U+2212 and U+301C.
TEST(AddressIndexTest, BothEncodingsGiveTheSameRecords) {
    // Two CP932 rows of one Kyoto code whose town is split across them, each repeating the whole
    // reading イッチョウメ, followed by a single-row Sapporo record with half-width readings and ASCII
    // brackets.
    const std::u16string kenAll =
        u"26102,\"602  \",\"6028134\",\"ｷｮｳﾄﾌ\",\"ｷｮｳﾄｼｶﾐｷﾞｮｳｸ\",\"ｲｯﾁｮｳﾒ\",\"京都府\","
        u"\"京都市上京区\",\"一町目（大宮通椹木町下る、\",0,0,0,0,0,0\r\n"
        u"26102,\"602  \",\"6028134\",\"ｷｮｳﾄﾌ\",\"ｷｮｳﾄｼｶﾐｷﾞｮｳｸ\",\"ｲｯﾁｮｳﾒ\",\"京都府\","
        u"\"京都市上京区\",\"丸太町通大宮東入）\",0,0,0,0,0,0\r\n"
        u"01101,\"060  \",\"0600042\",\"ﾎｯｶｲﾄﾞｳ\",\"ｻｯﾎﾟﾛｼﾁｭｳｵｳｸ\",\"ｵｵﾄﾞｵﾘﾆｼ(1-19ﾁｮｳﾒ)\","
        u"\"北海道\",\"札幌市中央区\",\"大通西（１～１９丁目）\",1,0,1,0,0,0\r\n";
    // The same records in the UTF-8 layout: one row per record, LF endings, full-width readings,
    // and U+2212 and U+301C in place of the characters the CP932 text uses.
    const std::string utf8 = ToUtf8(
        u"26102,\"602  \",\"6028134\",\"キョウトフ\",\"キョウトシカミギョウク\",\"イッチョウメ\","
        u"\"京都府\",\"京都市上京区\",\"一町目（大宮通椹木町下る、丸太町通大宮東入）\",0,0,0,0,0,"
        u"0\n"
        u"01101,\"060  \",\"0600042\",\"ホッカイドウ\",\"サッポロシチュウオウク\","
        u"\"オオドオリニシ（１\u2212１９チョウメ）\",\"北海道\",\"札幌市中央区\","
        u"\"大通西（１\u301C１９丁目）\",1,0,1,0,0,0\n");
    // The CP932 bytes are made by encoding the UTF-16 text, so both inputs go through
    // DecodeJapanPostText, which must tell the encodings apart itself.
    const PreparedData fromKenAll =
        PrepareRecords(ReadKenAllText(DecodeJapanPostText(EncodeCp932(kenAll))));
    const PreparedData fromUtf8 = PrepareRecords(ReadKenAllText(DecodeJapanPostText(utf8)));
    // Both indexes get the same date, so only the records can make them differ.
    const year_month_day date = 2026y / 5 / 26;
    EXPECT_EQ(EncodePreparedFile(fromKenAll.lines), EncodePreparedFile(fromUtf8.lines));
    EXPECT_EQ(EncodeAddressIndex(fromKenAll, date), EncodeAddressIndex(fromUtf8, date));
    // Joining the split rows must keep the repeated reading once rather than concatenating it once
    // per row.
    EXPECT_EQ(RecordOf(fromKenAll.records, u"6028134").parts.townKana, u"イッチョウメ");
}

// Decoding maps U+2212, U+301C, U+2016, U+2014, U+00A2, U+00A3 and U+00AC to the full-width forms
// that CP932 can encode, and leaves the full-width minus and tilde unchanged. The mapped text then
// survives a CP932 round trip.
TEST(AddressIndexTest, MapsWhatCp932WritesOtherwise) {
    const std::u16string mapped =
        DecodeJapanPostText(ToUtf8(u"\u2212\u301C\u2016\u2014\u00A2\u00A3\u00AC－～"));
    EXPECT_EQ(mapped, u"－～∥―￠￡￢－～");
    EXPECT_EQ(DecodeCp932(EncodeCp932(mapped)), mapped);
}

// Builds a Chiyoda ward area record with only the prefecture, city and town set. Readings, note
// and flags stay empty, which is why those columns are blank in the expected rows.
PostalRecord Area(std::u16string code, std::u16string town) {
    PostalRecord record{code, u"東京都千代田区" + town, RecordKind::Area, {}};
    record.parts.prefecture = u"東京都";
    record.parts.city = u"千代田区";
    record.parts.town = town;
    return record;
}

TEST(AddressIndexTest, RowsFollowTheDataFileAndNameTheirLine) {
    PostalRecord office{u"1000001", u"東京都千代田区千代田１－１　宮内庁", RecordKind::Office, {}};
    office.parts.office = u"宮内庁";
    office.parts.officeKana = u"クナイチョウ";
    office.parts.street = u"１－１";
    // Two areas give one line: the second row names the same line as the first.
    const PreparedData prepared =
        PrepareRecords({office, Area(u"1000002", u"皇居外苑"), Area(u"1000001", u"千代田"),
                        Area(u"1000001", u"千代田")});
    // Four records give three lines, because the two identical 1000001 areas make one line.
    ASSERT_EQ(prepared.lines.size(), 3u);
    const std::string rows =
        "record\tcode\tkind\tprefecture\tcity\ttown\tnote\tprefecture_kana\tcity_kana\ttown_kana\t"
        "flags\toffice\toffice_kana\tstreet\n"
        "1\t1000001\tarea\t東京都\t千代田区\t千代田\t\t\t\t\t\t\t\t\n"
        "1\t1000001\tarea\t東京都\t千代田区\t千代田\t\t\t\t\t\t\t\t\n"
        "2\t1000001\toffice\t\t\t\t\t\t\t\t\t宮内庁\tクナイチョウ\t１－１\n"
        "3\t1000002\tarea\t東京都\t千代田区\t皇居外苑\t\t\t\t\t\t\t\t\n";
    const std::string index = EncodeAddressIndex(prepared, 2026y / 5 / 26);
    // The header is built from the date, the line count (3 here, although there are 4 rows) and
    // the row text, and the rows follow it verbatim.
    EXPECT_EQ(index, AddressIndexHeaderLine("2026-05-26", 3, rows) + rows);
    // Checks the literal header prefix, so a change to the magic word, the version or the field
    // order shows up here.
    EXPECT_TRUE(
        index.starts_with("#kelvora-address-index\tversion=2\tdate=2026-05-26\trecords=3\tsum="))
        << index;
}

// A tab would split a field into two columns, so encoding throws InputError naming the record
// number, its code and the field.
TEST(AddressIndexTest, FieldWithATabIsRefused) {
    const PreparedData prepared = PrepareRecords({Area(u"1000001", u"千代\t田")});
    try {
        EncodeAddressIndex(prepared, 2026y / 5 / 26);
        FAIL() << "a TAB in a field was written";
    } catch (const InputError& error) {
        EXPECT_NE(std::string(error.what()).find("record 1 (1000001"), std::string::npos)
            << error.what();
        EXPECT_NE(std::string(error.what()).find("town"), std::string::npos) << error.what();
    }
}

// The index takes the data file's name with .CSV replaced by .index.tsv, in the same folder,
// keeping any prefix such as ql.
TEST(AddressIndexTest, IndexPathIsBesideTheDataFile) {
    EXPECT_EQ(AddressIndexPath("/usr/lib/kelvora/qlKEN_ALL.CSV"),
              std::filesystem::path("/usr/lib/kelvora/qlKEN_ALL.index.tsv"));
}

}  // namespace
}  // namespace kelvora
