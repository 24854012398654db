#pragma once
// The one table between half-width and full-width characters: printable ASCII and its full-width
// forms, the half-width katakana block and its full-width letters, and the sound marks that join a
// letter; and hiragana as katakana. The search's normalization reads it from full width to half
// width, the preparation tool and the address key from half width to full width.
#include <string_view>

namespace kelvora {

constexpr char16_t kFirstFullWidthAscii = u'！';  // U+FF01, the full-width form of '!'
constexpr char16_t kLastFullWidthAscii = u'～';   // U+FF5E, the full-width form of '~'
constexpr char16_t kFullWidthAsciiOffset = kFirstFullWidthAscii - u'!';

// Hiragana ぁ to ゖ lie 0x60 code points before the same katakana.
constexpr char16_t ToKatakana(char16_t c) {
    return c >= u'ぁ' && c <= u'ゖ' ? static_cast<char16_t>(c + (u'ァ' - u'ぁ')) : c;
}

constexpr char16_t kFirstHalfWidthKana = u'｡';  // U+FF61
constexpr char16_t kLastHalfWidthKana = u'ﾟ';   // U+FF9F
constexpr char16_t kHalfWidthVoicedMark = u'ﾞ';
constexpr char16_t kHalfWidthSemiVoicedMark = u'ﾟ';

// The full-width form of each half-width character from U+FF61 to U+FF9F, in code order.
constexpr std::u16string_view kFullWidthOfHalfWidthKana =
    u"。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホ"
    u"マミムメモヤユヨラリルレロワン゛゜";
static_assert(kFullWidthOfHalfWidthKana.size() == kLastHalfWidthKana - kFirstHalfWidthKana + 1);

constexpr bool IsHalfWidthKana(char16_t c) {
    return c >= kFirstHalfWidthKana && c <= kLastHalfWidthKana;
}

// The full-width form of a half-width katakana character (U+FF61 to U+FF9F).
constexpr char16_t FullWidthKana(char16_t halfWidth) {
    return kFullWidthOfHalfWidthKana[halfWidth - kFirstHalfWidthKana];
}

namespace kana_width_detail {
// カ to チ and ツ to ト come in pairs (カ ガ), ハ to ホ in threes (ハ バ パ): the voiced forms
// follow.
constexpr bool TakesSemiVoicedMark(char16_t kana) {
    return kana >= u'ハ' && kana <= u'ホ' && (kana - u'ハ') % 3 == 0;
}
constexpr bool TakesVoicedMark(char16_t kana) {
    return (kana >= u'カ' && kana <= u'チ' && (kana - u'カ') % 2 == 0) ||
           (kana >= u'ツ' && kana <= u'ト' && (kana - u'ツ') % 2 == 0) || TakesSemiVoicedMark(kana);
}
}  // namespace kana_width_detail

// The full-width katakana letter with a half-width sound mark (ﾞ or ﾟ) joined, or 0 when the pair
// has no single form: カ ﾞ -> ガ, ハ ﾟ -> パ, ウ ﾞ -> ヴ.
constexpr char16_t JoinSoundMark(char16_t kana, char16_t mark) {
    using namespace kana_width_detail;
    if (mark == kHalfWidthVoicedMark) {
        if (kana == u'ウ') return u'ヴ';
        if (kana == u'ワ') return u'ヷ';
        if (kana == u'ヲ') return u'ヺ';
        if (TakesVoicedMark(kana)) return static_cast<char16_t>(kana + 1);
    } else if (mark == kHalfWidthSemiVoicedMark && TakesSemiVoicedMark(kana)) {
        return static_cast<char16_t>(kana + 2);
    }
    return 0;
}

}  // namespace kelvora
