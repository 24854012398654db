/*
 * Compares window titles with a case folding limited to the letters of the Japanese code page. It
 * picks a window by exact title, else by title prefix, or by exact title after wanted has made a
 * round trip through the system code page.
 */
#include "desktop/WindowTitles.h"

#include <algorithm>

#include "desktop/AnsiCodec.h"

namespace kelvora {
namespace {

// Upper to lower case for the letters the Japanese code page holds: ASCII, full-width Latin,
// Greek and Cyrillic.
char16_t FoldCase(char16_t c) {
    // In these ranges the lower-case letter sits 0x20 above its capital. U+03A2 is skipped because
    // it is unassigned, and Ё (U+0401) lies outside the U+0410 block and is mapped on its own.
    if ((c >= u'A' && c <= u'Z') || (c >= u'\u0391' && c <= u'\u03A9' && c != u'\u03A2') ||
        (c >= u'\u0410' && c <= u'\u042F')) {
        return static_cast<char16_t>(c + 0x20);
    }
    if (c >= u'\uFF21' && c <= u'\uFF3A') return static_cast<char16_t>(c + 0x20);
    if (c == u'\u0401') return u'\u0451';
    return c;
}

bool EqualIgnoringCase(std::u16string_view a, std::u16string_view b) {
    // Folding maps one UTF-16 unit to one, so titles of different lengths never match.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](char16_t x, char16_t y) { return FoldCase(x) == FoldCase(y); });
}

}  // namespace

std::optional<size_t> ChooseWindowToActivate(const std::vector<std::u16string>& titles,
                                             const std::u16string& wanted) {
    if (wanted.empty()) return std::nullopt;
    for (size_t i = 0; i < titles.size(); ++i) {
        if (EqualIgnoringCase(titles[i], wanted)) return i;
    }
    for (size_t i = 0; i < titles.size(); ++i) {
        const std::u16string_view title = titles[i];
        // substr clips at the title's end, so a title shorter than wanted gives a shorter view
        // that fails the size check.
        if (EqualIgnoringCase(title.substr(0, wanted.size()), wanted)) return i;
    }
    return std::nullopt;
}

std::optional<size_t> FindTitleIgnoringCase(const std::vector<std::u16string>& titles,
                                            const std::u16string& wanted) {
    // The comparison uses wanted only as far as the code page can carry it.
    const std::u16string asSent = DecodeAnsi(EncodeAnsi(wanted));
    for (size_t i = 0; i < titles.size(); ++i) {
        if (EqualIgnoringCase(titles[i], asSent)) return i;
    }
    return std::nullopt;
}

}  // namespace kelvora
