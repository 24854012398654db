/*
 * Checks AddressMatcher against the fixture index. Each case gives an address as it might be
 * written and the expected code, match level name and space-joined candidate codes. One matcher is
 * built once and shared by every test. The cases cover towns found with or without prefecture or
 * city, ties broken by notes or a leading postal code, short, doubled and extended names, former
 * municipalities, near misses, company names, Kyoto street phrases, building floors and offices,
 * kana-only addresses, and the unmatched rest of the address.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "AddressFixture.h"
#include "address/AddressMatcher.h"

namespace kelvora {
namespace {

const AddressMatcher& Matcher() {
    // A function-local static is built on first use, with C++ making that start-up thread-safe;
    // later calls reuse the parsed index.
    static const AddressMatcher matcher(
        ParseAddressIndex(test::FixtureIndexText(), "qlKEN_ALL.index.tsv"));
    return matcher;
}

// Codes are joined by single spaces with no trailing one, so "" means no candidates at all.
std::string Candidates(const AddressMatch& match) {
    std::string text;
    for (const auto& code : match.candidates) {
        if (!text.empty()) text += ' ';
        text += ToUtf8(code);
    }
    return text;
}

struct Case {
    std::u16string address;
    // A town level with an empty code and a non-empty candidate list is how an undecided town
    // shows.
    std::string code, level, candidates;
};

void ExpectMatches(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        const AddressMatch match = Matcher().Match(c.address);
        EXPECT_EQ(ToUtf8(match.code), c.code) << ToUtf8(c.address);
        EXPECT_EQ(MatchLevelName(match.level), c.level) << ToUtf8(c.address);
        EXPECT_EQ(Candidates(match), c.candidates) << ToUtf8(c.address);
    }
}

TEST(AddressMatcher, FindsPrefectureCityAndTown) {
    // Two cities sharing a name in different prefectures stay undecided until the town, or a
    // written prefecture, leaves one. The prefecture may be written in full, short or not at all.
    ExpectMatches({
        {u"東京都千代田区千代田1-1", "1000001", "town", ""},
        {u"千代田区千代田1-1", "1000001", "town", ""},
        {u"東京千代田区千代田", "1000001", "town", ""},
        {u"千葉市川市八幡2-3", "2720021", "town", ""},  // 千葉県市川市, not 千葉市
        {u"千葉市中央区中央1", "2600013", "town", ""},
        {u"滋賀県多賀町多賀1", "5221341", "town", ""},  // 郡 left out
        {u"滋賀県犬上郡多賀町大字多賀1", "5221341", "town", ""},
        {u"広島県府中市本町1", "7260004", "town", ""},
        {u"府中市宮町1", "1830023", "town", ""},  // the town decides the prefecture
        {u"府中市本町1", "", "town", "1830027 7260004"},
        {u"〒100-0001 東京都千代田区千代田１－１", "1000001", "town", ""},
        {u"長野県駒ケ根市赤穂", "3994301", "town", ""},
        {u"和歌山市7番町", "6408137", "town", ""},
    });
}

TEST(AddressMatcher, NamesTheFirstRecordOfEachCandidate) {
    // candidateRecords runs parallel to candidates. Each entry must be the first row, in AllRows
    // order, that carries that candidate's code.
    const AddressMatch match = Matcher().Match(u"府中市本町1");
    ASSERT_EQ(match.candidateRecords.size(), match.candidates.size());
    for (size_t i = 0; i < match.candidates.size(); ++i) {
        const std::vector<AddressRow> rows = Matcher().Index().AllRows();
        const auto first = std::find_if(rows.begin(), rows.end(), [&](const AddressRow& row) {
            return row.code == match.candidates[i];
        });
        ASSERT_NE(first, rows.end());
        EXPECT_EQ(match.candidateRecords[i], first->record) << ToUtf8(match.candidates[i]);
    }
}

TEST(AddressMatcher, GivesTheMunicipalityOrThePrefectureWhereTheTownOrCityIsMissing) {
    // An unknown town gives the city level with the municipality's own code, and an unknown city
    // gives the prefecture level with no code. Nothing recognised, the empty input included, gives
    // none.
    ExpectMatches({
        {u"東京都千代田区どこにもない町1", "1000000", "city", ""},
        {u"北海道札幌市中央区", "0600000", "city", ""},
        {u"東京都どこにもない市", "", "prefecture", ""},
        {u"どこでもない", "", "none", ""},
        {u"", "", "none", ""},
    });
}

TEST(AddressMatcher, DecidesBetweenTheCodesOfOneTownByItsNotes) {
    // One town with several codes is split by the notes on its rows, such as ranges of blocks or
    // numbers. A number that fits no single note, or no number at all, leaves every code as a
    // candidate.
    ExpectMatches({
        {u"北海道札幌市中央区北一条西2丁目1", "0600001", "town", ""},
        {u"札幌市中央区北1条西20-1-1", "0640821", "town", ""},
        {u"札幌市中央区北1条西", "", "town", "0600001 0640821"},
        {u"岩手県宮古市川井第10地割5", "0282402", "town", ""},
        {u"岩手県宮古市川井第12地割5", "0282499", "town", ""},
        {u"岩手県宮古市川井", "", "town", "0282402 0282499"},
        {u"沖縄県与那国町与那国1丁目2", "9071801", "town", ""},
        {u"沖縄県与那国町与那国123番地", "9071802", "town", ""},
        {u"沖縄県与那国町与那国1-2", "", "town", "9071801 9071802"},
        {u"豊明市新田町吉池2-3", "4701116", "town", ""},  // the part named, not the rest
        {u"豊明市新田町2-3", "4701112", "town", ""},
    });
}

TEST(AddressMatcher, ReadsTheNumberRightAfterTheMunicipalityByItsNotes) {
    // With no town after the municipality, the number that follows is tried against the notes on
    // the municipality's own rows. The level stays city, but the code can be a specific one; with
    // no number, the municipality's own code is given.
    ExpectMatches({
        {u"香川県仲多度郡琴平町100", "7660002", "city", ""},
        {u"香川県仲多度郡琴平町４２７番地", "7660001", "city", ""},
        {u"琴平町1000", "7660001", "city", ""},
        {u"香川県仲多度郡琴平町", "7660000", "city", ""},
    });
}

TEST(AddressMatcher, ReadsAWardWithoutItsCityAndACityWithoutItsWard) {
    // A ward without its city is found by the ward and town, and a ward name used in two cities is
    // decided by the town. A city without its ward is found through the town.
    ExpectMatches({
        {u"名東区一社2-5", "4650093", "town", ""},
        {u"愛知県名東区一社2-5", "4650093", "town", ""},
        {u"中央区天神2-3-2", "8100001", "town", ""},  // not Tokyo's 中央区
        {u"中央区銀座7-5-5", "1040061", "town", ""},
        {u"福岡県福岡市大橋1-9-16", "8150033", "town", ""},
        {u"福岡市南区大橋1", "8150033", "town", ""},
        {u"愛知県名古屋名東区一社2-5", "4650093", "town", ""},  // without the city's 市
    });
}

TEST(AddressMatcher, ReadsTownsWrittenWithMoreOrLessThanTheirNames) {
    // Optional prefixes and suffixes may be added or left out. A repeated prefecture or city is
    // read once. A longer name after a match is not taken for the shorter town, and a
    // one-character 字 name is not read as one.
    ExpectMatches({
        {u"愛知県西尾市一色町大字開正1", "4440421", "town", ""},
        {u"愛知県西尾市一色町字開正1", "4440421", "town", ""},
        {u"香川県仲多度郡琴平町字100", "7660000", "city", ""},
        {u"広島県府中市府中1", "7260005", "town", ""},     // 府中町 without its 町
        {u"札幌市中央区北1西2-1", "0600001", "town", ""},  // 北1条西 without its 条
        {u"札幌市中央区北１西２５丁目", "0640821", "town", ""},
        {u"東京都府中宮町1", "1830023", "town", ""},                // the city without its 市
        {u"東京都東京都千代田区千代田1-1", "1000001", "town", ""},  // the prefecture twice
        {u"千代田区千代田区千代田1-1", "1000001", "town", ""},      // the city twice
        {u"愛知県一社2-5", "4650093", "town", ""},                  // the city left out
        {u"愛知県西尾市開正1", "4440421", "town", ""},  // the old town in front left out
        {u"愛知県西尾市開正寺1", "", "city", ""},       // more of a name after it: not 開正
        {u"茨城県筑西市字上八町甲95-1", "3080021", "town", ""},  // a 字 name before the town
        {u"佐賀県伊万里市二里町大里字中町乙127", "8480035", "town", ""},  // and inside it
        {u"長野県長野市大字長野元善町492", "", "city", ""},  // a 大字 name stays: not 大町
        {u"茨城県筑西市字南甲95", "", "city", ""},           // one character is no 字 name
        {u"三重県名張市鴻之台1-15", "5180701", "town", ""},  // 鴻之台１番町 as a number
        {u"高知県高知市高埇14-3", "7800071", "town", ""},    // kanji for Japan Post's kana
        {u"高知県高知市高埇", "", "city", ""},               // and no numbers: not read
    });
}

TEST(AddressMatcher, PicksACandidateByTheCodeWrittenInFrontAndNeverOverridesTheAddress) {
    // A written code is compared with the candidates as a prefix, three, five or seven digits
    // long. It only narrows an undecided match: a code that fits none leaves the candidates, and a
    // town the address decides outright keeps its code.
    ExpectMatches({
        {u"〒726 府中市本町1", "7260004", "town", ""},     // an old code of three digits
        {u"〒183-00 府中市本町1", "1830027", "town", ""},  // of five
        {u"7260004 府中市本町1", "7260004", "town", ""},
        {u"〒100 府中市本町1", "", "town", "1830027 7260004"},  // fits none
        {u"〒726 府中市宮町1", "1830023", "town", ""},
        {u"〒7260004 東京都府中市宮町1", "1830023", "town", ""},
    });
    // place names the chosen candidate's own prefecture, city and town, not the other candidate's.
    EXPECT_EQ(ToUtf8(Matcher().Match(u"〒726 府中市本町1").place), "広島県府中市本町");
}

TEST(AddressMatcher, ReadsFormerMunicipalitiesAndSaysSo) {
    // formerName carries the old municipality as read from the address. It is empty when the
    // address uses the current name.
    const struct {
        std::u16string address;
        std::string code, former;
    } cases[] = {
        {u"静岡県清水市旭町6-8", "4240822", "清水市"},            // a town kept under the ward
        {u"愛知県幡豆郡一色町開正1", "4440421", "幡豆郡一色町"},  // the old name kept in front
        {u"一色町開正1", "4440421", "幡豆郡一色町"},
        {u"静岡県浜松市中区泉3-1-58", "4338124", "浜松市中区"},  // a renamed ward
        {u"静岡県中区泉3-1-58", "4338124", "浜松市中区"},        // and without its city
        {u"静岡県静岡市清水区旭町6-8", "4240822", ""},
    };
    for (const auto& c : cases) {
        const AddressMatch match = Matcher().Match(c.address);
        EXPECT_EQ(ToUtf8(match.code), c.code) << ToUtf8(c.address);
        EXPECT_EQ(ToUtf8(match.formerName), c.former) << ToUtf8(c.address);
    }
}

TEST(AddressMatcher, GivesATownOneCharacterAwayAsACandidateAndNoCode) {
    // A town one substituted character away is offered as a candidate with level near and no code.
    // Extra text after a whole town name still matches, while a cut-short name falls back to the
    // city.
    ExpectMatches({
        {u"東京都千代田区千代本1-1", "", "near", "1000001"},    // a character in its place
        {u"東京都千代田区千代田田1-1", "1000001", "town", ""},  // the town, then more
        {u"東京都千代田区千代1-1", "1000000", "city", ""},      // cut short: another place
        {u"東京都千代田区千代田町1-1", "1000001", "town", ""},
        {u"東京都千代田区どこにもない町1", "1000000", "city", ""},
    });
}

TEST(AddressMatcher, ReadsTheAddressAfterACompanysName) {
    // Corporate words and a company name before or after the address are skipped; a company name
    // with no address gives none.
    ExpectMatches({
        {u"株式会社ケルヴォラ 東京都中央区銀座7-5-5", "1040061", "town", ""},
        {u"(株)ケルヴォラ東京都中央区銀座7-5-5", "1040061", "town", ""},
        {u"医療法人社団ケルヴォラ会中央区銀座7-5-5", "1040061", "town", ""},
        {u"東京都中央区銀座7-5-5 株式会社ケルヴォラ", "1040061", "town", ""},
        {u"株式会社ケルヴォラ", "", "none", ""},
    });
}

TEST(AddressMatcher, ReadsKyotoStreetPhrasesBeforeOrAfterTheTown) {
    // A street phrase before the town or in brackets after it picks between same-named towns;
    // without one, both stay candidates.
    ExpectMatches({
        {u"京都市中京区釜座通竹屋町下る亀屋町123", "6040094", "town", ""},
        {u"京都市中京区亀屋町（夷川通堺町東入ル）", "6040811", "town", ""},
        {u"京都府京都市中京区堺町通り夷川下ル亀屋町", "6040811", "town", ""},
        {u"京都市中京区亀屋町123", "", "town", "6040094 6040811"},
        {u"京都市中京区寺町三条下ル永楽町224", "6048071", "town", ""},  // 寺町 is the street
        {u"京都市中京区寺町1", "6048244", "town", ""},  // 元本能寺町 without its old town
    });
}

TEST(AddressMatcher, GivesABuildingsFloorAndAnOfficeOnlyWhenNamed) {
    // A floor number picks that floor's code, and "地下1階" shares the no-floor code. A floor too
    // large to read falls back to that same code. An office's code is given only when its name
    // follows the address or its code leads it.
    ExpectMatches({
        {u"東京都千代田区丸の内2-7-2", "1000005", "town", ""},
        {u"東京都千代田区丸の内2-7-2 JPタワー 10F", "1006310", "town", ""},
        {u"東京都千代田区丸の内2-7-2 JPタワー 1階", "1006301", "town", ""},
        {u"東京都千代田区丸の内2-7-2 JPタワー 地下1階", "1006390", "town", ""},
        {u"東京都千代田区丸の内2-7-2 JPタワー", "1006390", "town", ""},
        {u"東京都千代田区丸の内JPタワー10階", "1006310", "town", ""},
        {u"東京都千代田区丸の内2-7-2 JPタワー 99999999999F", "1006390", "town", ""},
        {u"東京都千代田区丸の内2-7-2 日本郵便株式会社", "1008798", "town", ""},
        {u"〒1008798 東京都千代田区丸の内2-7-2", "1008798", "town", ""},
    });
}

TEST(AddressMatcher, ReadsAddressesWrittenInKana) {
    // Addresses written wholly in kana are matched by reading, with numerals written as digits or
    // spelled out in kana. A town whose own name reads as a numeral is still matched as that town.
    ExpectMatches({
        {u"とうきょうとちよだくちよだ1-1", "1000001", "town", ""},
        {u"チヨダクチヨダ", "1000001", "town", ""},
        {u"ほっかいどうさっぽろしちゅうおうくきた1じょうにし2-1", "0600001", "town", ""},
        {u"しがけんたがちょうたが", "5221341", "town", ""},
        {u"ふちゅうしほんまち", "", "town", "1830027 7260004"},
        {u"とうきょうとちよだくちよだ1丁目1番", "1000001", "town", ""},             // kanji units
        {u"おきなわけんよなぐにちょうよなぐににちょうめ1", "9071801", "town", ""},  // spelled
        {u"おきなわけんよなぐにちょうよなぐに1ちょうめ2", "9071801", "town", ""},
        {u"さいたまけんあげおしいっちょうめ1", "3620046", "town", ""},  // a town so named
        {u"ほっかいどうさっぽろしちゅうおうくきた1じょうにし25丁目3", "0640821", "town", ""},
    });
}

TEST(AddressMatcher, KeepsTheRestOfTheAddressAsWritten) {
    // rest is the input from where the place ends, with the separating space dropped and the
    // full-width digits and spaces kept. place is built from the matched record's names, not from
    // the input.
    const AddressMatch match = Matcher().Match(u"東京都千代田区千代田　１－１　ビル３Ｆ");
    EXPECT_EQ(match.rest, u"１－１　ビル３Ｆ");
    EXPECT_EQ(match.place, u"東京都千代田区千代田");
    EXPECT_EQ(match.record, 6);
}

}  // namespace
}  // namespace kelvora
