#pragma once
// Japan Post's business-office file JIGYOSYO.CSV (CP932). 13 columns: local-government code,
// office name kana, office name, prefecture, city, town, street part, 7-digit code, old code,
// handling post office, kind (0 office, 1 post-office box), multiple-code flag, update flag.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "prepare/DataDate.h"
#include "prepare/PostalRecord.h"

namespace kelvora {

// Appends one record per row in file order. Throws InputError naming the line of a malformed row.
void ReadJigyosyo(std::u16string_view text, const std::string& sourceName,
                  std::vector<PostalRecord>& records);
// The file is JIGYOSYO.CSV or the zip holding it; returns the date of its data.
DataDay ReadJigyosyoFile(const std::filesystem::path& path, std::vector<PostalRecord>& records);

// The address of a business office: prefecture, city, town, street part, U+3000, office name.
std::u16string OfficeAddress(std::u16string_view prefecture, std::u16string_view city,
                             std::u16string_view town, std::u16string_view street,
                             std::u16string_view name);

}  // namespace kelvora
