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
