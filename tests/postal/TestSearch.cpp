/*
 * Checks the search pieces on small inputs. BuildSearchTerms turns a keyword into two normalized
 * terms, and RecordMatches tests one record against them. ResultLine formats a record for the
 * result list. FindMatches scans a RecordStore, returns the matching indices and reports each
 * examined index.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "desktop/AnsiCodec.h"
#include "postal/Search.h"

namespace kelvora {
namespace {

// The keyword is normalized (full-width digits to ASCII, hiragana to half-width katakana, the
// ideographic space to a space) and every hyphen is removed. It is then split at the first space:
// term1 is before it, and term2 is the rest with later spaces kept. "-a- b" gives "a" and "b".
TEST(BuildSearchTerms, RemovesHyphensThenSplitsAtTheFirstSpace) {
    const struct {
        std::u16string keyword, term1, term2;
    } cases[] = {
        {u"100-0001", u"1000001", u""},
        {u"１００－０００１", u"1000001", u""},
        {u"---", u"", u""},
        {u" 千代田", u"", u"千代田"},
        {u" ", u"", u""},
        {u"ちば　中央", u"ﾁﾊﾞ", u"中央"},
        {u"100-0001 千代田", u"1000001", u"千代田"},
        {u"a b  c", u"a", u"b  c"},
        {u"-a- b", u"a", u"b"},
    };
    for (const auto& c : cases) {
        const SearchTerms terms = BuildSearchTerms(c.keyword);
        EXPECT_EQ(terms.term1, c.term1) << ToUtf8(c.keyword);
        EXPECT_EQ(terms.term2, c.term2) << ToUtf8(c.keyword);
    }
}

// A record matches when it contains both terms, in any order and possibly overlapping. An empty
// term is found in any non-empty record but not in an empty one.
TEST(RecordMatches, BothTermsInAnyOrderAndEmptyRules) {
    const SearchTerms both{u"中央", u"ﾁﾊﾞ"};
    EXPECT_TRUE(RecordMatches(u"ﾁﾊﾞ中央", both));
    EXPECT_TRUE(RecordMatches(u"中央ﾁﾊﾞ", both));
    EXPECT_FALSE(RecordMatches(u"中央", both));
    EXPECT_TRUE(RecordMatches(u"abc", {u"ab", u"bc"})) << "the terms may overlap";
    EXPECT_TRUE(RecordMatches(u"x", {u"", u""})) << "empty terms are in every non-empty record";
    EXPECT_FALSE(RecordMatches(u"", {u"", u""})) << "an empty record contains nothing";
    EXPECT_FALSE(RecordMatches(u"ABC", {u"abc", u""})) << "case-sensitive";
}

// As the cases show, the line is the first three characters, a hyphen, then everything from the
// fourth character except the last seven. For "1234567890", that leaves "123-" plus nothing; with
// one more character, "123-4".
TEST(ResultLine, ShowsCodeWithHyphenSeparatorAndAddressWithoutTheTail) {
    const struct {
        std::u16string record, line;
    } cases[] = {
        {u"1000001 東京都千代田区千代田　　　　　　　", u"100-0001 東京都千代田区千代田"},
        {u"1000001,東京都ABCDEFG", u"100-0001,東京都"},
        {u"1234567 abcdefg", u"123-4567 "},
        {u"1234567890", u"123-"},
        {u"12345678901", u"123-4"},
        {u"12345", u"123-"},
        {u"1", u"1-"},
        {u"", u"-"},
    };
    for (const auto& c : cases) EXPECT_EQ(ResultLine(c.record), c.line) << ToUtf8(c.record);
}

// Records 0 "千葉県千葉市中央区", 1 blank, 2 "東京都中央区" and 3 "千葉県中央" are searched with the terms 千葉 and 中央.
// Only 0 and 3 hold both. The progress indices must rise and end at the last record, 3.
TEST(FindMatches, ListsMatchesInFileOrderAndReportsProgressToTheLastRecord) {
    RecordStore store;
    store.Load(u"2600001 千葉県千葉市中央区\r\n\r\n1000001 東京都中央区\r\n2600013 千葉県中央\r\n",
               "x");
    std::vector<size_t> examined;
    const auto matches = FindMatches(store, BuildSearchTerms(u"千葉　中央"),
                                     [&](size_t i) { examined.push_back(i); });
    EXPECT_EQ(matches, (std::vector<std::uint32_t>{0, 3}));
    ASSERT_FALSE(examined.empty());
    EXPECT_TRUE(std::is_sorted(examined.begin(), examined.end()));
    EXPECT_EQ(examined.back(), 3u);
    // "-" leaves two empty terms, which every non-empty record holds, so all records but the blank
    // one match.
    EXPECT_EQ(FindMatches(store, BuildSearchTerms(u"-"), [](size_t) {}).size(), 3u)
        << "hyphens alone list every non-empty record";
}

}  // namespace
}  // namespace kelvora
