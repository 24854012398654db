#include <gtest/gtest.h>

#include "desktop/AnsiCodec.h"
#include "prepare/Reading.h"

namespace kelvora {
namespace {

TEST(ReadingTest, HalfWidthBecomesFullWidthKatakana) {
    const struct {
        std::u16string_view half, full;
    } cases[] = {
        {u"ｵｵﾄﾞｵﾘﾆｼ(1-19ﾁｮｳﾒ)", u"オオドオリニシ（１－１９チョウメ）"},
        {u"ｶﾞｷﾞｸﾞｹﾞｺﾞｻﾞｼﾞｽﾞｾﾞｿﾞﾀﾞﾁﾞﾂﾞﾃﾞﾄﾞ", u"ガギグゲゴザジズゼゾダヂヅデド"},
        {u"ﾊﾞﾋﾞﾌﾞﾍﾞﾎﾞﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟｳﾞﾜﾞｦﾞ", u"バビブベボパピプペポヴヷヺ"},
        {u"ｧｨｩｪｫｬｭｮｯｰ･､｡｢｣", u"ァィゥェォャュョッー・、。「」"},
        // A mark that joins nothing stays a mark; a voiced kana takes no second mark.
        {u"ﾞｱﾞﾝﾟｯﾞｶﾞﾞ", u"゛ア゛ン゜ッ゛ガ゛"},
        {u"ﾁｶｲ･ｶｲｿｳﾌﾒｲ<ABC>.", u"チカイ・カイソウフメイ＜ＡＢＣ＞．"},
        {u"オオドオリ 東京", u"オオドオリ 東京"},
        {u"", u""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToUtf8(FullWidthReading(c.half)), ToUtf8(c.full)) << ToUtf8(c.half);
    }
}

}  // namespace
}  // namespace kelvora
