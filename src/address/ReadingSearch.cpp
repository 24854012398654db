/*
 * The keyword, normalised as the keyword search normalises it, is searched in one text holding
 * every row's reading back to back.
 */
#include "address/ReadingSearch.h"

#include <algorithm>

#include "postal/NormalizeForMatch.h"

namespace kelvora {

std::vector<std::uint32_t> RecordsByReading(const AddressIndex& index,
                                            std::u16string_view keyword) {
    const std::u16string key = NormalizeForMatch(keyword);
    std::vector<std::uint32_t> records;
    if (key.empty()) return records;
    const AddressReadings readings = index.Readings();
    // The readings lie one after another: a hit counts when it lies within one row's reading.
    for (size_t at = readings.text.find(key); at != std::u16string_view::npos;
         at = readings.text.find(key, at + 1)) {
        // ends holds each row's end offset, so upper_bound gives the row the hit starts in: with
        // ends 4,9, a hit at 4 lies in row 1.
        const size_t row =
            static_cast<size_t>(std::upper_bound(readings.ends.begin(), readings.ends.end(), at) -
                                readings.ends.begin());
        // A hit running past its row's end spans two readings and is dropped.
        if (row < readings.ends.size() && at + key.size() <= readings.ends[row])
            records.push_back(index[row].record);
    }
    // Several rows of one record can hit, so each record is left once.
    std::sort(records.begin(), records.end());
    records.erase(std::unique(records.begin(), records.end()), records.end());
    return records;
}

}  // namespace kelvora
