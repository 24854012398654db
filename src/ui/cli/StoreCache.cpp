/*
 * Keeps a record store's prepared image in a cache file, one per data file. DataFileKey builds the
 * identity string, ReadCachedStore hands the cache file to ReadStoreImage with that key, and
 * WriteCachedStore serializes the store and replaces the file whole. The caller passes the same
 * key to both calls. When no cache file path can be formed, reading reports false and writing does
 * nothing.
 */
#include "ui/cli/StoreCache.h"

#include <cstdint>
#include <cstdio>

#include "desktop/AnsiCodec.h"
#include "desktop/CacheFiles.h"
#include "desktop/DesktopServices.h"
#include "desktop/FileBytes.h"
#include "postal/StoreImage.h"

namespace kelvora {
namespace {

// The cache file for a data file: named after a hash of its absolute path, so that several data
// files keep an image each.
std::u16string CacheFileFor(const std::u16string& absolutePath) {
    // Each UTF-8 byte of the path is xored in and the 64-bit product wraps, so any path length
    // gives a fixed-size name.
    std::uint64_t hash = 0xCBF29CE484222325u;
    for (const char c : ToUtf8(absolutePath)) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001B3u;
    }
    char name[40];
    // Sixteen zero-padded hex digits give a 26-character name, which fits the buffer.
    std::snprintf(name, sizeof name, "store-%016llx.bin", static_cast<unsigned long long>(hash));
    return UserCacheFile(FromUtf8(name));
}

}  // namespace

std::string DataFileKey(const std::u16string& dataPath) {
    const std::string stamp = FileStamp(dataPath);
    // An empty stamp yields an empty key, which turns caching off for this file.
    if (stamp.empty()) return "";
    // A moved or modified data file yields a different key, so its old image no longer matches.
    return "kelvora record store\n" + ToUtf8(AbsolutePath(dataPath)) + "\n" + stamp;
}

bool ReadCachedStore(const std::u16string& dataPath, const std::string& key, RecordStore& store) {
    const std::u16string cacheFile = CacheFileFor(AbsolutePath(dataPath));
    if (cacheFile.empty()) return false;
    FileReader reader(cacheFile);
    if (!reader.IsOpen()) return false;
    return ReadStoreImage(store, key,
                          [&](void* data, size_t size) { return reader.Read(data, size); });
}

void WriteCachedStore(const std::u16string& dataPath, const std::string& key,
                      const RecordStore& store) {
    const std::u16string cacheFile = CacheFileFor(AbsolutePath(dataPath));
    if (cacheFile.empty()) return;
    // The first pass only counts bytes so the second can append into one reservation; both passes
    // must emit identical bytes.
    size_t imageSize = 0;
    WriteStoreImage(store, key, [&](const void*, size_t size) { imageSize += size; });
    std::string image;
    image.reserve(imageSize);
    WriteStoreImage(store, key, [&](const void* data, size_t size) {
        image.append(static_cast<const char*>(data), size);
    });
    // A failed write is swallowed.
    try {
        ReplaceFileBytes(cacheFile, image);
    } catch (const ServiceError&) {
        // Without a cache the next run loads the data file again.
    }
}

}  // namespace kelvora
