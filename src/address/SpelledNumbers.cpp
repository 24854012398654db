/*
 * Reads kana 丁目 numbers in an address key. For each チヨウメ in the key's text, a ones word and then a
 * tens word are read off the end of the text before it, and the spelled number and unit become
 * digits and 丁目. origin, one entry per text character, is rewritten alongside so it stays the same
 * length as the text.
 */
#include "address/SpelledNumbers.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>

namespace kelvora {
namespace {

// As keys: kana large, hiragana as katakana.
constexpr std::u16string_view kChome = u"チヨウメ";

struct NumberWord {
    std::u16string_view kana;
    int value;
};
// The ones as they sound before チョウメ (いっ, ろっ, はっ for いち, ろく, はち).
constexpr NumberWord kOnes[] = {
    {u"イチ", 1}, {u"イツ", 1}, {u"ニ", 2},     {u"サン", 3}, {u"ヨン", 4},
    {u"ゴ", 5},   {u"ロク", 6}, {u"ロツ", 6},   {u"ナナ", 7}, {u"シチ", 7},
    {u"ハチ", 8}, {u"ハツ", 8}, {u"キユウ", 9},
};
// A single tens word only adds 10, so no spelled number past 19 is read.
constexpr std::u16string_view kTen[] = {u"ジユウ", u"ジユツ", u"ジツ"};

}  // namespace

void ReadSpelledChome(AddressKey& key) {
    // Each later search starts just after the last rewrite, so replaced text is not read again.
    for (size_t unit = key.text.find(kChome); unit != std::u16string::npos;
         unit = key.text.find(kChome, unit + 1)) {
        std::u16string_view number = std::u16string_view(key.text).substr(0, unit);
        int value = 0;
        // The ones word is read first, then the tens before it: ジユウイツチヨウメ gives イツ, 1, then ジユウ,
        // +10, so 11丁目.
        const auto ones =
            std::find_if(std::begin(kOnes), std::end(kOnes),
                         [&](const NumberWord& w) { return number.ends_with(w.kana); });
        if (ones != std::end(kOnes)) {
            value = ones->value;
            number.remove_suffix(ones->kana.size());
        }
        const auto ten = std::find_if(std::begin(kTen), std::end(kTen),
                                      [&](std::u16string_view w) { return number.ends_with(w); });
        if (ten != std::end(kTen)) {
            value += 10;
            number.remove_suffix(ten->size());
        }
        // A number written in digits before the spelled unit (1ちょうめ) keeps its digits.
        const bool digitsBefore =
            unit > 0 && key.text[unit - 1] >= u'0' && key.text[unit - 1] <= u'9';
        // With neither a spelled number nor a digit before it, the チヨウメ stays as kana.
        if (value == 0 && !digitsBefore) continue;
        // With no number spelled, only the unit itself is replaced.
        const size_t start = value == 0 ? unit : number.size();
        std::u16string written;
        if (value != 0) {
            // value lies between 1 and 19; its decimal digits are widened to char16_t.
            for (const char c : std::to_string(value)) written += static_cast<char16_t>(c);
        }
        written += u"丁目";
        key.text.replace(start, unit + kChome.size() - start, written);
        // The origin is read before the erase; the replaced range's entries go, and each new
        // character takes the origin of the first character replaced.
        const std::uint32_t origin = key.origin[start];
        key.origin.erase(key.origin.begin() + static_cast<std::ptrdiff_t>(start),
                         key.origin.begin() + static_cast<std::ptrdiff_t>(unit + kChome.size()));
        key.origin.insert(key.origin.begin() + static_cast<std::ptrdiff_t>(start), written.size(),
                          origin);
        // ニチヨウメ with unit 1 becomes 2丁目 from start 0; unit is set to 2, so the next search starts
        // at 3, just past the rewrite.
        unit = start + written.size() - 1;
    }
}

}  // namespace kelvora
