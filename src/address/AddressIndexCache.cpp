#include "address/AddressIndexCache.h"

#include <cstdio>
#include <filesystem>

#include "address/AddressIndexImage.h"
#include "desktop/AnsiCodec.h"
#include "desktop/DesktopServices.h"
#include "desktop/FileBytes.h"
#include "desktop/FileDates.h"
#include "desktop/Version.h"
#include "postal/AddressIndexFormat.h"
#include "postal/StoreCache.h"

namespace kelvora {
namespace {

// The image holds keys and readings as this program makes them: another version makes its own.
const std::string kKeyStart = std::string("kelvora address index ") + ProgramVersion::kText + "\n";
constexpr std::string_view kImagePrefix = "index-";

// The data file's date as the index's header gives it.
std::string DataDate(const std::u16string& dataPath) {
    const LocalTime time = FileModifiedLocalTime(dataPath);
    char date[32];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", time.year, time.month, time.day);
    return date;
}

AddressIndex ReadIndexText(const std::u16string& indexPath, const std::u16string& dataPath,
                           const RecordStore& store) {
    std::string bytes;
    try {
        bytes = ReadRegularFileBytes(indexPath, kMaxAddressIndexBytes);
    } catch (const ServiceError& error) {
        throw ServiceError(std::string(error.what()) +
                           "\n住所の索引がありません。日本郵便のファイルから kelvora-cli prepare "
                           "でデータを作ってください / no address index: prepare the data from "
                           "Japan Post's files with kelvora-cli prepare");
    }
    AddressIndex index = ParseAddressIndex(bytes, ToUtf8(indexPath));
    CheckAddressIndex(index, store, DataDate(dataPath), ToUtf8(indexPath));
    return index;
}

// The key of the image of the index so identified, for the data file so identified.
std::string ImageKey(const FileIdentity& index, const FileIdentity& data) {
    return std::string(kKeyStart) + ToUtf8(index.path) + "\n" + index.stamp + "\n" +
           StoreImageKeyFor(data);
}

// Whether the image's index and data file are as they were when it was made.
bool IsCurrent(CacheFiles& cache, std::string_view key) {
    const size_t pathEnd = key.find('\n', kKeyStart.size());
    const size_t stampEnd =
        pathEnd == std::string_view::npos ? pathEnd : key.find('\n', pathEnd + 1);
    if (!key.starts_with(kKeyStart) || stampEnd == std::string_view::npos) return false;
    const auto index = cache.Identify(
        FromUtf8(std::string(key.substr(kKeyStart.size(), pathEnd - kKeyStart.size()))));
    return index && key.substr(pathEnd + 1, stampEnd - pathEnd - 1) == index->stamp &&
           StoreImageKeyIsCurrent(cache, key.substr(stampEnd + 1));
}

void WriteImage(CacheFiles& cache, const std::string& name, const std::string& key,
                const AddressIndex& index) {
    cache.Write(name, [&](const std::function<void(const void*, size_t)>& put) {
        WriteAddressIndexImage(index, key, put);
    });
    PruneCacheImages(cache, kImagePrefix, name, [&cache](const MappedFile& image) {
        return IsCurrent(cache, AddressIndexImageKey({image.data, image.size}, &image));
    });
}

}  // namespace

AddressIndex LoadAddressIndexThroughCache(std::shared_ptr<CacheFiles> cache,
                                          const std::u16string& dataPath,
                                          const RecordStore& store) {
    const std::u16string indexPath = AddressIndexPath(std::filesystem::path(dataPath)).u16string();
    const std::optional<FileIdentity> index = cache ? cache->Identify(indexPath) : std::nullopt;
    const std::optional<FileIdentity> data = cache ? cache->Identify(dataPath) : std::nullopt;
    if (!index || !data) return ReadIndexText(indexPath, dataPath, store);
    const std::string key = ImageKey(*index, *data);
    const std::string name = CacheImageName(kImagePrefix, index->path);
    if (std::shared_ptr<const MappedFile> mapped = cache->Map(name)) {
        const std::span<const unsigned char> bytes(mapped->data, mapped->size);
        // A damaged block found later: the index is read again and the image rewritten. The rows
        // must be those the image held: an index or data file changed since is an error.
        auto reload = [cache, indexPath, dataPath, &store, name, key] {
            const auto indexNow = cache->Identify(indexPath);
            const auto dataNow = cache->Identify(dataPath);
            if (!indexNow || !dataNow || ImageKey(*indexNow, *dataNow) != key)
                throw ServiceError(ToUtf8(indexPath) +
                                   ": the address index changed while it was in use");
            AddressIndex fresh = ReadIndexText(indexPath, dataPath, store);
            WriteImage(*cache, name, key, fresh);
            return fresh;
        };
        if (std::optional<AddressIndex> opened =
                OpenAddressIndexImage(bytes, std::move(mapped), key, std::move(reload))) {
            return std::move(*opened);
        }
    }
    AddressIndex read = ReadIndexText(indexPath, dataPath, store);
    WriteImage(*cache, name, key, read);
    return read;
}

}  // namespace kelvora
