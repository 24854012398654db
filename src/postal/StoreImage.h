#pragma once
// A prepared record store as bytes, so that a later run can take it up without decoding and
// normalizing the data file again. The image carries a key (what it was made from) and a
// checksum; reading checks both and the store's structure, so a damaged, stale or foreign image
// is refused, never trusted.
#include <functional>
#include <string>
#include <string_view>

#include "postal/RecordStore.h"

namespace kelvora {

// Sends the image piece by piece to write.
void WriteStoreImage(const RecordStore& store, std::string_view key,
                     const std::function<void(const void* data, size_t size)>& write);

// Fills store from an image read piece by piece through read, which returns false when the
// bytes run out. False, with the store left empty, unless the image is whole, made with this
// key, and sound.
bool ReadStoreImage(RecordStore& store, std::string_view key,
                    const std::function<bool(void* data, size_t size)>& read);

}  // namespace kelvora
