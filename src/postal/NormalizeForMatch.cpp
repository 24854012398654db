#include "postal/NormalizeForMatch.h"

#include <array>

#include "postal/KanaWidth.h"

namespace kelvora {
namespace {

struct Narrow {
    char16_t first = 0;   // 0: the character stays as it is
    char16_t second = 0;  // a sound mark that follows, or 0
};

// The half-width form of each character of the block U+3000..U+30FF that has one: the width
// table read backwards, and the letters that a sound mark joins split again.
constexpr std::array<Narrow, 0x100> BuildNarrowTable() {
    std::array<Narrow, 0x100> table{};
    auto set = [&table](char16_t wide, char16_t narrow, char16_t mark = 0) {
        table[wide - 0x3000] = {narrow, mark};
    };
    set(u'\u3000', u' ');
    for (char16_t narrow = kFirstHalfWidthKana; narrow <= kLastHalfWidthKana; ++narrow) {
        set(FullWidthKana(narrow), narrow);
    }
    for (char16_t narrow = kFirstHalfWidthKana; narrow <= kLastHalfWidthKana; ++narrow) {
        for (char16_t mark : {kHalfWidthVoicedMark, kHalfWidthSemiVoicedMark}) {
            if (const char16_t joined = JoinSoundMark(FullWidthKana(narrow), mark)) {
                set(joined, narrow, mark);
            }
        }
    }
    // Where the Windows conversion goes further than Unicode's width mapping, match it.
    set(u'ヵ', u'ｶ');
    set(u'ヶ', u'ｹ');
    set(u'ヮ', u'ﾜ');
    set(u'ヸ', u'ｲ', kHalfWidthVoicedMark);
    set(u'ヹ', u'ｴ', kHalfWidthVoicedMark);
    return table;
}

constexpr std::array<Narrow, 0x100> kNarrowTable = BuildNarrowTable();

}  // namespace

char16_t* NormalizeForMatchInto(std::u16string_view text, char16_t* out) {
    for (char16_t c : text) {
        c = ToKatakana(c);
        if (c >= kFirstFullWidthAscii && c <= kLastFullWidthAscii) {
            *out++ = static_cast<char16_t>(c - kFullWidthAsciiOffset);
        } else if (c >= 0x3000 && c <= 0x30FF && kNarrowTable[c - 0x3000].first != 0) {
            const Narrow& narrow = kNarrowTable[c - 0x3000];
            *out++ = narrow.first;
            if (narrow.second != 0) *out++ = narrow.second;
        } else {
            *out++ = c;
        }
    }
    return out;
}

std::u16string NormalizeForMatch(std::u16string_view text) {
    std::u16string out(2 * text.size(), u'\0');
    out.resize(static_cast<size_t>(NormalizeForMatchInto(text, out.data()) - out.data()));
    return out;
}

}  // namespace kelvora
