#pragma once
// The prepared records of a data file, kept in the user's cache folder so that a one-shot
// command need not decode and normalize the data again: an image per data file
// (postal/StoreImage), used in place. An image is used only when it was made from the same
// path and the same content as far as the file system tells (desktop/CacheFiles.h: size,
// modified time, file identity and change time); otherwise the data is loaded and the image
// written anew. Images of data files that are gone or changed are removed, and the folder keeps
// at most kMaxImages. A cache folder that cannot be used or written only costs time.
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "desktop/CacheFiles.h"
#include "desktop/DesktopServices.h"
#include "postal/RecordStore.h"

namespace kelvora {

inline constexpr size_t kMaxImages = 4;

// The records of the data file at path, through the cache folder (none: loaded directly).
// Throws what loading the data file throws.
RecordStore LoadRecordsThroughCache(DesktopServices& desktop, std::shared_ptr<CacheFiles> cache,
                                    const std::u16string& path);

// The key of the image of the file so identified.
std::string StoreImageKeyFor(const FileIdentity& identity);

// The name of the image of the data file at the absolute path.
std::string StoreImageName(const std::u16string& absolutePath);

// Whether key is the key of the image of a data file as that file is now.
bool StoreImageKeyIsCurrent(CacheFiles& cache, std::string_view key);

// The cache's images of one kind, named by their prefix (of at most 8 characters) and the hash of
// the absolute path of the file they were made from.
std::string CacheImageName(std::string_view prefix, const std::u16string& absolutePath);

// Removes the images of the prefix that isCurrent finds made from files that are gone or changed,
// and then the oldest beyond kMaxImages, keeping the image named keep.
void PruneCacheImages(CacheFiles& cache, std::string_view prefix, const std::string& keep,
                      const std::function<bool(const MappedFile&)>& isCurrent);

}  // namespace kelvora
