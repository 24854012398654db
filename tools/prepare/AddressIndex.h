#pragma once
// Writing the address index beside the prepared data file (postal/AddressIndexFormat.h).
#include <chrono>
#include <string>

#include "prepare/PreparedFile.h"

namespace kelvora {

// The whole index as UTF-8: the header with the data's date and the number of the data file's
// records, the column names, and one row per record. Throws InputError naming the record when a
// field holds a TAB or a line break, which the format cannot carry.
std::string EncodeAddressIndex(const PreparedData& prepared, std::chrono::year_month_day date);

}  // namespace kelvora
