/*
 * Checks the table of former municipalities returned by FormerMunicipalities. A helper searches
 * the table for one exact triple of prefecture, former name and current name. The test then
 * asserts that sample rows are present, that no header row was read in, and that no row has an
 * empty field.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "address/FormerMunicipalities.h"
#include "desktop/AnsiCodec.h"

namespace kelvora {
namespace {

// A row counts only when all three fields match exactly, so a former name that now belongs to two
// places needs one row for each.
bool Lists(std::u16string_view prefecture, std::u16string_view former,
           std::u16string_view current) {
    const auto table = FormerMunicipalities();
    return std::any_of(table.begin(), table.end(), [&](const FormerMunicipality& row) {
        return row.prefecture == prefecture && row.former == former && row.current == current;
    });
}

TEST(FormerMunicipalities, HoldJapanPostsChangesAndTheOnesAddedToThem) {
    EXPECT_TRUE(Lists(u"愛知県", u"幡豆郡一色町", u"西尾市"));
    EXPECT_TRUE(Lists(u"秋田県", u"由利郡象潟町", u"にかほ市"));  // a row written without quotes
    EXPECT_TRUE(Lists(u"静岡県", u"清水市", u"静岡市清水区"));
    EXPECT_TRUE(Lists(u"東京都", u"田無市", u"西東京市"));
    // Together with the row above, this shows that the table may hold the same former name twice,
    // once for each current ward.
    EXPECT_TRUE(Lists(u"静岡県", u"浜松市北区", u"浜松市中央区"));
    EXPECT_TRUE(Lists(u"静岡県", u"浜松市北区", u"浜松市浜名区"));
    EXPECT_FALSE(Lists(u"都道府県", u"変更前", u"変更後"));  // no header
    // Every row is scanned, and its former name is printed on failure so the faulty row can be
    // found.
    for (const FormerMunicipality& row : FormerMunicipalities()) {
        EXPECT_FALSE(row.prefecture.empty() || row.former.empty() || row.current.empty())
            << ToUtf8(row.former);
    }
}

}  // namespace
}  // namespace kelvora
