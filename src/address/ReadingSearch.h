#pragma once
// The records whose place reads as a keyword: the reading search of kelvora-cli search --reading.
#include <cstdint>
#include <string_view>
#include <vector>

#include "address/AddressIndex.h"

namespace kelvora {

// The data file's records (0-based, rising, each once) whose row's reading of prefecture, city
// and town contains the keyword; both are compared as the keyword search compares (hiragana,
// katakana and half width alike). An empty keyword finds nothing.
std::vector<std::uint32_t> RecordsByReading(const AddressIndex& index, std::u16string_view keyword);

}  // namespace kelvora
