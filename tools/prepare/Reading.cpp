#include "prepare/Reading.h"

#include <array>

namespace kelvora {
namespace {

constexpr char16_t kFirstHalfWidth = u'｡';  // U+FF61
constexpr char16_t kVoicedMark = u'ﾞ';
constexpr char16_t kSemiVoicedMark = u'ﾟ';

// The full-width form of each half-width character from U+FF61 to U+FF9F, in code order.
constexpr std::u16string_view kFullWidthKana =
    u"。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホ"
    u"マミムメモヤユヨラリルレロワン゛゜";
static_assert(kFullWidthKana.size() == 0xFF9F - 0xFF61 + 1);

// カ to チ and ツ to ト come in pairs (カ ガ), ハ to ホ in threes (ハ バ パ): the voiced forms
// follow.
bool TakesSemiVoicedMark(char16_t kana) {
    return kana >= u'ハ' && kana <= u'ホ' && (kana - u'ハ') % 3 == 0;
}
bool TakesVoicedMark(char16_t kana) {
    return (kana >= u'カ' && kana <= u'チ' && (kana - u'カ') % 2 == 0) ||
           (kana >= u'ツ' && kana <= u'ト' && (kana - u'ツ') % 2 == 0) || TakesSemiVoicedMark(kana);
}

// The kana with the mark joined, or 0 when the pair has no single form.
char16_t JoinMark(char16_t kana, char16_t mark) {
    if (mark == kVoicedMark) {
        if (kana == u'ウ') return u'ヴ';
        if (kana == u'ワ') return u'ヷ';
        if (kana == u'ヲ') return u'ヺ';
        if (TakesVoicedMark(kana)) return static_cast<char16_t>(kana + 1);
    } else if (mark == kSemiVoicedMark && TakesSemiVoicedMark(kana)) {
        return static_cast<char16_t>(kana + 2);
    }
    return 0;
}

}  // namespace

std::u16string FullWidthReading(std::u16string_view reading) {
    std::u16string wide;
    wide.reserve(reading.size());
    for (const char16_t c : reading) {
        if (c >= u'!' && c <= u'~') {
            wide += static_cast<char16_t>(c - u'!' + u'！');
        } else if (c >= kFirstHalfWidth && c <= kSemiVoicedMark) {
            const char16_t full = kFullWidthKana[c - kFirstHalfWidth];
            const char16_t joined = wide.empty() ? 0 : JoinMark(wide.back(), c);
            if (joined != 0) {
                wide.back() = joined;
            } else {
                wide += full;
            }
        } else {
            wide += c;
        }
    }
    return wide;
}

}  // namespace kelvora
