/*
 * Tests the reader of the jpostal JSONP files. A fixture folder read with ReadJpostalJsonFolder
 * must give, after PrepareRecords, areas, an office and a post-office box ordered by code.
 * ParseJsonpRows must decode JSON escapes and raw UTF-8. ErrorOf feeds damaged text under the name
 * 100.json and returns the InputError message.
 */
#include <gtest/gtest.h>

#include "ToolsTestSupport.h"
#include "desktop/AnsiCodec.h"
#include "prepare/InputError.h"
#include "prepare/JpostalJsonReader.h"
#include "prepare/JsonpRows.h"
#include "prepare/PreparedFile.h"

namespace kelvora {
namespace {

// Comparing UTF-8 strings lets gtest print readable lines when the lists differ.
std::vector<std::string> Utf8Lines(const std::vector<std::u16string>& lines) {
    std::vector<std::string> out;
    for (const auto& line : lines) out.push_back(ToUtf8(line));
    return out;
}

TEST(JpostalJsonReaderTest, FixtureFolderGivesMendedRecords) {
    std::vector<PostalRecord> records;
    ReadJpostalJsonFolder(test::Fixture("jpostal"), records);
    EXPECT_EQ(
        Utf8Lines(PrepareRecords(records).lines),
        Utf8Lines({
            test::AreaLine(u"0240341", u"岩手県和賀郡西和賀町杉名畑"),
            test::AreaLine(u"1000000", u"東京都千代田区"),
            test::AreaLine(u"1000001", u"東京都千代田区千代田"),
            test::PoBoxLine(u"1008791",
                            u"東京都千代田区丸の内２丁目７－２（東京中央郵便局私書箱第１号）"
                            u"　株式会社　丸の内商事"),
            test::OfficeLine(u"1008798", u"東京都千代田区丸の内２丁目７－２　日本郵便　株式会社"),
            test::AreaLine(u"4090211", u"山梨県北都留郡小菅村"),
            test::AreaLine(u"4506201", u"愛知県名古屋市中村区名駅ミッドランドスクエア１階"),
        }));
}

TEST(JpostalJsonReaderTest, ParsesEscapesAndRawUtf8) {
    const auto rows = ParseJsonpRows(
        "cb(\n[[\"_1\",\"\\u6771\\u4eac\",\"\xE9\x83\xBD\\\"\\\\\\/\\n\"],[]]\n);\n", "x.json");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (JsonRow{u"_1", u"東京", u"都\"\\/\n"}));
    EXPECT_TRUE(rows[1].empty());
}

std::string ErrorOf(std::string_view text) {
    std::vector<PostalRecord> records;
    try {
        ReadJpostalJson(text, "100.json", records);
    } catch (const InputError& error) {
        return error.what();
    }
    return "no error";
}

TEST(JpostalJsonReaderTest, DamagedFilesAreErrors) {
    EXPECT_EQ(ErrorOf("cb(\n[[\"_1000001\",\"a\"\n"), "100.json, line 3: expected ']'");
    EXPECT_EQ(ErrorOf("cb(\n[[\"_1000001\",\"\\u12\"]]\n);"),
              "100.json, line 2: a \\u escape needs four hex digits");
    EXPECT_EQ(ErrorOf("cb(\n[[\"_1000001\",\"\\x\"]]\n);"),
              "100.json, line 2: an unknown escape \\x");
    EXPECT_EQ(ErrorOf("[[\"_1000001\"]]"), "100.json, line 1: no \"(\" after the callback name");
    EXPECT_EQ(ErrorOf("cb([[\"_1000001\",\"a\",\"b\",\"c\",\"d\",\"e\"]]);x"),
              "100.json, line 1: text after the closing \")\"");
    // Errors about content count rows from 1 instead; here the code after the underscore has only
    // six digits.
    EXPECT_EQ(ErrorOf("cb([[\"_100001\",\"a\",\"b\",\"c\",\"d\",\"e\"]]);"),
              "100.json, row 1: the postal code \"100001\" is not 7 digits");
    // The one-field first row draws no error, while the second row, with three fields, does.
    EXPECT_EQ(ErrorOf("cb([[\"_000\"],[\"_1000001\",\"a\",\"b\"]]);"),
              "100.json, row 2: 3 fields where a row has at least 6");
}

TEST(JpostalJsonReaderTest, FolderWithoutDataFilesIsAnError) {
    std::vector<PostalRecord> records;
    test::TemporaryFolder folder;
    // Both an empty folder and a folder that does not exist are errors.
    EXPECT_THROW(ReadJpostalJsonFolder(folder.Path(), records), InputError);
    EXPECT_THROW(ReadJpostalJsonFolder(folder / "missing", records), InputError);
}

}  // namespace
}  // namespace kelvora
