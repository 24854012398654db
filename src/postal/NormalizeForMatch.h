#pragma once
#include <string>
#include <string_view>

namespace kelvora {

// Brings a keyword or a record to the one form they are compared in: hiragana to katakana, then
// full width to half width (ASCII variants, the ideographic space, katakana with their sound
// marks split off, the long vowel mark and the CJK punctuation that has half-width forms).
// Every other character stays. Pure and idempotent; never more than twice as long as its input.
std::u16string NormalizeForMatch(std::u16string_view text);

// Writes the normalized form of text to out, which has room for twice the text, and returns the
// end of what it wrote (the allocation-free form used at load time).
char16_t* NormalizeForMatchInto(std::u16string_view text, char16_t* out);

}  // namespace kelvora
