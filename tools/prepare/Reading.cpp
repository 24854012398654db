/*
 * Widens a reading one character at a time: printable ASCII is shifted to full width, half-width
 * katakana is widened, and a half-width sound mark is merged into the kana already written. The
 * space lies outside '!'..'~' and is kept as it is.
 */
#include "prepare/Reading.h"

#include "postal/KanaWidth.h"

namespace kelvora {

std::u16string FullWidthReading(std::u16string_view reading) {
    std::u16string wide;
    wide.reserve(reading.size());
    for (const char16_t c : reading) {
        if (c >= u'!' && c <= u'~') {
            wide += static_cast<char16_t>(c + kFullWidthAsciiOffset);
        } else if (IsHalfWidthKana(c)) {
            // A return of 0 means no join, so a sound mark at the start is widened on its own.
            const char16_t joined = wide.empty() ? 0 : JoinSoundMark(wide.back(), c);
            if (joined != 0) {
                wide.back() = joined;
            } else {
                wide += FullWidthKana(c);
            }
        } else {
            wide += c;
        }
    }
    return wide;
}

}  // namespace kelvora
