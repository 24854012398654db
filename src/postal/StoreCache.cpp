/*
 * Keeps store images in a cache beside their data files. LoadRecordsThroughCache identifies the
 * data file, builds a key from its path and stamp and a file name from a hash of its path, and
 * opens the mapped image under that key. When there is no cache, no identity or no usable image,
 * the data file is read; with a cache, a fresh image is then written and older ones pruned.
 * Pruning reads the key back from each image to drop those whose data file is gone or changed.
 */
#include "postal/StoreCache.h"

#include <algorithm>
#include <cstdio>

#include "desktop/AnsiCodec.h"
#include "postal/StoreImage.h"

namespace kelvora {
namespace {

constexpr std::string_view kKeyStart = "kelvora record store\n";
constexpr std::string_view kImagePrefix = "store-";
constexpr std::string_view kImageSuffix = ".bin";

RecordStore LoadDataFile(DesktopServices& desktop, const std::u16string& path) {
    RecordStore store;
    store.Load(desktop.ReadTextFile(path), ToUtf8(path));
    return store;
}

// Removes the store images of data files that are gone or changed, and then the oldest beyond
// kMaxImages, keeping the image named keep.
void Prune(CacheFiles& cache, const std::string& keep) {
    PruneCacheImages(cache, kImagePrefix, keep, [&cache](const MappedFile& image) {
        return StoreImageKeyIsCurrent(cache, StoreImageKey({image.data, image.size}, &image));
    });
}

void WriteImage(CacheFiles& cache, const std::string& name, const std::string& key,
                const RecordStore& store) {
    cache.Write(name, [&](const std::function<void(const void*, size_t)>& put) {
        WriteStoreImage(store, key, put);
    });
    Prune(cache, name);
}

}  // namespace

std::string StoreImageKeyFor(const FileIdentity& identity) {
    // The key is the start line, the UTF-8 path, a newline and the stamp; StoreImageKeyIsCurrent
    // splits it at the first newline after the start line.
    return std::string(kKeyStart) + ToUtf8(identity.path) + "\n" + identity.stamp;
}

bool StoreImageKeyIsCurrent(CacheFiles& cache, std::string_view key) {
    const size_t pathEnd = key.find('\n', kKeyStart.size());
    if (!key.starts_with(kKeyStart) || pathEnd == std::string_view::npos) return false;
    const auto identity = cache.Identify(
        FromUtf8(std::string(key.substr(kKeyStart.size(), pathEnd - kKeyStart.size()))));
    // The key is current only when rebuilding it from the file's identity now gives the same
    // bytes, so a changed stamp and a missing file both fail.
    return identity && StoreImageKeyFor(*identity) == key;
}

std::string StoreImageName(const std::u16string& absolutePath) {
    return CacheImageName(kImagePrefix, absolutePath);
}

std::string CacheImageName(std::string_view prefix, const std::u16string& absolutePath) {
    std::uint64_t hash = 0xCBF29CE484222325u;
    // A 64-bit hash of the path's UTF-8 bytes, one byte folded in at a time, so the same path
    // always gives the same name.
    for (const char c : ToUtf8(absolutePath)) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001B3u;
    }
    char name[40];
    // At most eight characters of the prefix, then sixteen hex digits and the suffix: "store-"
    // gives 6 + 16 + 4 = 26 characters, within the 40-byte buffer.
    std::snprintf(name, sizeof name, "%.8s%016llx%s", std::string(prefix).c_str(),
                  static_cast<unsigned long long>(hash), std::string(kImageSuffix).c_str());
    return name;
}

void PruneCacheImages(CacheFiles& cache, std::string_view prefix, const std::string& keep,
                      const std::function<bool(const MappedFile&)>& isCurrent) {
    std::vector<CacheEntry> images;
    for (CacheEntry& entry : cache.Entries()) {
        // Only names with this prefix and suffix are considered, and the image named keep is never
        // mapped or removed here.
        if (!entry.name.starts_with(prefix) || !entry.name.ends_with(kImageSuffix) ||
            entry.name == keep)
            continue;
        const auto mapped = cache.Map(entry.name);
        // An image that cannot be mapped or whose key is not current is removed at once.
        if (mapped && isCurrent(*mapped)) {
            images.push_back(std::move(entry));
        } else {
            cache.Remove(entry.name);
        }
    }
    std::sort(images.begin(), images.end(),
              [](const CacheEntry& a, const CacheEntry& b) { return a.modified > b.modified; });
    // Sorted newest first, this removes all but kMaxImages - 1 images, which together with keep
    // make kMaxImages.
    for (size_t i = kMaxImages - 1; i < images.size(); ++i) cache.Remove(images[i].name);
}

RecordStore LoadRecordsThroughCache(DesktopServices& desktop, std::shared_ptr<CacheFiles> cache,
                                    const std::u16string& path) {
    // Without a cache or an identity, the data file is read directly and no image is written.
    const std::optional<FileIdentity> identity = cache ? cache->Identify(path) : std::nullopt;
    if (!identity) return LoadDataFile(desktop, path);
    const std::string key = StoreImageKeyFor(*identity);
    const std::string name = StoreImageName(identity->path);
    if (std::shared_ptr<const MappedFile> mapped = cache->Map(name)) {
        const std::span<const unsigned char> bytes(mapped->data, mapped->size);
        // A damaged block found later: the data file is loaded again and the image rewritten.
        // The records must be those the image held: a data file changed since is an error.
        auto reload = [&desktop, cache, path, name, key] {
            const std::optional<FileIdentity> now = cache->Identify(path);
            // Reloading a data file whose stamp no longer matches the image's key would put
            // different records into a store that must stay the same, so the reload fails instead.
            if (!now || StoreImageKeyFor(*now) != key)
                throw ServiceError(ToUtf8(path) + ": the data file changed while it was in use");
            RecordStore fresh = LoadDataFile(desktop, path);
            WriteImage(*cache, name, key, fresh);
            return fresh;
        };
        if (std::optional<RecordStore> store =
                OpenStoreImage(bytes, std::move(mapped), key, std::move(reload))) {
            return std::move(*store);
        }
    }
    // Reached when no image exists or OpenStoreImage does not accept it; the image is then written
    // anew from the data file.
    RecordStore store = LoadDataFile(desktop, path);
    WriteImage(*cache, name, key, store);
    return store;
}

}  // namespace kelvora
