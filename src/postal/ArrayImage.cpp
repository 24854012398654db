/*
 * Writes and opens images of arrays. WriteArrayImage lays out the head, the key, zero padding, the
 * arrays at multiples of 64 bytes, and the blocks' checksums. It sends the arrays through a
 * BlockWriter twice: once discarding the bytes to learn the checksums the head must carry, then
 * once for real. OpenArrayImage first checks the head with SoundHead and its layout with HeadFits.
 * It then checks the checksum of the blocks' checksums and hands out spans plus a BlockSums for
 * checking the arrays as they are read. ArrayImageKey makes the first two checks only.
 */
#include "postal/ArrayImage.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace kelvora {
namespace {

constexpr size_t kAlignment = BlockWriter::kAlignment;

bool HeadFits(const ArrayImageHead& head, size_t imageSize, std::span<const size_t> elementSizes) {
    // The conditions are ordered so that each subtraction follows a check that keeps it from
    // wrapping, e.g. sumsOffset <= imageSize before imageSize - sumsOffset. dataBegin and the
    // number of checksums must equal what the writer derives from keySize and the checked part's
    // length.
    if (head.imageSize != imageSize || head.keySize > imageSize ||
        head.arrayCount != elementSizes.size() ||
        head.dataBegin != Aligned(sizeof head + head.keySize, kAlignment) ||
        head.sumsOffset < head.dataBegin || head.sumsOffset > imageSize ||
        (imageSize - head.sumsOffset) % sizeof(std::uint64_t) != 0 ||
        (imageSize - head.sumsOffset) / sizeof(std::uint64_t) !=
            BlockSums::BlockCount(head.sumsOffset - head.dataBegin)) {
        return false;
    }
    for (size_t array = 0; array < elementSizes.size(); ++array) {
        const std::uint64_t offset = head.arrays[array][0];
        const std::uint64_t size = head.arrays[array][1];
        // offset <= sumsOffset is tested before sumsOffset - offset, so size is bounded by the
        // checked part's remaining bytes.
        if (offset < head.dataBegin || offset > head.sumsOffset ||
            size > head.sumsOffset - offset || offset % kAlignment != 0 ||
            size % elementSizes[array] != 0) {
            return false;
        }
    }
    // The places of arrays the image does not hold are left empty, so that no part of the head
    // goes unchecked.
    for (size_t array = elementSizes.size(); array < kMaxImageArrays; ++array) {
        if (head.arrays[array][0] != 0 || head.arrays[array][1] != 0) return false;
    }
    return true;
}

// The head, when the image holds one of this magic whose checksum is right, with its key.
std::optional<ArrayImageHead> SoundHead(std::span<const unsigned char> image,
                                        const MappedFile* file, std::string_view magic,
                                        std::string_view& key) {
    ArrayImageHead head;
    // The magic must be exactly the head's 8 bytes.
    if (image.size() < sizeof head || magic.size() != sizeof head.magic) return std::nullopt;
    if (file != nullptr) file->Take(image.data(), sizeof head);
    std::memcpy(&head, image.data(), sizeof head);
    if (std::memcmp(head.magic, magic.data(), sizeof head.magic) != 0 ||
        head.keySize > image.size() - sizeof head || head.arrayCount > kMaxImageArrays) {
        return std::nullopt;
    }
    key = std::string_view(reinterpret_cast<const char*>(image.data()) + sizeof head,
                           static_cast<size_t>(head.keySize));
    if (file != nullptr) file->Take(key.data(), key.size());
    // The head's checksum covers every field before headSum, sumsSum included, and then the key's
    // bytes.
    if (head.headSum != ArrayImageHeadSum(head, key)) return std::nullopt;
    return head;
}

}  // namespace

// write_ holds a reference, so the function passed in must outlive the writer.
BlockWriter::BlockWriter(const std::function<void(const void*, size_t)>& write) : write_(write) {
    buffer_.reserve(kBufferSize);
}

void BlockWriter::Put(const unsigned char* data, size_t size) {
    while (size > 0) {
        // The buffer is sent only when it holds 16 whole blocks, so every block checksum starts on
        // a block boundary of the checked part; only the final flush may end in a short block.
        const size_t take = std::min(size, kBufferSize - buffer_.size());
        buffer_.insert(buffer_.end(), data, data + take);
        data += take;
        size -= take;
        if (buffer_.size() == kBufferSize) Flush();
    }
}

void BlockWriter::PutZeros(size_t size) {
    static constexpr unsigned char kZeros[kAlignment] = {};
    while (size > 0) {
        const size_t take = std::min(size, sizeof kZeros);
        Put(kZeros, take);
        size -= take;
    }
}

void BlockWriter::Flush() {
    // A short last block is summed over its actual length.
    for (size_t at = 0; at < buffer_.size(); at += BlockSums::kBlockSize) {
        sums_.push_back(
            Checksum(buffer_.data() + at, std::min(BlockSums::kBlockSize, buffer_.size() - at)));
    }
    if (!buffer_.empty()) write_(buffer_.data(), buffer_.size());
    buffer_.clear();
}

