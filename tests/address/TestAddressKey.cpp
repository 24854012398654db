#include <gtest/gtest.h>

#include "address/AddressKey.h"
#include "desktop/AnsiCodec.h"

namespace kelvora {
namespace {

TEST(AddressKey, FoldsEveryWayOfWritingThePlaceToOneKey) {
    const struct {
        std::u16string a, b;
    } same[] = {
        {u"東京都千代田区１－２", u"東京都千代田区1-2"},
        {u"一丁目二番三号", u"1丁目2番3号"},
        {u"二十三番地", u"23番地"},
        {u"十番", u"10番"},
        {u"百二番", u"102番"},
        {u"二〇番", u"20番"},
        {u"1ー2", u"1-2"},
        {u"1−2‐3―4─5－6", u"1-2-3-4-5-6"},
        {u"千代田 区　千代田", u"千代田区千代田"},
        {u"駒ヶ根", u"駒ケ根"},
        {u"駒ヵ根", u"駒が根"},
        {u"丸の内", u"丸ノ内"},
        {u"丸之内", u"丸ノ内"},
        {u"髙田", u"高田"},
        {u"山﨑", u"山崎"},
        {u"莵原", u"菟原"},
        {u"彌生", u"弥生"},
        {u"渡邊", u"渡辺"},
        {u"渡邉", u"渡辺"},
        {u"澤田", u"沢田"},
        {u"長濱", u"長浜"},
        {u"曾根", u"曽根"},
        {u"天萬", u"天万"},
        {u"藪原", u"薮原"},
        {u"塩竈市", u"塩釜市"},
        {u"檮原町", u"梼原町"},
        {u"鰺ヶ沢", u"鯵ケ沢"},
        {u"\u2F42京区\u2F54道", u"文京区水道"},  // Kangxi radicals, as from a PDF
        {u"\uFA10", u"塚"},                      // a compatibility ideograph
        {u"ちよだ", u"チヨダ"},
        {u"ﾁﾖﾀﾞ", u"チヨダ"},
        {u"ﾊﾟﾝ", u"パン"},
        {u"ﾜﾞｲﾝ", u"ヷイン"},  // as the prepared readings join it
        {u"七番丁", u"7番町"},
        {u"烏丸通り高辻下ル", u"烏丸通高辻下る"},
        {u"夷川通釜座西入ル", u"夷川通釜座西入"},
        {u"ショウ", u"シヨウ"},
    };
    for (const auto& c : same) {
        EXPECT_EQ(ToUtf8(AddressKeyText(c.a)), ToUtf8(AddressKeyText(c.b))) << ToUtf8(c.a);
    }
}

TEST(AddressKey, KeepsWhatIsNotTheSame) {
    EXPECT_NE(AddressKeyText(u"千代田"), AddressKeyText(u"1000代田"));  // 千 is no numeral here
    EXPECT_EQ(AddressKeyText(u"センター"), u"センター");  // the long vowel mark after a letter
    EXPECT_NE(AddressKeyText(u"1番地"), AddressKeyText(u"1番町"));
}

TEST(AddressKey, EachKeyCharacterKnowsItsInputCharacter) {
    const std::u16string input = u"〒 千代田区　一丁目ﾊﾟﾝ";
    const AddressKey key = MakeAddressKey(input);
    ASSERT_EQ(key.text, u"〒千代田区1丁目パン");
    ASSERT_EQ(key.origin.size(), key.text.size());
    EXPECT_EQ(key.origin[1], 2u);            // 千 after the dropped space
    EXPECT_EQ(input[key.origin[5]], u'一');  // the digit from its numeral
    EXPECT_EQ(input[key.origin[8]], u'ﾊ');   // パ from ﾊ and ﾟ
}

}  // namespace
}  // namespace kelvora
