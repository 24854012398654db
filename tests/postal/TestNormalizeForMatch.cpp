#include <gtest/gtest.h>

#include "desktop/AnsiCodec.h"
#include "postal/NormalizeForMatch.h"

namespace kelvora {
namespace {

TEST(NormalizeForMatch, BringsEachWritingToOneForm) {
    const struct {
        std::u16string input;
        std::u16string expected;
    } cases[] = {
        {u"", u""},
        {u"ちよだ", u"ﾁﾖﾀﾞ"},
        {u"チヨダ", u"ﾁﾖﾀﾞ"},
        {u"ﾁﾖﾀﾞ", u"ﾁﾖﾀﾞ"},
        {u"東京都　千代田", u"東京都 千代田"},
        {u"１００－０００１", u"100-0001"},
        {u"ＡＢｃ！～", u"ABc!~"},
        {u"ガパヴ", u"ｶﾞﾊﾟｳﾞ"},
        {u"がぱゔ", u"ｶﾞﾊﾟｳﾞ"},
        {u"ッャュョァー", u"ｯｬｭｮｧｰ"},
        {u"。「」、・", u"｡｢｣､･"},
        {u"駒ヶ根 駒ケ根 ゖ", u"駒ｹ根 駒ｹ根 ｹ"},
        {u"ヵゕヮゎ", u"ｶｶﾜﾜ"},
        {u"ヷヸヹヺ", u"ﾜﾞｲﾞｴﾞｦﾞ"},
        {u"゛゜", u"ﾞﾟ"},
        {u"ヰヱゐゑ", u"ヰヱヰヱ"},
        {u"ゝゞ￥￠〒", u"ゝゞ￥￠〒"},
        {u"abc 123-", u"abc 123-"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NormalizeForMatch(c.input), c.expected) << ToUtf8(c.input);
    }
}

// Every UTF-16 code unit: normalizing twice changes nothing, the output is at most two units,
// and no full-width katakana or hiragana with a half-width form survives.
TEST(NormalizeForMatch, IsIdempotentBoundedAndLeavesNoWideKana) {
    for (char32_t unit = 0; unit <= 0xFFFF; ++unit) {
        const std::u16string input(1, static_cast<char16_t>(unit));
        const std::u16string once = NormalizeForMatch(input);
        ASSERT_LE(once.size(), 2u) << std::hex << static_cast<unsigned>(unit);
        ASSERT_EQ(NormalizeForMatch(once), once) << std::hex << static_cast<unsigned>(unit);
        // Kana with a half-width form; ゐ, ゑ, ヰ and ヱ have none.
        const bool wideKana =
            ((unit >= 0x3041 && unit <= 0x3096) || (unit >= 0x30A1 && unit <= 0x30FA)) &&
            unit != 0x3090 && unit != 0x3091 && unit != 0x30F0 && unit != 0x30F1;
        if (wideKana) {
            for (char16_t out : once)
                ASSERT_TRUE(out < 0x3000 || out > 0x30FF)
                    << std::hex << static_cast<unsigned>(unit);
        }
    }
}

}  // namespace
}  // namespace kelvora
