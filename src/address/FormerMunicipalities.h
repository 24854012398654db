#pragma once
// The municipalities' former names, from Japan Post's municipality-change pages
// (data/municipalities/): an address written before a merger or a renaming names one of them.
#include <span>
#include <string_view>

namespace kelvora {

struct FormerMunicipality {
    std::u16string_view prefecture;
    std::u16string_view former;  // with its 郡, as listed: 幡豆郡一色町, 清水市, 浜松市中区
    std::u16string_view current;  // what it became: 西尾市, 静岡市清水区, 浜松市中央区, 浜松市
};

// In the tables' order; an old name that became several has a row for each.
std::span<const FormerMunicipality> FormerMunicipalities();

}  // namespace kelvora
