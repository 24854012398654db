/*
 * Tests the KEN_ALL reader. ReadKenAllFile reads the quirks fixture and a UTF-8 fixture into
 * PostalRecords, and PrepareRecords turns these into the lines the data file holds, so the
 * expected lines show what the reader mends. ErrorOf calls ReadKenAll on text in memory under the
 * name KEN_ALL.CSV and returns the InputError message, whose line number is where the reader found
 * the fault.
 */
#include <gtest/gtest.h>

#include "ToolsTestSupport.h"
#include "desktop/AnsiCodec.h"
#include "prepare/InputError.h"
#include "prepare/KenAllReader.h"
#include "prepare/PreparedFile.h"

namespace kelvora {
namespace {

using test::AreaLine;

// Comparing UTF-8 strings lets gtest print readable lines when the lists differ.
std::vector<std::string> Utf8Lines(const std::vector<std::u16string>& lines) {
    std::vector<std::string> out;
    for (const auto& line : lines) out.push_back(ToUtf8(line));
    return out;
}

TEST(KenAllReaderTest, QuirksFixtureGivesCleanAddresses) {
    std::vector<PostalRecord> records;
    ReadKenAllFile(test::Fixture("KEN_ALL_quirks.CSV"), records);
    // 34 lines: one town area split over three lines and one over two.
    EXPECT_EQ(records.size(), 31u);
    // PrepareRecords drops two repeats among the 31 records, leaving these 29 lines. The two
    // records of 4980000 differ in prefecture, so both stay.
    const std::vector<std::u16string> expected{
        AreaLine(u"0240341", u"岩手県和賀郡西和賀町杉名畑"),
        AreaLine(u"0285101", u"岩手県岩手郡葛巻町葛巻"),
        AreaLine(u"0285102", u"岩手県岩手郡葛巻町葛巻"),
        AreaLine(u"0287915", u"岩手県九戸郡洋野町種市"),
        AreaLine(u"0295513", u"岩手県和賀郡西和賀町甲子"),
        AreaLine(u"0295513", u"岩手県和賀郡西和賀町草井沢"),
        AreaLine(u"0400001", u"北海道函館市浅野町"),
        AreaLine(u"0600000", u"北海道札幌市中央区"),
        AreaLine(u"0600042", u"北海道札幌市中央区大通西"),
        AreaLine(u"0660005", u"北海道千歳市協和"),
        AreaLine(u"0792401", u"北海道空知郡南富良野町幾寅"),
        AreaLine(u"0792403", u"北海道空知郡南富良野町幾寅"),
        AreaLine(u"1000000", u"東京都千代田区"),
        AreaLine(u"1000013", u"東京都千代田区霞が関"),
        AreaLine(u"1000301", u"東京都利島村"),
        AreaLine(u"1006801", u"東京都千代田区大手町ＪＡビル１階"),
        AreaLine(u"1006837", u"東京都千代田区大手町ＪＡビル３７階"),
        AreaLine(u"1006890", u"東京都千代田区大手町ＪＡビル"),
        AreaLine(u"3060433", u"茨城県猿島郡境町"),
        AreaLine(u"3710001", u"群馬県前橋市富士見町"),
        AreaLine(u"3900001", u"長野県松本市"),
        AreaLine(u"4090211", u"山梨県北都留郡小菅村"),
        AreaLine(u"4506201", u"愛知県名古屋市中村区名駅ミッドランドスクエア１階"),
        AreaLine(u"4506290", u"愛知県名古屋市中村区名駅ミッドランドスクエア"),
        AreaLine(u"4980000", u"愛知県弥富市"),
        AreaLine(u"4980000", u"三重県桑名郡木曽岬町"),
        AreaLine(u"5220317", u"滋賀県犬上郡多賀町一円"),
        AreaLine(u"9600101", u"福島県福島市瀬上町"),
        AreaLine(u"9800811", u"宮城県仙台市青葉区一番町"),
    };
    EXPECT_EQ(Utf8Lines(PrepareRecords(records).lines), Utf8Lines(expected));
}

TEST(KenAllReaderTest, Utf8FileIsRecognised) {
    std::vector<PostalRecord> records;
    // The same call reads a UTF-8 file, with nothing telling it the encoding.
    ReadKenAllFile(test::Fixture("utf_ken_all_tokyo.csv"), records);
    EXPECT_EQ(Utf8Lines(PrepareRecords(records).lines),
              Utf8Lines({AreaLine(u"1000001", u"東京都千代田区千代田"),
                         AreaLine(u"1000005", u"東京都千代田区丸の内"),
                         AreaLine(u"1006501", u"東京都千代田区丸の内新丸の内ビルディング１階"),
                         AreaLine(u"1006590", u"東京都千代田区丸の内新丸の内ビルディング")}));
}

std::string ErrorOf(std::u16string_view text) {
    std::vector<PostalRecord> records;
    try {
        ReadKenAll(text, "KEN_ALL.CSV", records);
    } catch (const InputError& error) {
        return error.what();
    }
    return "no error";
}

TEST(KenAllReaderTest, MalformedRowsNameTheLine) {
    const std::u16string good =
        u"13101,\"100  "
        u"\",\"1000001\",\"ﾄｳｷｮｳﾄ\",\"ﾁﾖﾀﾞｸ\",\"ﾁﾖﾀﾞ\",\"東京都\",\"千代田区\",\"千代田\",0,0,0,0,"
        u"0,0\r\n";
    EXPECT_EQ(
        ErrorOf(good + u"13101,\"100  \",\"1000002\",\"ﾄｳｷｮｳﾄ\",\"ﾁﾖﾀﾞｸ\",\"東京都\",\"千代田区\","
                       u"\"皇居外苑\",0,0,0,0,0,0\r\n"),
        "KEN_ALL.CSV, line 2: 14 columns where KEN_ALL has 15");
    // A code of six digits is refused, with the line it stands on.
    EXPECT_EQ(
        ErrorOf(good + u"13101,\"100  \",\"100002\",\"ﾄｳｷｮｳﾄ\",\"ﾁﾖﾀﾞｸ\",\"ｺｳｷｮｶﾞｲｴﾝ\",\"東京都\","
                       u"\"千代田区\",\"皇居外苑\",0,0,0,0,0,0\r\n"),
        "KEN_ALL.CSV, line 2: the postal code \"100002\" is not 7 digits");
}

TEST(KenAllReaderTest, UnclosedTownAreaIsAnError) {
    // The town area opens "（" and the row ends with it still open, so the reader looks for the
    // rest on the rows that follow.
    const std::u16string opened =
        u"01224,\"066  \",\"0660005\",\"ﾎｯｶｲﾄﾞｳ\",\"ﾁﾄｾｼ\",\"ｷｮｳﾜ(88-2､\",\"北海道\",\"千歳市\","
        u"\"協和（８８－２、\",1,0,0,0,0,0\r\n";
    const std::u16string otherCode =
        u"01224,\"066  \",\"0660006\",\"ﾎｯｶｲﾄﾞｳ\",\"ﾁﾄｾｼ\",\"ｺﾏｻﾄ\",\"北海道\",\"千歳市\",\"駒里\","
        u"0,0,0,0,0,0\r\n";
    EXPECT_EQ(
        ErrorOf(opened),
        "KEN_ALL.CSV, line 1: the town area's \"（\" is not closed before the end of the file");
    // A following row of another code ends the search, and the message names that row's line.
    EXPECT_EQ(ErrorOf(opened + otherCode),
              "KEN_ALL.CSV, line 1: the town area's \"（\" is not closed before line 2");
}

}  // namespace
}  // namespace kelvora
