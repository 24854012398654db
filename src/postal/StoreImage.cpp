#include "postal/StoreImage.h"

#include <cstddef>
#include <cstring>
#include <vector>

#include "postal/ArrayImage.h"

namespace kelvora {

constexpr char kMagic[8] = {'K', 'V', 'S', 'T', 'O', 'R', 'E', '3'};
constexpr size_t kAlignment = 64;
constexpr size_t kArrayCount = 6;

// Reads and sets the store's members: see RecordStore's friend declaration.
struct StoreImageAccess {
    // The arrays' bytes, in the image's order.
    static std::span<const unsigned char> Bytes(const RecordStore& store, size_t array) {
        const RecordStore::Arrays& a = store.arrays_;
        const auto bytes = [](const auto& view) {
            return std::span<const unsigned char>(
                reinterpret_cast<const unsigned char*>(view.data()), view.size() * sizeof view[0]);
        };
        switch (array) {
            case 0:
                return bytes(a.text);
            case 1:
                return bytes(a.starts);
            case 2:
                return bytes(a.ends);
            case 3:
                return bytes(a.normalized);
            case 4:
                return bytes(a.offsets);
            default:
                return bytes(store.filter_.Rows());
        }
    }
    static constexpr size_t kElementSize[kArrayCount] = {2, 4, 4, 2, 4, 8};

