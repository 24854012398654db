/*
 * Checks AddressAnswerOf and RecordFieldsOf, which turn a match into UTF-8 answer fields. These
 * are the code with a hyphen after three digits, the record split into prefecture, city, town,
 * readings, office and address by the index, plus the level, rest, a reason when no code is given,
 * and the fields of each candidate. The store's office line is rewritten to the preparation tool's
 * form so the office name can be told apart from its street. Without an index only the code and
 * the whole address are filled.
 */
#include <gtest/gtest.h>

#include "AddressFixture.h"
#include "address/AnswerFields.h"

namespace kelvora {
namespace {

// The fixture's records, with the office's line written as the preparation tool writes it:
// its street, a full-width space and its name before the office's trailing field.
const RecordStore& Store() {
    // The lambda runs once for the static. If the fixture lacks that office line, find gives npos
    // and replace throws std::out_of_range, failing every test here.
    static const RecordStore store = [] {
        std::u16string text = test::FixtureDataText();
        const std::u16string office =
            u"1008798 東京都千代田区丸の内日本郵便　株式会社　　　　　　　";
        text.replace(text.find(office), office.size(),
                     u"1008798 東京都千代田区丸の内２丁目７－２　日本郵便　株式会社（大口事業所）");
        RecordStore loaded;
        loaded.Load(std::move(text), "qlKEN_ALL.CSV");
        return loaded;
    }();
    return store;
}

const AddressMatcher& Matcher() {
    static const AddressMatcher matcher(
        ParseAddressIndex(test::FixtureIndexText(), "qlKEN_ALL.index.tsv"));
    return matcher;
}

AddressAnswer Answer(std::u16string_view address) {
    // The index passed is the matcher's own, so the split follows the same rows the match was made
    // from.
    return AddressAnswerOf(Store(), Matcher().Index(), address, Matcher().Match(address));
}

// "100-0001" shows the hyphen put after the third digit. address joins the three place names, and
// rest keeps only what follows them.
TEST(AnswerFields, SplitsTheMatchedRecordAsTheIndexDoes) {
    const AddressAnswer answer = Answer(u"東京都千代田区千代田1-1");
    EXPECT_EQ(answer.input, "東京都千代田区千代田1-1");
    EXPECT_EQ(answer.code, "100-0001");
    EXPECT_EQ(answer.record.code, "100-0001");
    EXPECT_EQ(answer.record.prefecture, "東京都");
    EXPECT_EQ(answer.record.city, "千代田区");
    EXPECT_EQ(answer.record.town, "千代田");
    EXPECT_EQ(answer.record.prefectureReading, "トウキョウト");
    EXPECT_EQ(answer.record.cityReading, "チヨダク");
    EXPECT_EQ(answer.record.townReading, "チヨダ");
    EXPECT_EQ(answer.record.office, "");
    EXPECT_EQ(answer.record.address, "東京都千代田区千代田");
    EXPECT_EQ(answer.level, "town");
    EXPECT_EQ(answer.rest, "1-1");
    EXPECT_EQ(answer.reason, "");
    EXPECT_TRUE(answer.candidates.empty());
}

TEST(AnswerFields, GivesEachCandidateItsRecordAndNoCodeOrRecordOfItsOwn) {
    // An undecided match leaves the top-level code and record empty and gives the reason
    // "undecided". Each candidate, in the matcher's order, carries its own full record.
    const AddressAnswer answer = Answer(u"府中市本町1");
    EXPECT_EQ(answer.code, "");
    EXPECT_EQ(answer.record.code, "");
    EXPECT_EQ(answer.record.address, "");
    EXPECT_EQ(answer.reason, "undecided");
    ASSERT_EQ(answer.candidates.size(), 2u);
    EXPECT_EQ(answer.candidates[0].code, "183-0027");
    EXPECT_EQ(answer.candidates[0].prefecture, "東京都");
    EXPECT_EQ(answer.candidates[0].address, "東京都府中市本町");
    EXPECT_EQ(answer.candidates[1].code, "726-0004");
    EXPECT_EQ(answer.candidates[1].prefecture, "広島県");
    EXPECT_EQ(answer.candidates[1].townReading, "ホンマチ");
}

TEST(AnswerFields, GivesTheOfficesNameApartFromItsAddress) {
    // Record 11 is the office row. The office name comes without the bracketed trailing field, and
    // the address stops at the street.
    const RecordFields office = RecordFieldsOf(Store(), Matcher().Index(), 11);
    EXPECT_EQ(office.code, "100-8798");
    EXPECT_EQ(office.office, "日本郵便　株式会社");
    EXPECT_EQ(office.address, "東京都千代田区丸の内２丁目７－２");
}

TEST(AnswerFields, LeavesTheSplitEmptyWithoutAnIndex) {
    // {} passes an empty index, so nothing can be split. The code is still formatted, and address
    // is the whole line after the code, office name included, without the bracketed trailing
    // field.
    const RecordFields office = RecordFieldsOf(Store(), {}, 11);
    EXPECT_EQ(office.code, "100-8798");
    EXPECT_EQ(office.prefecture, "");
    EXPECT_EQ(office.office, "");
    EXPECT_EQ(office.address, "東京都千代田区丸の内２丁目７－２　日本郵便　株式会社");
}

TEST(AnswerFields, NamesWhyNoCodeWasGiven) {
    // Any non-empty code gives no reason. With an empty code the reason goes by level: none gives
    // no_prefecture, prefecture gives no_city, city and near give no_town, and town gives
    // undecided.
    const struct {
        MatchLevel level;
        std::u16string code;
        std::string_view reason;
    } cases[] = {
        {MatchLevel::Town, u"1000001", ""},       {MatchLevel::City, u"1000000", ""},
        {MatchLevel::None, u"", "no_prefecture"}, {MatchLevel::Prefecture, u"", "no_city"},
        {MatchLevel::City, u"", "no_town"},       {MatchLevel::Near, u"", "no_town"},
        {MatchLevel::Town, u"", "undecided"},
    };
    for (const auto& c : cases) {
        // Only level and code are set; every other field of the match keeps its default.
        AddressMatch match;
        match.level = c.level;
        match.code = c.code;
        EXPECT_EQ(AddressReason(match), c.reason) << MatchLevelName(c.level);
    }
}

}  // namespace
}  // namespace kelvora
