#pragma once
// The town-area column of Japan Post's KEN_ALL file holds notes beside the place name. This turns
// it into the part of an address a person writes: the place name alone, or empty where the note
// stands for the whole municipality or cannot be reduced to one place.
#include <string>
#include <string_view>

namespace kelvora {

// city: the municipality column (such as 犬上郡多賀町); town: the town-area column, its split
// lines already joined.
std::u16string CleanTownArea(std::u16string_view city, std::u16string_view town);

}  // namespace kelvora

namespace kelvora {

// The town area as the address index keeps it: the town without its bracketed note and the note
// as published ("大通西", "（１～１９丁目）"), or no town and the whole text where the column is
// only a note ("以下に掲載がない場合", "…の次に番地がくる場合", "利島村一円").
struct TownAndNote {
    std::u16string town, note;
};
TownAndNote SplitTownNote(std::u16string_view city, std::u16string_view town);

// The reading of the town that SplitTownNote kept: the full-width reading up to its note's "（", or
// nothing where there is no town.
std::u16string_view TownReading(std::u16string_view town, std::u16string_view reading);

}  // namespace kelvora