    static RecordStore InPlace(const unsigned char* image, const StoreImageHead& head,
                               std::shared_ptr<const MappedFile> file,
                               std::function<RecordStore()> reload) {
        const auto at = [&](size_t array) { return image + head.arrays[array][0]; };
        const auto count = [&](size_t array) {
            return static_cast<size_t>(head.arrays[array][1] / kElementSize[array]);
        };
        RecordStore store;
        store.arrays_ = {
            {reinterpret_cast<const char16_t*>(at(0)), count(0)},
            {reinterpret_cast<const std::uint32_t*>(at(1)), count(1)},
            {reinterpret_cast<const std::uint32_t*>(at(2)), count(2)},
            {reinterpret_cast<const char16_t*>(at(3)), count(3)},
            {reinterpret_cast<const std::uint32_t*>(at(4)), count(4)},
        };
        store.sums_ = std::make_shared<BlockSums>(image + head.dataBegin, image + head.sumsOffset,
                                                  image + head.sumsOffset, file.get());
        store.filter_ = BlockFilter({reinterpret_cast<const std::uint64_t*>(at(5)), count(5)},
                                    count(1), store.sums_.get());
        store.memory_ = std::move(file);
        store.reload_ = std::move(reload);
        return store;
    }
};

namespace {

// The head's word on every size and place, checked against the image's length.
bool HeadFits(const StoreImageHead& head, size_t imageSize) {
    if (head.imageSize != imageSize || head.keySize > imageSize ||
        head.dataBegin != Aligned(sizeof head + head.keySize, kAlignment) ||
        head.sumsOffset < head.dataBegin || head.sumsOffset > imageSize ||
        (imageSize - head.sumsOffset) / sizeof(std::uint64_t) !=
            BlockSums::BlockCount(head.sumsOffset - head.dataBegin) ||
        (imageSize - head.sumsOffset) % sizeof(std::uint64_t) != 0) {
        return false;
    }
    for (size_t array = 0; array < kArrayCount; ++array) {
        const std::uint64_t offset = head.arrays[array][0];
        const std::uint64_t size = head.arrays[array][1];
        if (offset < head.dataBegin || offset > head.sumsOffset ||
            size > head.sumsOffset - offset || offset % kAlignment != 0 ||
            size % StoreImageAccess::kElementSize[array] != 0) {
            return false;
        }
    }
    const auto count = [&](size_t array) {
        return head.arrays[array][1] / StoreImageAccess::kElementSize[array];
    };
    return head.recordCount <= RecordStore::kCapacity && count(1) == head.recordCount &&
           count(2) == head.recordCount && count(4) == head.recordCount + 1 &&
           count(5) == BlockFilter::Words(static_cast<size_t>(head.recordCount));
}

// The head, when the image holds one whose checksum is right, with its key.
std::optional<StoreImageHead> SoundHead(std::span<const unsigned char> image,
                                        const MappedFile* file, std::string_view& key) {
    StoreImageHead head;
    if (image.size() < sizeof head) return std::nullopt;
    if (file != nullptr) file->Take(image.data(), sizeof head);
    std::memcpy(&head, image.data(), sizeof head);
    if (std::memcmp(head.magic, kMagic, sizeof kMagic) != 0 ||
        head.keySize > image.size() - sizeof head) {
        return std::nullopt;
    }
    key = std::string_view(reinterpret_cast<const char*>(image.data()) + sizeof head,
                           static_cast<size_t>(head.keySize));
    if (file != nullptr) file->Take(key.data(), key.size());
    if (head.headSum != StoreImageHeadSum(head, key) || !HeadFits(head, image.size()))
        return std::nullopt;
    return head;
}

}  // namespace

std::uint64_t StoreImageHeadSum(const StoreImageHead& head, std::string_view key) {
    std::vector<unsigned char> bytes(offsetof(StoreImageHead, headSum) + key.size());
    std::memcpy(bytes.data(), &head, offsetof(StoreImageHead, headSum));
    std::memcpy(bytes.data() + offsetof(StoreImageHead, headSum), key.data(), key.size());
    return Checksum(bytes.data(), bytes.size());
}

void WriteStoreImage(const RecordStore& store, std::string_view key,
                     const std::function<void(const void*, size_t)>& write) {
    StoreImageHead head{};
    std::memcpy(head.magic, kMagic, sizeof kMagic);
    head.keySize = key.size();
    head.recordCount = store.Count();
    head.dataBegin = Aligned(sizeof head + key.size(), kAlignment);
    size_t offset = head.dataBegin;
    for (size_t array = 0; array < kArrayCount; ++array) {
        offset = Aligned(offset, kAlignment);
        head.arrays[array][0] = offset;
        head.arrays[array][1] = StoreImageAccess::Bytes(store, array).size();
        offset += head.arrays[array][1];
    }
    head.sumsOffset = Aligned(offset, sizeof(std::uint64_t));
    head.imageSize = head.sumsOffset + sizeof(std::uint64_t) *
                                           BlockSums::BlockCount(head.sumsOffset - head.dataBegin);
    const auto putArrays = [&](BlockWriter& blocks) {
        size_t at = head.dataBegin;
        for (size_t array = 0; array < kArrayCount; ++array) {
            blocks.PutZeros(head.arrays[array][0] - at);
            const std::span<const unsigned char> bytes = StoreImageAccess::Bytes(store, array);
            blocks.Put(bytes.data(), bytes.size());
            at = head.arrays[array][0] + bytes.size();
        }
        blocks.PutZeros(head.sumsOffset - at);
        blocks.Flush();
    };
    // The head, which goes first, holds the checksum of the blocks' checksums: a first pass
    // takes them without writing, so that the image still goes out in pieces.
    const std::function<void(const void*, size_t)> discard = [](const void*, size_t) {};
    BlockWriter counted(discard);
    putArrays(counted);
    head.sumsSum = Checksum(counted.Sums().data(), counted.Sums().size() * sizeof(std::uint64_t));
    head.headSum = StoreImageHeadSum(head, key);

    write(&head, sizeof head);
    write(key.data(), key.size());
    static constexpr unsigned char kZeros[kAlignment] = {};
    write(kZeros, head.dataBegin - sizeof head - key.size());
    BlockWriter blocks(write);
    putArrays(blocks);
    write(blocks.Sums().data(), blocks.Sums().size() * sizeof blocks.Sums()[0]);
}

std::optional<RecordStore> OpenStoreImage(std::span<const unsigned char> image,
                                          std::shared_ptr<const MappedFile> file,
                                          std::string_view key,
                                          std::function<RecordStore()> reload) {
    std::string_view storedKey;
    const std::optional<StoreImageHead> head = SoundHead(image, file.get(), storedKey);
    if (!head || storedKey != key) return std::nullopt;
    const unsigned char* sums = image.data() + head->sumsOffset;
    const size_t sumsSize = image.size() - head->sumsOffset;
    if (file != nullptr) file->Take(sums, sumsSize);
    if (Checksum(sums, sumsSize) != head->sumsSum) return std::nullopt;
    return StoreImageAccess::InPlace(image.data(), *head, std::move(file), std::move(reload));
}

std::string StoreImageKey(std::span<const unsigned char> image, const MappedFile* file) {
    std::string_view key;
    return SoundHead(image, file, key) ? std::string(key) : std::string();
}

}  // namespace kelvora