std::uint64_t ArrayImageHeadSum(const ArrayImageHead& head, std::string_view key) {
    // Copies the head's bytes up to headSum and appends the key, the same bytes SoundHead checks.
    std::vector<unsigned char> bytes(offsetof(ArrayImageHead, headSum) + key.size());
    std::memcpy(bytes.data(), &head, offsetof(ArrayImageHead, headSum));
    std::memcpy(bytes.data() + offsetof(ArrayImageHead, headSum), key.data(), key.size());
    return Checksum(bytes.data(), bytes.size());
}

void WriteArrayImage(std::string_view magic, std::string_view key,
                     std::span<const std::span<const unsigned char>> arrays,
                     const std::function<void(const void*, size_t)>& write) {
    ArrayImageHead head{};
    // A magic longer than 8 bytes is cut; a shorter one is zero-padded and cannot be opened, since
    // SoundHead needs exactly 8 bytes.
    std::memcpy(head.magic, magic.data(), std::min(magic.size(), sizeof head.magic));
    head.keySize = key.size();
    head.arrayCount = arrays.size();
    // The head is 192 bytes. With a 10-byte key, 202 rounds up to 256.
    head.dataBegin = Aligned(sizeof head + key.size(), kAlignment);
    size_t offset = head.dataBegin;
    for (size_t array = 0; array < arrays.size(); ++array) {
        // An array of 100 bytes at 256 ends at 356, so the next one starts at 384.
        offset = Aligned(offset, kAlignment);
        head.arrays[array][0] = offset;
        head.arrays[array][1] = arrays[array].size();
        offset += arrays[array].size();
    }
    // A last array ending at 356 puts the checksums at 360.
    head.sumsOffset = Aligned(offset, sizeof(std::uint64_t));
    head.imageSize = head.sumsOffset + sizeof(std::uint64_t) *
                                           BlockSums::BlockCount(head.sumsOffset - head.dataBegin);
    const auto putArrays = [&](BlockWriter& blocks) {
        size_t at = head.dataBegin;
        for (size_t array = 0; array < arrays.size(); ++array) {
            // Zero padding fills the gaps, so the blocks cover the checked part continuously, as
            // the reader's offsets assume.
            blocks.PutZeros(head.arrays[array][0] - at);
            blocks.Put(arrays[array].data(), arrays[array].size());
            at = head.arrays[array][0] + arrays[array].size();
        }
        blocks.PutZeros(head.sumsOffset - at);
        blocks.Flush();
    };
    // The head, which goes first, holds the checksum of the blocks' checksums: a first pass
    // takes them without writing, so that the image still goes out in pieces.
    const std::function<void(const void*, size_t)> discard = [](const void*, size_t) {};
    BlockWriter counted(discard);
    putArrays(counted);
    // The second pass puts the same bytes, so it produces the same checksums that sumsSum is taken
    // from here.
    head.sumsSum = Checksum(counted.Sums().data(), counted.Sums().size() * sizeof(std::uint64_t));
    head.headSum = ArrayImageHeadSum(head, key);

    write(&head, sizeof head);
    write(key.data(), key.size());
    static constexpr unsigned char kZeros[kAlignment] = {};
    // The padding is always under 64 bytes, so kZeros covers it; in the example, 256 - 202 = 54
    // bytes.
    write(kZeros, head.dataBegin - sizeof head - key.size());
    BlockWriter blocks(write);
    putArrays(blocks);
    // The checksums go out raw in the machine's byte order, and their count matches the imageSize
    // computed above.
    write(blocks.Sums().data(), blocks.Sums().size() * sizeof blocks.Sums()[0]);
}

std::optional<ImageArrays> OpenArrayImage(std::span<const unsigned char> image,
                                          const MappedFile* file, std::string_view magic,
                                          std::string_view key,
                                          std::span<const size_t> elementSizes) {
    std::string_view storedKey;
    const std::optional<ArrayImageHead> head = SoundHead(image, file, magic, storedKey);
    // The key is compared after the head is known to be sound. HeadFits uses the real image
    // length, not the head's word for it.
    if (!head || storedKey != key || !HeadFits(*head, image.size(), elementSizes))
        return std::nullopt;
    const unsigned char* sums = image.data() + head->sumsOffset;
    const size_t sumsSize = image.size() - head->sumsOffset;
    // The checksums are taken before they are summed, so later reads see the bytes that were
    // checked.
    if (file != nullptr) file->Take(sums, sumsSize);
    if (Checksum(sums, sumsSize) != head->sumsSum) return std::nullopt;
    ImageArrays opened;
    for (size_t array = 0; array < elementSizes.size(); ++array) {
        opened.arrays.emplace_back(image.data() + head->arrays[array][0],
                                   static_cast<size_t>(head->arrays[array][1]));
    }
    // The arrays' blocks are checked later, as readers read them, against the checksums just
    // checked.
    opened.sums =
        std::make_shared<BlockSums>(image.data() + head->dataBegin, image.data() + head->sumsOffset,
                                    image.data() + head->sumsOffset, file);
    return opened;
}

std::string ArrayImageKey(std::span<const unsigned char> image, const MappedFile* file,
                          std::string_view magic, std::span<const size_t> elementSizes) {
    std::string_view key;
    const std::optional<ArrayImageHead> head = SoundHead(image, file, magic, key);
    // Only the head is checked here; the blocks' checksums are not read.
    return head && HeadFits(*head, image.size(), elementSizes) ? std::string(key) : std::string();
}

}  // namespace kelvora
