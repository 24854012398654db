#pragma once
// The integrity of a store image used in place: the image is cut into blocks, each with its
// checksum, and a block is checked the first time anything in it is read. What a search costs in
// checking is so in proportion to what it reads, and a damaged byte is found where it would be
// read, before it can change a result.
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "desktop/CacheFiles.h"

namespace kelvora {

// Raised where a read finds a block of a store image damaged (or a value in it out of its
// bounds); the records are then loaded afresh (RecordStore::ReplaceDamagedImage).
class DamagedImage : public std::runtime_error {
public:
    DamagedImage() : std::runtime_error("the store image is damaged") {}
};

// A fast 64-bit checksum of the bytes (XXH3).
std::uint64_t Checksum(const void* data, size_t size);

class BlockSums {
public:
    static constexpr size_t kBlockSize = 4096;

    // The checked part of the image is [begin, end); sums holds one checksum per block of it,
    // the last block being the rest. file, when the image lies in one, takes each block before it
    // is checked (MappedFile::Take), so that a block once checked stays as it was checked.
    BlockSums(const unsigned char* begin, const unsigned char* end, const unsigned char* sums,
              const MappedFile* file);
    static size_t BlockCount(size_t bytes) { return (bytes + kBlockSize - 1) / kBlockSize; }

    // Throws DamagedImage unless [data, data + size) lies in the checked part and every block
    // that holds a byte of it is sound.
    void Check(const void* data, size_t size) const;

private:
    const unsigned char* begin_;
    const unsigned char* end_;
    const unsigned char* sums_;
    const MappedFile* file_;
    mutable std::vector<std::uint64_t> checked_;  // one bit per block
};

}  // namespace kelvora
