#pragma once
// The address index of a data file, kept prepared in the user's cache folder as the records are
// (postal/StoreCache): an image per index (address/AddressIndexImage), used in place. An image is
// used only when it was made from the same index and the same data file, as far as the file
// system tells (desktop/CacheFiles.h); otherwise the index text is read, checked against the
// data file and the image written anew. Images of indexes or data files that are gone or changed
// are removed, and the folder keeps at most kMaxImages of them. A cache folder that cannot be
// used or written only costs time.
#include <memory>
#include <string>

#include "address/AddressIndex.h"
#include "desktop/CacheFiles.h"
#include "postal/RecordStore.h"

namespace kelvora {

// The index beside the data file at dataPath (postal/AddressIndexFormat.h), checked against
// store, the data file's records, through the cache folder (none: read directly). Throws
// ServiceError naming the index and what failed: no index (with how to make one), not a regular
// file, too large, damaged, or made for other data. store must outlive the index: a damaged
// block of the image found later is repaired by reading the index again, checked against it.
AddressIndex LoadAddressIndexThroughCache(std::shared_ptr<CacheFiles> cache,
                                          const std::u16string& dataPath, const RecordStore& store);

}  // namespace kelvora
