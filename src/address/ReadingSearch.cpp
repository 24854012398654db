#include "address/ReadingSearch.h"

#include <algorithm>

#include "postal/NormalizeForMatch.h"

namespace kelvora {

std::vector<std::uint32_t> RecordsByReading(const std::vector<AddressRow>& rows,
                                            std::u16string_view keyword) {
    const std::u16string key = NormalizeForMatch(keyword);
    std::vector<std::uint32_t> records;
    if (key.empty()) return records;
    for (const AddressRow& row : rows) {
        std::u16string reading(row.prefectureKana);
        reading.append(row.cityKana).append(row.townKana);
        reading = NormalizeForMatch(reading);
        if (reading.find(key) != std::u16string::npos) records.push_back(row.record);
    }
    std::sort(records.begin(), records.end());
    records.erase(std::unique(records.begin(), records.end()), records.end());
    return records;
}

}  // namespace kelvora
