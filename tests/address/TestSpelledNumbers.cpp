/*
 * Checks that ReadSpelledChome rewrites a chome number spelled in kana inside an AddressKey as
 * digits followed by 丁目. It also checks that the key's origin vector, which holds one source index
 * for each key character, stays the same length as the text.
 */
#include <gtest/gtest.h>

#include <string>

#include "address/SpelledNumbers.h"
#include "desktop/AnsiCodec.h"

namespace kelvora {
namespace {

TEST(SpelledNumbers, ReadsTheChomeSpelledInKanaAsDigits) {
    const struct {
        std::u16string address, key;
    } cases[] = {
        {u"なさはらにちょうめ1-2", u"ナサハラ2丁目1-2"},
        {u"いっちょうめ", u"1丁目"},
        {u"ろくちょうめ", u"6丁目"},
        {u"はっちょうめ", u"8丁目"},
        {u"きゅうちょうめ", u"9丁目"},
        {u"じゅっちょうめ", u"10丁目"},
        {u"じっちょうめ", u"10丁目"},
        {u"じゅういっちょうめ", u"11丁目"},
        {u"じゅうよんちょうめ", u"14丁目"},
        {u"よなぐににちょうめ", u"ヨナグニ2丁目"},  // the name ends in に too
        {u"ちよだ1ちょうめ", u"チヨダ1丁目"},       // the number written, the unit spelled
        {u"かちょうめ", u"カチヨウメ"},             // no number
        {u"いちちょうめさんちょうめ", u"1丁目3丁目"},
    };
    for (const auto& c : cases) {
        // MakeAddressKey turns the hiragana into katakana, as the expected keys show, before the
        // spelled number is read.
        AddressKey key = MakeAddressKey(c.address);
        ReadSpelledChome(key);
        EXPECT_EQ(ToUtf8(key.text), ToUtf8(c.key)) << ToUtf8(c.address);
        // The rewrite shortens or lengthens the text, yet each resulting character must still have
        // exactly one origin entry.
        EXPECT_EQ(key.origin.size(), key.text.size()) << ToUtf8(c.address);
    }
}

TEST(SpelledNumbers, KeepsWhereEachCharacterCameFrom) {
    AddressKey key = MakeAddressKey(u"ちよだにちょうめ1");
    ReadSpelledChome(key);
    ASSERT_EQ(ToUtf8(key.text), "チヨダ2丁目1");
    // チヨダ keeps indices 0 to 2. The three characters of 2丁目 replace にちょうめ (source indices 3 to 7)
    // and all point at its start, 3. The trailing 1 keeps its source index, 8.
    EXPECT_EQ(key.origin, (std::vector<std::uint32_t>{0, 1, 2, 3, 3, 3, 8}));
}

}  // namespace
}  // namespace kelvora
