#pragma once
// Readings of names as the address index keeps them: full-width katakana. KEN_ALL.CSV and
// JIGYOSYO.CSV write them in half-width katakana with ASCII digits, letters and brackets,
// utf_ken_all.csv in full width.
#include <string>
#include <string_view>

namespace kelvora {

// Half-width katakana (a sound mark joined to the kana before it) and printable ASCII become their
// full-width forms; every other character stays. ｶﾞ -> ガ, ｵｵﾄﾞｵﾘﾆｼ(1-19ﾁｮｳﾒ) ->
// オオドオリニシ（１－１９チョウメ）.
std::u16string FullWidthReading(std::u16string_view reading);

}  // namespace kelvora
