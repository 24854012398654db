/*
 * Checks the JIGYOSYO reader against the real file when it is present and against small hand-made
 * rows. KindColumn reads each row's kind straight from the bytes, ReadJigyosyoFile must give one
 * record of that same kind per row, and PrepareRecords must keep them all. ErrorOf turns the
 * reader's InputError into its message, so the tests can compare the exact text, which names the
 * file and the 1-based line.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ToolsTestSupport.h"
#include "desktop/AnsiCodec.h"
#include "prepare/InputError.h"
#include "prepare/JigyosyoReader.h"
#include "prepare/PreparedFile.h"

namespace kelvora {
namespace {

// The kind column of each row of a JIGYOSYO file, read straight from the bytes: the last three
// columns are bare digits, so the kind is the third field from the end of the line.
std::vector<RecordKind> KindColumn(const std::string& bytes) {
    std::vector<RecordKind> kinds;
    size_t start = 0;
    while (start < bytes.size()) {
        // Rows end in CRLF. A last line without one runs to the end of the bytes, and the start
        // then passes the size and ends the loop.
        size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) end = bytes.size();
        const std::string line = bytes.substr(start, end - start);
        start = end + 2;
        // Blank lines, such as an empty final one, yield no kind.
        if (line.empty()) continue;
        const size_t last = line.rfind(',');
        // For a row ending in ",1,0,0" the three searches find the last three commas, and the kind
        // is the "1" between the third and second commas from the end.
        const size_t flag = line.rfind(',', last - 1);
        const size_t kind = line.rfind(',', flag - 1);
        kinds.push_back(line.substr(kind + 1, flag - kind - 1) == "1" ? RecordKind::PoBox
                                                                      : RecordKind::Office);
    }
    return kinds;
}

TEST(JigyosyoReaderTest, EveryRowOfTheRealFileBecomesOneRecordOfItsKind) {
    const std::filesystem::path path(KELVORA_JIGYOSYO_CSV);
    // The test is skipped, not failed, when the real file is absent.
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "the real JIGYOSYO.CSV is not at " << path;
    const std::vector<RecordKind> kinds = KindColumn(test::ReadBytes(path));
    std::vector<PostalRecord> records;
    ReadJigyosyoFile(path, records);

    ASSERT_EQ(records.size(), kinds.size());
    for (size_t i = 0; i < records.size(); ++i) {
        ASSERT_EQ(records[i].kind, kinds[i])
            << "row " << i + 1 << ": " << ToUtf8(records[i].address);
    }
    // The real file holds both kinds, so a reader that gave one kind to every row would fail here.
    const auto boxes = std::count(kinds.begin(), kinds.end(), RecordKind::PoBox);
    EXPECT_GT(boxes, 0);
    EXPECT_LT(boxes, static_cast<long>(kinds.size()));

    const std::vector<std::u16string> lines = PrepareRecords(records).lines;
    // One line per record means that no row of the real file repeats another.
    EXPECT_EQ(lines.size(), records.size());
    const auto has = [&](const std::u16string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    EXPECT_TRUE(
        has(test::OfficeLine(u"0608621",
                             u"北海道札幌市中央区北一条西６丁目１－２アーバンネット札幌ビル２Ｆ　"
                             u"株式会社　日本経済新聞社　札幌支社")));
    EXPECT_TRUE(has(
        test::PoBoxLine(u"0608703",
                        u"北海道札幌市中央区北一条西９丁目１－５（札幌中央郵便局私書箱第２９号）　"
                        u"ＮＨＫ札幌拠点放送局")));
}

std::string ErrorOf(std::u16string_view text) {
    std::vector<PostalRecord> records;
    try {
        ReadJigyosyo(text, "JIGYOSYO.CSV", records);
    } catch (const InputError& error) {
        return error.what();
    }
    return "no error";
}

TEST(JigyosyoReaderTest, MalformedRowsNameTheLine) {
    const std::u16string row =
        u"13101,\"ﾆﾎﾝﾕｳﾋﾞﾝ\",\"日本郵便　株式会社\",\"東京都\",\"千代田区\",\"大手町\","
        u"\"２丁目３－１\","
        u"\"1008798\",\"100  \",\"銀座\",";
    EXPECT_EQ(ErrorOf(row + u"0,0,0\r\n" + row + u"2,0,0\r\n"),
              "JIGYOSYO.CSV, line 2: the kind \"2\" is neither 0 (office) nor 1 (post-office box)");
    // Ten fields before the trailing numbers plus these two numbers make 12 columns, one short of
    // 13.
    EXPECT_EQ(ErrorOf(row + u"0,0\r\n"), "JIGYOSYO.CSV, line 1: 12 columns where JIGYOSYO has 13");
}

}  // namespace
}  // namespace kelvora
