#pragma once
// Numbers of 丁目 spelled in kana in an address written in kana (なさはらにちょうめ, いっちょうめ,
// じゅういっちょうめ), read as digits and 丁目 so that the address reads as one with its numbers
// written. Only 1 to 19: a tens word after a name could also end the name (かにじゅう…), and a
// 丁目 past 19 is rare.
#include "address/AddressKey.h"

namespace kelvora {

// Rewrites the spelled 丁目 of key, an address key, in place, and ちょうめ after digits as 丁目;
// each digit and 丁目 keeps the origin of the first kana it replaces.
void ReadSpelledChome(AddressKey& key);

}  // namespace kelvora
