/*
 * Writes a record store as an array image and opens one in place. Bytes lays out the five record
 * arrays and the filter's rows in kElementSizes order, and WriteArrayImage frames them with kMagic
 * and the key. OpenStoreImage has OpenArrayImage check the image, then InPlace rebuilds a store
 * whose arrays point into the image's memory. StoreImageAccess is the single route to
 * RecordStore's private members in both directions, so the order in Bytes, kElementSizes and
 * InPlace must stay the same. StoreImageKey reads back the key an image was made for.
 */
#include "postal/StoreImage.h"

#include <array>

#include "postal/ArrayImage.h"

namespace kelvora {

// The same value is passed to every ArrayImage call here, so writing, opening and key reading all
// agree on it.
constexpr std::string_view kMagic = "KVSTORE4";
// The arrays' elements, in the image's order: text, starts, ends, normalized, offsets, filter.
constexpr std::array<size_t, 6> kElementSizes = {2, 4, 4, 2, 4, 8};

// Reads and sets the store's members: see RecordStore's friend declaration.
struct StoreImageAccess {
    // The arrays' bytes, in the image's order.
    static std::array<std::span<const unsigned char>, kElementSizes.size()> Bytes(
        const RecordStore& store) {
        const RecordStore::Arrays& a = store.arrays_;
        // Views an array as raw bytes, its element count times its element size; for example, 10
        // uint32 starts give 40 bytes.
        const auto bytes = [](const auto& view) {
            return std::span<const unsigned char>(
                reinterpret_cast<const unsigned char*>(view.data()), view.size() * sizeof view[0]);
        };
        return {bytes(a.text),       bytes(a.starts),  bytes(a.ends),
                bytes(a.normalized), bytes(a.offsets), bytes(store.filter_.Rows())};
    }

    // The store in the opened arrays, or nothing when their sizes do not agree with each other.
    static std::optional<RecordStore> InPlace(ImageArrays opened,
                                              std::shared_ptr<const MappedFile> file,
                                              std::function<RecordStore()> reload) {
        // The element count of an opened array from its byte size; for example, a 40-byte starts
        // array holds 10 records.
        const auto count = [&](size_t array) {
            return opened.arrays[array].size() / kElementSizes[array];
        };
        // The starts array fixes the record count. Ends must have the same count, offsets one more
        // (11 for 10 records), and the filter exactly BlockFilter::Words of that count. Anything
        // else, or more records than kCapacity, refuses the image.
        const size_t recordCount = count(1);
        if (recordCount > RecordStore::kCapacity || count(2) != recordCount ||
            count(4) != recordCount + 1 || count(5) != BlockFilter::Words(recordCount)) {
            return std::nullopt;
        }
        const auto at = [&](size_t array) { return opened.arrays[array].data(); };
        RecordStore store;
        // The spans point into the image itself, so their element types must match kElementSizes:
        // char16_t for 2 bytes, uint32 for 4.
        store.arrays_ = {
            {reinterpret_cast<const char16_t*>(at(0)), count(0)},
            {reinterpret_cast<const std::uint32_t*>(at(1)), count(1)},
            {reinterpret_cast<const std::uint32_t*>(at(2)), count(2)},
            {reinterpret_cast<const char16_t*>(at(3)), count(3)},
            {reinterpret_cast<const std::uint32_t*>(at(4)), count(4)},
        };
        // The checksums move into the store before the filter is built, because the filter is
        // given a pointer to the store's copy.
        store.sums_ = std::move(opened.sums);
        store.filter_ = BlockFilter({reinterpret_cast<const std::uint64_t*>(at(5)), count(5)},
                                    recordCount, store.sums_.get());
        // The store holds the mapped file, so the spans into it stay valid while the store lives.
        store.memory_ = std::move(file);
        // Kept so that the store can get its records afresh when a block read later turns out
        // damaged.
        store.reload_ = std::move(reload);
        return store;
    }
};

void WriteStoreImage(const RecordStore& store, std::string_view key,
                     const std::function<void(const void*, size_t)>& write) {
    WriteArrayImage(kMagic, key, StoreImageAccess::Bytes(store), write);
}

std::optional<RecordStore> OpenStoreImage(std::span<const unsigned char> image,
                                          std::shared_ptr<const MappedFile> file,
                                          std::string_view key,
                                          std::function<RecordStore()> reload) {
    // A head, key or checksum that does not check out gives nothing here, and a size disagreement
    // gives nothing in InPlace.
    std::optional<ImageArrays> opened =
        OpenArrayImage(image, file.get(), kMagic, key, kElementSizes);
    if (!opened) return std::nullopt;
    return StoreImageAccess::InPlace(std::move(*opened), std::move(file), std::move(reload));
}

std::string StoreImageKey(std::span<const unsigned char> image, const MappedFile* file) {
    return ArrayImageKey(image, file, kMagic, kElementSizes);
}

}  // namespace kelvora
