/*
 * Checks ComposePick, which turns a result's code, separator and address into the clipboard text
 * and the address text. The clipboard text is the code, with the mark before it when postalMark is
 * 1, and the separator and address after it when withAddress is not 0. With dropPrefecture not 0,
 * the prefecture is removed from the address in both texts. Caller mode keeps the clipboard text
 * to the bare code but still drops the prefecture from the address text.
 */
#include <gtest/gtest.h>

#include "desktop/AnsiCodec.h"
#include "pick/PickText.h"

namespace kelvora {
namespace {

// A result's code, separator and address.
struct Fields {
    // Views over string literals, which live for the whole run, so kTokyo can be constexpr.
    std::u16string_view code, separator, address;
};

constexpr Fields kTokyo{u"100-0001", u" ", u"東京都千代田区千代田"};

struct PickCase {
    const char* name;
    Fields fields;
    // Brace initialisation fills the fields in this order, so each case's four values follow it.
    PickOptions options;  // dropPrefecture, postalMark, withAddress, callerMode
    std::u16string clipboard;
    std::u16string address;
};

TEST(ComposePick, FollowsEveryOptionCombination) {
    // Dropping the prefecture removes three characters for names such as 東京都, 北海道 and 大阪府, and
    // four for 神奈川県 and 和歌山県. With an empty separator and address, nothing follows the code or
    // mark.
    const PickCase cases[] = {
        {"no options", kTokyo, {0, 0, 0, false}, u"100-0001", u"東京都千代田区千代田"},
        {"address",
         kTokyo,
         {0, 0, 1, false},
         u"100-0001 東京都千代田区千代田",
         u"東京都千代田区千代田"},
        {"mark and address",
         kTokyo,
         {0, 1, 1, false},
         u"〒100-0001 東京都千代田区千代田",
         u"東京都千代田区千代田"},
        {"mark alone", kTokyo, {0, 1, 0, false}, u"〒100-0001", u"東京都千代田区千代田"},
        {"prefecture dropped, address",
         kTokyo,
         {1, 0, 1, false},
         u"100-0001 千代田区千代田",
         u"千代田区千代田"},
        {"prefecture dropped, code only", kTokyo, {1, 0, 0, false}, u"100-0001", u"千代田区千代田"},
        {"four-character prefecture",
         {u"231-0001", u" ", u"神奈川県横浜市中区新港"},
         {1, 0, 1, false},
         u"231-0001 横浜市中区新港",
         u"横浜市中区新港"},
        {"和歌山県",
         {u"640-8001", u" ", u"和歌山県和歌山市"},
         {1, 0, 0, false},
         u"640-8001",
         u"和歌山市"},
        {"北海道",
         {u"060-0000", u" ", u"北海道札幌市中央区"},
         {1, 0, 0, false},
         u"060-0000",
         u"札幌市中央区"},
        {"大阪府",
         {u"530-0001", u" ", u"大阪府大阪市北区梅田"},
         {1, 0, 0, false},
         u"530-0001",
         u"大阪市北区梅田"},
        {"caller mode ignores mark and address",
         kTokyo,
         {0, 1, 1, true},
         u"100-0001",
         u"東京都千代田区千代田"},
        {"caller mode still drops the prefecture from the address",
         kTokyo,
         {1, 1, 1, true},
         u"100-0001",
         u"千代田区千代田"},
        // The grey value 2: "not 0" tests take it as checked, "is 1" tests as unchecked.
        {"value 2: mark not added", kTokyo, {0, 2, 0, false}, u"100-0001", u"東京都千代田区千代田"},
        {"value 2: address included",
         kTokyo,
         {0, 0, 2, false},
         u"100-0001 東京都千代田区千代田",
         u"東京都千代田区千代田"},
        {"value 2: prefecture dropped", kTokyo, {2, 0, 0, false}, u"100-0001", u"千代田区千代田"},
        {"a short line gives short texts", {u"123-", u"", u""}, {1, 1, 1, false}, u"〒123-", u""},
        {"an empty line", {u"", u"", u""}, {0, 0, 1, false}, u"", u""},
        {"an address of three characters or less is dropped whole",
         {u"123-4567", u",", u"東京都"},
         {1, 0, 1, false},
         u"123-4567,",
         u""},
    };
    for (const auto& c : cases) {
        const PickTexts texts =
            ComposePick(c.fields.code, c.fields.separator, c.fields.address, c.options);
        EXPECT_EQ(texts.clipboardText, c.clipboard) << c.name;
        EXPECT_EQ(texts.addressText, c.address) << c.name;
    }
}

}  // namespace
}  // namespace kelvora
