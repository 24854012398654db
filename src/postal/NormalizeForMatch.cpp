#include "postal/NormalizeForMatch.h"

#include <array>

namespace kelvora {
namespace {

constexpr char16_t kVoiced = u'\uFF9E';      // ﾞ
constexpr char16_t kSemiVoiced = u'\uFF9F';  // ﾟ

struct Narrow {
    char16_t first = 0;   // 0: the character stays as it is
    char16_t second = 0;  // a sound mark that follows, or 0
};

// The half-width form of each character of the block U+3000..U+30FF that has one.
constexpr std::array<Narrow, 0x100> BuildNarrowTable() {
    std::array<Narrow, 0x100> table{};
    auto set = [&table](char16_t wide, char16_t narrow, char16_t mark = 0) {
        table[wide - 0x3000] = {narrow, mark};
    };
    set(u'\u3000', u' ');
    set(u'、', u'､');
    set(u'。', u'｡');
    set(u'「', u'｢');
    set(u'」', u'｣');
    set(u'゛', kVoiced);
    set(u'゜', kSemiVoiced);
    set(u'・', u'･');
    set(u'ー', u'ｰ');

    // Plain katakana and their half-width forms, in code order.
    constexpr std::u16string_view kWide =
        u"ァアィイゥウェエォオカキクケコサシスセソタチッツテトナニヌネノハヒフヘホマミムメモャヤュ"
        u"ユョヨラリルレロワヲン";
    constexpr std::u16string_view kNarrow =
        u"ｧｱｨｲｩｳｪｴｫｵｶｷｸｹｺｻｼｽｾｿﾀﾁｯﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓｬﾔｭﾕｮﾖﾗﾘﾙﾚﾛﾜｦﾝ";
    for (size_t i = 0; i < kWide.size(); ++i) set(kWide[i], kNarrow[i]);

    // Voiced forms lie one code point after their plain letter; semi-voiced forms two.
    for (char16_t plain : std::u16string_view(u"カキクケコサシスセソタチツテトハヒフヘホ")) {
        set(plain + 1, table[plain - 0x3000].first, kVoiced);
    }
    for (char16_t plain : std::u16string_view(u"ハヒフヘホ")) {
        set(plain + 2, table[plain - 0x3000].first, kSemiVoiced);
    }
    set(u'ヴ', u'ｳ', kVoiced);
    // Where the Windows conversion goes further than Unicode's width mapping, match it.
    set(u'ヵ', u'ｶ');
    set(u'ヶ', u'ｹ');
    set(u'ヮ', u'ﾜ');
    set(u'ヷ', u'ﾜ', kVoiced);
    set(u'ヸ', u'ｲ', kVoiced);
    set(u'ヹ', u'ｴ', kVoiced);
    set(u'ヺ', u'ｦ', kVoiced);
    return table;
}

constexpr std::array<Narrow, 0x100> kNarrowTable = BuildNarrowTable();

}  // namespace

char16_t* NormalizeForMatchInto(std::u16string_view text, char16_t* out) {
    for (char16_t c : text) {
        if (c >= u'\u3041' && c <= u'\u3096') c += 0x60;  // hiragana to katakana
        if (c >= u'\uFF01' && c <= u'\uFF5E') {
            *out++ = static_cast<char16_t>(c - 0xFF01 + 0x21);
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
