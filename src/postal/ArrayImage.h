#pragma once
// Arrays prepared once and kept as one file, so that a later run can use them in place (mapped
// into memory): a head (below), the key the image was made for, then the arrays, each at a
// multiple of 64 bytes, then one checksum per block of 4 KiB of the arrays (postal/BlockSums).
// Opening reads the head: its own checksum, the key, and every size and place in it against the
// image's length, so nothing is reserved or read on the head's word; then the blocks' checksums,
// against the head's checksum of them. The arrays' blocks are checked as their reader reads them.
// In a file (MappedFile), each part is taken before it is read, so that what was checked stays as
// it was checked while another process changes the file.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/CacheFiles.h"
#include "postal/BlockSums.h"

namespace kelvora {

inline constexpr size_t kMaxImageArrays = 8;

// All numbers in the machine's byte order; the key follows the head.
struct ArrayImageHead {
    char magic[8];
    std::uint64_t keySize;
    std::uint64_t arrayCount;
    std::uint64_t arrays[kMaxImageArrays][2];  // offset and size in bytes of each array
    std::uint64_t dataBegin;                   // the checked part is [dataBegin, sumsOffset)
    std::uint64_t sumsOffset;
    std::uint64_t imageSize;
    std::uint64_t sumsSum;  // checksum of the blocks' checksums
    std::uint64_t headSum;  // checksum of the head before this field, then of the key
};

// The checksum a head and its key must carry.
std::uint64_t ArrayImageHeadSum(const ArrayImageHead& head, std::string_view key);

// Sends the image of the arrays, made for key, piece by piece to write (in pieces of at most
// 64 KiB; beside the arrays themselves only the blocks' checksums are kept).
void WriteArrayImage(std::string_view magic, std::string_view key,
                     std::span<const std::span<const unsigned char>> arrays,
                     const std::function<void(const void* data, size_t size)>& write);

struct ImageArrays {
    std::vector<std::span<const unsigned char>> arrays;
    std::shared_ptr<const BlockSums> sums;  // reading an array checks it first
};

// The arrays of the image in place, when its head and its blocks' checksums are sound, of this
// magic, made for key, and it holds elementSizes.size() arrays, each a whole number of its
// elements. image is the file's memory (file->data, file->size), whose parts are taken as they
// are read, or, without a file, memory that stays as it is while the arrays are used.
std::optional<ImageArrays> OpenArrayImage(std::span<const unsigned char> image,
                                          const MappedFile* file, std::string_view magic,
                                          std::string_view key,
                                          std::span<const size_t> elementSizes);

// The key an image of this magic and these arrays was made for; "" when its head is not sound.
// file as for OpenArrayImage.
std::string ArrayImageKey(std::span<const unsigned char> image, const MappedFile* file,
                          std::string_view magic, std::span<const size_t> elementSizes);

// The image's blocks go through here: kept in a buffer of whole blocks, each block's checksum
// taken as the buffer is written.
class BlockWriter {
public:
    static constexpr size_t kAlignment = 64;
    explicit BlockWriter(const std::function<void(const void*, size_t)>& write);
    void Put(const unsigned char* data, size_t size);
    void PutZeros(size_t size);
    // The checksums of the blocks put, once Flush has written the rest.
    const std::vector<std::uint64_t>& Sums() const { return sums_; }
    void Flush();

private:
    static constexpr size_t kBufferSize = 16 * BlockSums::kBlockSize;
    const std::function<void(const void*, size_t)>& write_;
    std::vector<unsigned char> buffer_;
    std::vector<std::uint64_t> sums_;
};

inline size_t Aligned(size_t offset, size_t alignment) {
    return (offset + alignment - 1) / alignment * alignment;
}

}  // namespace kelvora
