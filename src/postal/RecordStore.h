#pragma once
// The postal records of the data file, kept as read in the decoded text itself and, beside them,
// in their normalized form in one contiguous buffer, with a filter over the normalized records
// that lets a search skip the blocks of records that cannot match.
//
// The arrays live either in memory the store filled itself (Load) or in a store image used in
// place (postal/StoreImage), whose blocks are checked as they are first read. A damaged block
// is never read past: the records are then loaded afresh from their data file and the image
// replaced (ReplaceDamagedImage), which a search does by itself and Record and Normalized too.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "postal/BlockFilter.h"
#include "postal/BlockSums.h"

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

    size_t Count() const { return arrays_.starts.size(); }
    std::u16string_view Record(size_t index) const;
    std::u16string_view Normalized(size_t index) const;
    // The normalized forms of all records, one after another.
    std::u16string_view NormalizedText() const;

    // The normalized records first to end - 1 for a search: the normalized text up to the end
    // of record end - 1, of which only [offsets.front(), offsets.back()) is to be read, and
    // where each of those records begins in it (end - first + 1 offsets, rising). Throws
    // DamagedImage when what it covers is damaged.
    struct NormalizedRun {
        std::u16string_view text;
        std::span<const std::uint32_t> offsets;
    };
    NormalizedRun NormalizedRecords(size_t first, size_t end) const;
    // The indices of the records that are not empty, in file order. Throws DamagedImage.
    std::vector<std::uint32_t> NonEmptyRecords() const;
    // Throws DamagedImage where it reads a damaged row.
    const BlockFilter& Filter() const { return filter_; }

    // After a DamagedImage: takes up the records loaded afresh from the data file in place of
    // the image, which is written anew (the same records, so the store stays logically const).
    // What was read from the image before stays valid until the store ends. Throws DamagedImage
    // again when the store has no data file to go back to, and what loading throws.
    void ReplaceDamagedImage() const;

private:
    friend struct StoreImageAccess;
    static constexpr std::uint32_t kNoOffsets[1] = {0};
    struct Arrays {
        std::u16string_view text;
        std::span<const std::uint32_t> starts;
        std::span<const std::uint32_t> ends;
        std::u16string_view normalized;
        std::span<const std::uint32_t> offsets{kNoOffsets};
    };
    void Check(const void* data, size_t size) const {
        if (sums_ != nullptr) sums_->Check(data, size);
    }
    // What read gives, read again from the records loaded afresh when it finds the image damaged.
    template <typename Read>
    auto Repaired(Read read) const {
        try {
            return read();
        } catch (const DamagedImage&) {
            ReplaceDamagedImage();
            return read();
        }
    }
    std::u16string_view CheckedRecord(size_t index) const;
    std::u16string_view CheckedNormalized(size_t index) const;

    // Mutable only for ReplaceDamagedImage, which swaps in the same records.
    mutable Arrays arrays_;
    mutable BlockFilter filter_;
    mutable std::shared_ptr<const void> memory_;     // what the arrays lie in
    mutable std::shared_ptr<const BlockSums> sums_;  // an image's checksums; none after Load
    std::function<RecordStore()> reload_;            // an image's way back to its data file
    mutable std::vector<std::shared_ptr<const void>> replaced_;
};

}  // namespace kelvora
