#pragma once
// The one rule for reading the value of a number in an address, written in digits or in kanji:
// values are capped, so that no run of digits overflows, and a capped value lies beyond every
// range of Japan Post's notes.
#include <algorithm>

namespace kelvora {

inline constexpr long kLargestAddressNumber = 1000000;

// value with one more digit (or with a kanji numeral's part added), capped.
inline long AppendDigit(long value, long digit) {
    return std::min(value * 10 + digit, kLargestAddressNumber);
}
inline long AddCapped(long value, long part) {
    return std::min(value + std::min(part, kLargestAddressNumber), kLargestAddressNumber);
}

}  // namespace kelvora
