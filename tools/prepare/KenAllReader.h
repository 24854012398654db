#pragma once
// Japan Post's area file: KEN_ALL.CSV (CP932) or its UTF-8 successor utf_ken_all.csv, whole or one
// prefecture's part. 15 columns: local-government code, old code, 7-digit code, three kana
// readings, prefecture, city, town area, four flags, update and reason.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "prepare/DataDate.h"
#include "prepare/PostalRecord.h"

namespace kelvora {

// Appends one area record per town area in file order: a town area split over several lines is
// joined first, then cleaned (CleanTownArea). Throws InputError naming the line of a malformed row.
void ReadKenAll(std::u16string_view text, const std::string& sourceName,
                std::vector<PostalRecord>& records);
// The file is KEN_ALL.CSV or utf_ken_all.csv, or the zip holding it; returns the date of its data.
DataDay ReadKenAllFile(const std::filesystem::path& path, std::vector<PostalRecord>& records);

}  // namespace kelvora
