/*
 * Table-driven tests of CleanTownArea, which turns a municipality and a raw town-area field into
 * just the place name, and of SplitTownNote. Each TownCase runs as its own test, named after its
 * name field. The cases show three outcomes: the town kept as it is; a bracketed note or range
 * dropped, or a floor unbracketed; or an empty result where the field is a note, a list or a range
 * rather than a single place.
 */
#include <gtest/gtest.h>

#include "desktop/AnsiCodec.h"
#include "prepare/CleanTownArea.h"

namespace kelvora {
namespace {

// One row of the table. The city is given because several notes repeat the municipality's own
// name, and expected is empty where nothing names a place.
struct TownCase {
    const char* name;
    std::u16string_view city;
    std::u16string_view town;
    std::u16string_view expected;
};

// Lets gtest print a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const TownCase& c, std::ostream* os) { *os << c.name; }

class CleanTownAreaTest : public testing::TestWithParam<TownCase> {};

TEST_P(CleanTownAreaTest, GivesThePlaceName) {
    const TownCase& c = GetParam();
    // The comparison is done in UTF-8 so that failures print readable text.
    EXPECT_EQ(ToUtf8(CleanTownArea(c.city, c.town)), ToUtf8(c.expected));
}

// 一円 alone, or after 大字, is a real place and is kept; only the municipality's own name followed by
// 一円 empties the town. 二階平 shows that 階 in a place name is not taken as a floor.
const TownCase kTownCases[] = {
    {"PlainTownIsKept", u"千代田区", u"千代田", u"千代田"},
    {"NotListedNoteIsEmpty", u"札幌市中央区", u"以下に掲載がない場合", u""},
    {"NextComesBlockNumberIsEmpty", u"猿島郡境町", u"境町の次に番地がくる場合", u""},
    {"NextComesBlockRangeIsEmpty", u"北都留郡小菅村", u"小菅村の次に６６４番地以降がくる場合", u""},
    {"NextComesBlockRangeOfAPartIsEmpty", u"仲多度郡琴平町",
     u"琴平町の次に１〜４２６番地がくる場合（川東）", u""},
    {"WholeMunicipalityIsEmpty", u"利島村", u"利島村一円", u""},
    {"WholeMunicipalityWithCountyIsEmpty", u"吉野郡十津川村", u"十津川村一円", u""},
    {"IchienAsRealPlaceNameIsKept", u"犬上郡多賀町", u"一円", u"一円"},
    {"IchienOfAnotherPlaceIsKept", u"犬上郡多賀町", u"大字一円", u"大字一円"},
    {"FloorIsUnbracketed", u"千代田区", u"大手町ＪＡビル（１階）", u"大手町ＪＡビル１階"},
    {"TwoDigitFloorIsUnbracketed", u"千代田区", u"大手町ＪＡビル（３７階）",
     u"大手町ＪＡビル３７階"},
    {"HighRiseBeforeFloorIsDropped", u"名古屋市中村区",
     u"名駅ミッドランドスクエア（高層棟）（１階）", u"名駅ミッドランドスクエア１階"},
    {"HighRiseBeforeUnbracketedFloorIsDropped", u"名古屋市中村区",
     u"名駅ミッドランドスクエア（高層棟）１階", u"名駅ミッドランドスクエア１階"},
    {"UnknownFloorKeepsBuilding", u"千代田区", u"大手町ＪＡビル（地階・階層不明）",
     u"大手町ＪＡビル"},
    {"HighRiseAndUnknownFloorKeepBuilding", u"名古屋市中村区",
     u"名駅ミッドランドスクエア（高層棟）（地階・階層不明）", u"名駅ミッドランドスクエア"},
    {"ExceptBuildingsIsDropped", u"千代田区", u"霞が関（次のビルを除く）", u"霞が関"},
    {"ChomeNoteIsDropped", u"仙台市青葉区", u"一番町（丁目）", u"一番町"},
    {"BanchiNoteIsDropped", u"函館市", u"浅野町（番地）", u"浅野町"},
    {"OtherNoteIsDropped", u"千歳市", u"協和（その他）", u"協和"},
    {"WholeAreaNoteIsDropped", u"福島市", u"瀬上町（全域）", u"瀬上町"},
    {"BlockListIsDropped", u"前橋市", u"富士見町（１４５、１６９番地）", u"富士見町"},
    {"ChomeRangeIsDropped", u"札幌市中央区", u"大通西（１～１９丁目）", u"大通西"},
    {"ExceptionListIsDropped", u"岩手郡葛巻町",
     u"葛巻（第４０地割「５７番地１２５、１７６を除く」～第４５地割）", u"葛巻"},
    {"NestedNoteIsDroppedWhole", u"千代田区", u"丸の内（ＪＰタワー（高層部）を除く）", u"丸の内"},
    {"LandDivisionRangeIsTrimmed", u"九戸郡洋野町", u"種市第１地割～第３地割", u"種市"},
    {"LandDivisionWithoutDaiIsTrimmed", u"和賀郡西和賀町", u"杉名畑４４地割", u"杉名畑"},
    {"ListOfPlacesIsEmpty", u"松本市", u"甲、乙", u""},
    {"RangeOutsideBracketsIsEmpty", u"松本市", u"城西１～３丁目", u""},
    {"BracketInTheMiddleIsEmpty", u"松本市", u"城西（北）町", u""},
    {"FloorWordInPlaceNameIsKept", u"三戸郡五戸町", u"二階平", u"二階平"},
};

// The name generator uses each case's name, so the names must be unique and made only of
// characters allowed in test names.
INSTANTIATE_TEST_SUITE_P(Towns, CleanTownAreaTest, testing::ValuesIn(kTownCases),
                         [](const testing::TestParamInfo<TownCase>& info) {
                             return info.param.name;
                         });

// When the whole field is a note about the municipality, the town is empty and the note holds the
// field unchanged, brackets included.
TEST(SplitTownNote, KeepsAMunicipalityNoteWholeAsTheNote) {
    const std::u16string note = u"琴平町の次に１〜４２６番地がくる場合（川東）";
    const TownAndNote split = SplitTownNote(u"仲多度郡琴平町", note);
    EXPECT_EQ(ToUtf8(split.town), "");
    EXPECT_EQ(ToUtf8(split.note), ToUtf8(note));
}

}  // namespace
}  // namespace kelvora
