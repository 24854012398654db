#include "postal/StoreImage.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace kelvora {
namespace {

constexpr char kMagic[8] = {'K', 'V', 'S', 'T', 'O', 'R', 'E', '1'};

// A 64-bit checksum over everything after the magic, four words at a time.
class Checksum {
public:
    void Add(const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        while (size > 0) {
            if (pendingSize_ == 0 && size >= sizeof pending_) {
                const size_t whole = size / sizeof pending_ * sizeof pending_;
                Mix(bytes, whole);
                bytes += whole;
                size -= whole;
                continue;
            }
            const size_t take = std::min(size, sizeof pending_ - pendingSize_);
            std::memcpy(pending_ + pendingSize_, bytes, take);
            pendingSize_ += take;
            bytes += take;
            size -= take;
            if (pendingSize_ == sizeof pending_) Flush();
        }
    }
    std::uint64_t Value() {
        if (pendingSize_ != 0) {
            std::memset(pending_ + pendingSize_, 0, sizeof pending_ - pendingSize_);
            Flush();
        }
        return lanes_[0] ^ (lanes_[1] << 1) ^ (lanes_[2] << 2) ^ (lanes_[3] << 3);
    }

private:
    void Flush() {
        Mix(pending_, sizeof pending_);
        pendingSize_ = 0;
    }
    void Mix(const unsigned char* data, size_t size) {
        for (size_t at = 0; at < size; at += 32) {
            for (size_t lane = 0; lane < 4; ++lane) {
                std::uint64_t word;
                std::memcpy(&word, data + at + 8 * lane, sizeof word);
                lanes_[lane] = (lanes_[lane] ^ word) * 0x100000001B3u + 0x9E3779B97F4A7C15u;
                lanes_[lane] ^= lanes_[lane] >> 29;
            }
        }
    }
    std::uint64_t lanes_[4] = {1, 2, 3, 4};
    unsigned char pending_[32] = {};
    size_t pendingSize_ = 0;
};

}  // namespace

// The image is, after the magic: the key's size and the key, the size of each array, each
// array's bytes, and the checksum of all of it but the magic.
// Reads and writes the store's members: see RecordStore's friend declaration.
struct StoreImageAccess {
    template <typename Visit>
    static bool Arrays(RecordStore& store, Visit visit) {
        return visit(store.text_) && visit(store.starts_) && visit(store.ends_) &&
               visit(store.normalized_) && visit(store.normalizedOffsets_) &&
               visit(store.filter_.rows_);
    }
    static BlockFilter& Filter(RecordStore& store) { return store.filter_; }
    // Offsets rise and stay inside their texts; every record lies inside the text.
    static bool Sound(const RecordStore& store) {
        const size_t count = store.starts_.size();
        if (store.ends_.size() != count || store.normalizedOffsets_.size() != count + 1 ||
            store.normalizedOffsets_.front() != 0 ||
            store.normalizedOffsets_.back() != store.normalized_.size()) {
            return false;
        }
        for (size_t i = 0; i < count; ++i) {
            if (store.starts_[i] > store.ends_[i] || store.ends_[i] > store.text_.size() ||
                store.normalizedOffsets_[i] > store.normalizedOffsets_[i + 1]) {
                return false;
            }
        }
        return true;
    }
};

void WriteStoreImage(const RecordStore& store, std::string_view key,
                     const std::function<void(const void*, size_t)>& write) {
    Checksum checksum;
    auto put = [&](const void* data, size_t size) {
        checksum.Add(data, size);
        write(data, size);
    };
    auto putSize = [&](std::uint64_t size) { put(&size, sizeof size); };
    write(kMagic, sizeof kMagic);
    putSize(key.size());
    put(key.data(), key.size());
    auto& mutableStore = const_cast<RecordStore&>(store);
    StoreImageAccess::Arrays(mutableStore, [&](const auto& array) {
        putSize(array.size());
        return true;
    });
    StoreImageAccess::Arrays(mutableStore, [&](const auto& array) {
        put(array.data(), array.size() * sizeof(array[0]));
        return true;
    });
    const std::uint64_t sum = checksum.Value();
    write(&sum, sizeof sum);
}

bool ReadStoreImage(RecordStore& store, std::string_view key,
                    const std::function<bool(void*, size_t)>& read) {
    store.Clear();
    Checksum checksum;
    auto get = [&](void* data, size_t size) {
        if (!read(data, size)) return false;
        checksum.Add(data, size);
        return true;
    };
    std::uint64_t size = 0;
    auto getSize = [&] { return get(&size, sizeof size); };
    char magic[sizeof kMagic];
    if (!read(magic, sizeof magic) || std::memcmp(magic, kMagic, sizeof magic) != 0) return false;
    if (!getSize() || size != key.size()) return false;
    std::string storedKey(key.size(), '\0');
    if (!get(storedKey.data(), storedKey.size()) || storedKey != key) return false;

    // The sizes, then the arrays, each grown as its bytes arrive: a damaged size fails at the end
    // of the image instead of asking for memory it never fills.
    std::vector<std::uint64_t> sizes;
    StoreImageAccess::Arrays(store, [&](auto&) {
        if (!getSize()) return false;
        sizes.push_back(size);
        return true;
    });
    size_t next = 0;
    const bool whole = sizes.size() == 6 && StoreImageAccess::Arrays(store, [&](auto& array) {
                           constexpr std::uint64_t kChunk = std::uint64_t{1} << 20;
                           array.clear();
                           // Room for a size of any real data file at once; a larger one grows
                           // chunk by chunk.
                           array.reserve(static_cast<size_t>(std::min(sizes[next], kChunk << 6)));
                           for (std::uint64_t left = sizes[next++]; left > 0;) {
                               const size_t step = static_cast<size_t>(std::min(left, kChunk));
                               const size_t at = array.size();
                               array.resize(at + step);
                               if (!get(array.data() + at, step * sizeof(array[0]))) return false;
                               left -= step;
                           }
                           return true;
                       });
    std::uint64_t storedSum = 0;
    const bool sound = whole && read(&storedSum, sizeof storedSum) &&
                       storedSum == checksum.Value() && store.Count() <= RecordStore::kCapacity &&
                       StoreImageAccess::Sound(store) &&
                       StoreImageAccess::Filter(store).Restore(store.Count());
    if (!sound) store.Clear();
    return sound;
}

}  // namespace kelvora
