#pragma once
// The prepared records of a data file, kept in the user's cache folder so that a one-shot
// command need not decode and normalize the data again: an image per data file
// (postal/StoreImage), used in place. An image is used only when it was made from the same
// path and the same content as far as the file system tells (desktop/CacheFiles.h: size,
// modified time, file identity and change time); otherwise the data is loaded and the image
// written anew. Images of data files that are gone or changed are removed, and the folder keeps
// at most kMaxImages. A cache folder that cannot be used or written only costs time.
#include <string>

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

}  // namespace kelvora
