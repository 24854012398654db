#pragma once
// A prepared record store as one file, so that a later run can use it in place (mapped into
// memory) without decoding and normalizing the data file again.
//
// The image is: a head (below), the key it was made for, then the store's arrays, each at a
// multiple of 64 bytes, then one checksum per block of 4 KiB of the arrays (postal/BlockSums).
// Opening reads the head: its own checksum, the key, and every size and place in it against the
// image's length, so nothing is reserved or read on the head's word; then the blocks' checksums,
// against the head's checksum of them. The arrays' blocks are checked as a search or a record
// reads them. In a file (MappedFile), each part is taken before it is read, so that what was
// checked stays as it was checked while another process changes the file.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "desktop/CacheFiles.h"
#include "postal/RecordStore.h"

namespace kelvora {

// All numbers in the machine's byte order; the key follows the head.
struct StoreImageHead {
    char magic[8];
    std::uint64_t keySize;
    std::uint64_t recordCount;
    std::uint64_t arrays[6][2];  // offset and size in bytes of each array, in the store's order
    std::uint64_t dataBegin;     // the checked part is [dataBegin, sumsOffset)
    std::uint64_t sumsOffset;
    std::uint64_t imageSize;
    std::uint64_t sumsSum;  // checksum of the blocks' checksums
    std::uint64_t headSum;  // checksum of the head before this field, then of the key
};

// The checksum a head and its key must carry.
std::uint64_t StoreImageHeadSum(const StoreImageHead& head, std::string_view key);

// Sends the image of the store made for key piece by piece to write (in pieces of at most
// 64 KiB, beside the store itself only the blocks' checksums are kept).
void WriteStoreImage(const RecordStore& store, std::string_view key,
                     const std::function<void(const void* data, size_t size)>& write);

// The records of the image in place: image is the file's memory (file->data, file->size), whose
// parts are taken as they are read, or, without a file, memory that stays as it is while the
// store lives. The store holds file. Nothing unless the head and the blocks' checksums are sound
// and the head was made for key. reload gives the records afresh when a block turns out damaged
// (RecordStore::ReplaceDamagedImage).
std::optional<RecordStore> OpenStoreImage(std::span<const unsigned char> image,
                                          std::shared_ptr<const MappedFile> file,
                                          std::string_view key,
                                          std::function<RecordStore()> reload);

// The key an image was made for; "" when its head is not sound. file as for OpenStoreImage.
std::string StoreImageKey(std::span<const unsigned char> image, const MappedFile* file = nullptr);

}  // namespace kelvora
