/*
 * Tests PreparedFile's pieces apart from the readers. TrailingField gives each record kind's
 * suffix, and PrepareRecords orders records into lines and drops duplicates. EncodePreparedFile
 * turns the lines into CP932 bytes with CRLF endings and a final eNd marker. It throws InputError
 * when there are more lines than RecordStore::kCapacity or a line would not read back the same.
 */
#include <gtest/gtest.h>

#include "ToolsTestSupport.h"
#include "desktop/AnsiCodec.h"
#include "postal/RecordStore.h"
#include "prepare/InputError.h"
#include "prepare/PreparedFile.h"

namespace kelvora {
namespace {

TEST(PreparedFileTest, TrailingFieldsAreSevenCharactersWithoutDigits) {
    for (const RecordKind kind : {RecordKind::Area, RecordKind::Office, RecordKind::PoBox}) {
        // Checked for each of the three kinds.
        const std::u16string_view field = TrailingField(kind);
        EXPECT_EQ(field.size(), 7u) << ToUtf8(field);
        // Neither ASCII nor full-width digits may appear in a suffix.
        EXPECT_EQ(field.find_first_of(u"0123456789０１２３４５６７８９"),
                  std::u16string_view::npos);
    }
}

TEST(PreparedFileTest, OrdersByCodeAreasFirstAndDropsDuplicates) {
    const std::vector<PostalRecord> records{
        {u"1000001", u"東京都千代田区千代田　本社", RecordKind::Office, {}},
        {u"1000001", u"東京都千代田区千代田", RecordKind::Area, {}},
        {u"0600000", u"北海道札幌市中央区", RecordKind::Area, {}},
        {u"1000001", u"東京都千代田区千代田　私書箱", RecordKind::PoBox, {}},
        {u"1000001", u"東京都千代田区北", RecordKind::Area, {}},
        {u"1000001", u"東京都千代田区千代田", RecordKind::Area, {}},
    };
    // 0600000 comes first. Within 1000001 the two areas come before the office, and the box comes
    // last. The second 千代田 area, equal field for field to the first, is dropped.
    EXPECT_EQ(PrepareRecords(records).lines,
              (std::vector<std::u16string>{
                  test::AreaLine(u"0600000", u"北海道札幌市中央区"),
                  test::AreaLine(u"1000001", u"東京都千代田区千代田"),
                  test::AreaLine(u"1000001", u"東京都千代田区北"),
                  test::OfficeLine(u"1000001", u"東京都千代田区千代田　本社"),
                  test::PoBoxLine(u"1000001", u"東京都千代田区千代田　私書箱"),
              }));
}

TEST(PreparedFileTest, EncodesCp932LinesWithCrLfAndEndMarker) {
    const std::vector<std::u16string> lines{test::AreaLine(u"1000001", u"東京都千代田区千代田")};
    // One line gives that line, a CRLF, "eNd" and a CRLF, all encoded in CP932.
    EXPECT_EQ(EncodePreparedFile(lines), EncodeCp932(lines[0] + u"\r\neNd\r\n"));
}

TEST(PreparedFileTest, RefusesMoreRecordsThanTheToolLoads) {
    // Exactly kCapacity lines, the most the tool loads, are accepted.
    std::vector<std::u16string> lines(RecordStore::kCapacity,
                                      test::AreaLine(u"1000001", u"東京都"));
    EXPECT_NO_THROW(EncodePreparedFile(lines));
    // One more line, 150002 in all, is refused.
    lines.push_back(lines.back());
    try {
        EncodePreparedFile(lines);
        FAIL() << "no error";
    } catch (const InputError& error) {
        EXPECT_STREQ(error.what(),
                     "150002 records: the tool loads at most 150001, so the data file was not "
                     "written; prepare fewer files");
    }
}

TEST(PreparedFileTest, RefusesLinesThatWouldNotReadBackAsWritten) {
    const std::u16string good = test::AreaLine(u"1000001", u"東京都");
    struct Case {
        std::u16string line;
        const char* message;
    };
    // Records count from 1, so the bad line after the good one is record 2. The message shows the
    // record's code, a space and the rest of the line including its suffix, with a line break
    // written as \x0A.
    const Case cases[] = {
        {test::AreaLine(u"1000002", u"Café"),
         "record 2 (1000002 Café　　　　　　　) holds a character that CP932 cannot carry"},
        {test::OfficeLine(u"1000002", u"東京都　eNd社"),
         "record 2 (1000002 東京都　eNd社（大口事業所）) holds the end marker \"eNd\""},
        {test::AreaLine(u"1000002", u"東京\n都"),
         "record 2 (1000002 東京\\x0A都　　　　　　　) holds a line break"},
    };
    for (const Case& c : cases) {
        try {
            EncodePreparedFile({good, c.line});
            ADD_FAILURE() << "no error for " << ToUtf8(c.line);
        } catch (const InputError& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}

}  // namespace
}  // namespace kelvora
