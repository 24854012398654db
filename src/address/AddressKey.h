#pragma once
// The one form in which the address matcher compares an address with the names of the address
// index: every way of writing the same place folds to the same key. The rules are tables
// (AddressKey.cpp): width, kana, variant kanji, kanji numerals, hyphens, spaces and the
// spellings of units that people write either way.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kelvora {

struct AddressKey {
    std::u16string text;
    // For each character of text, the index of the input character it came from.
    std::vector<std::uint32_t> origin;
};

// The key of an address as written, keeping where each key character came from.
AddressKey MakeAddressKey(std::u16string_view text);
// The key alone, for the names of the index.
std::u16string AddressKeyText(std::u16string_view text);

// True for a kanji (the CJK ideographs and the iteration mark).
bool IsKanji(char16_t c);

}  // namespace kelvora
