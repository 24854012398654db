/*
 * Checks a store image lazily, block by block. Check turns the byte range it is given into the
 * kBlockSize blocks that hold it. Only a block whose bit in checked_ is still clear is hashed and
 * compared with its stored sum. The bit set is shared by all calls on the object, so a block that
 * has passed once is not hashed again.
 */
#include "postal/BlockSums.h"

#include <algorithm>
#include <cstring>

#define XXH_INLINE_ALL
#include <xxhash.h>

namespace kelvora {

std::uint64_t Checksum(const void* data, size_t size) { return XXH3_64bits(data, size); }

BlockSums::BlockSums(const unsigned char* begin, const unsigned char* end,
                     const unsigned char* sums, const MappedFile* file)
    : begin_(begin),
      end_(end),
      sums_(sums),
      file_(file),
      checked_((BlockCount(static_cast<size_t>(end - begin)) + 63) / 64) {}

void BlockSums::Check(const void* data, size_t size) const {
    const auto* bytes = static_cast<const unsigned char*>(data);
    // Comparing size with the room left after bytes avoids forming a pointer past end_.
    if (bytes < begin_ || bytes > end_ || size > static_cast<size_t>(end_ - bytes))
        throw DamagedImage();
    // An empty range touches no block; without this return, last would be computed from the byte
    // before data.
    if (size == 0) return;
    // A read of 10 bytes at offset 4090 spans block 0 and block 1, since 4099 / 4096 = 1.
    const size_t first = static_cast<size_t>(bytes - begin_) / kBlockSize;
    const size_t last = static_cast<size_t>(bytes + size - 1 - begin_) / kBlockSize;
    for (size_t block = first; block <= last; ++block) {
        std::uint64_t& word = checked_[block / 64];
        const std::uint64_t bit = std::uint64_t{1} << (block % 64);
        if ((word & bit) != 0) continue;
        const unsigned char* start = begin_ + block * kBlockSize;
        // The last block may be shorter, being the rest of the image.
        const size_t length = std::min(kBlockSize, static_cast<size_t>(end_ - start));
        if (file_ != nullptr) file_->Take(start, length);
        std::uint64_t sum;
        std::memcpy(&sum, sums_ + block * sizeof sum, sizeof sum);
        if (Checksum(start, length) != sum) throw DamagedImage();
        // The bit is set only after the sum matches, so a damaged block throws again on every
        // later read of it.
        word |= bit;
    }
}

}  // namespace kelvora
