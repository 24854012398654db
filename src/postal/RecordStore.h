#pragma once
// The postal records of the data file, kept as read in the decoded text itself and, beside them,
// in their normalized form in one contiguous buffer, with a filter over the normalized records
// that lets a search skip the blocks of records that cannot match.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "postal/BlockFilter.h"

namespace kelvora {

class RecordStore {
public:
    static constexpr size_t kCapacity = 150001;
    // A line that holds this anywhere ends the data (case-sensitive).
    static constexpr std::u16string_view kEndMarker = u"eNd";

    // Replaces the records with the lines of a decoded data file, up to the end-marker line.
    // Throws ServiceError naming sourceName when more than kCapacity lines precede the marker.
    void Load(std::u16string text, const std::string& sourceName);
    void Clear();

    size_t Count() const { return starts_.size(); }
    std::u16string_view Record(size_t index) const {
        return std::u16string_view(text_).substr(starts_[index], ends_[index] - starts_[index]);
    }
    // The normalized forms of all records, one after another.
    std::u16string_view NormalizedText() const { return normalized_; }
    // Where the normalized record at index begins in NormalizedText(); Count() gives its end.
    size_t NormalizedOffset(size_t index) const { return normalizedOffsets_[index]; }
    std::u16string_view Normalized(size_t index) const {
        return std::u16string_view(normalized_)
            .substr(normalizedOffsets_[index],
                    normalizedOffsets_[index + 1] - normalizedOffsets_[index]);
    }
    // The indices of the records that are not empty, in file order.
    std::vector<std::uint32_t> NonEmptyRecords() const;
    const BlockFilter& Filter() const { return filter_; }

private:
    friend struct StoreImageAccess;
    std::u16string text_;
    std::vector<std::uint32_t> starts_;
    std::vector<std::uint32_t> ends_;
    std::u16string normalized_;
    std::vector<std::uint32_t> normalizedOffsets_{0};
    BlockFilter filter_;
};

}  // namespace kelvora
