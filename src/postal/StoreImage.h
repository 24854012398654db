#pragma once
// A prepared record store as one file of its six arrays (postal/ArrayImage), so that a later run
// can use it in place (mapped into memory) without decoding and normalizing the data file again.
// The arrays' blocks are checked as a search or a record reads them.
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "desktop/CacheFiles.h"
#include "postal/RecordStore.h"

namespace kelvora {

// Sends the image of the store made for key piece by piece to write (in pieces of at most
// 64 KiB, beside the store itself only the blocks' checksums are kept).
void WriteStoreImage(const RecordStore& store, std::string_view key,
                     const std::function<void(const void* data, size_t size)>& write);

// The records of the image in place: image is the file's memory (file->data, file->size), whose
// parts are taken as they are read, or, without a file, memory that stays as it is while the
// store lives. The store holds file. Nothing unless the head and the blocks' checksums are sound,
// the head was made for key and the arrays' sizes agree. reload gives the records afresh when a
// block turns out damaged (RecordStore::ReplaceDamagedImage).
std::optional<RecordStore> OpenStoreImage(std::span<const unsigned char> image,
                                          std::shared_ptr<const MappedFile> file,
                                          std::string_view key,
                                          std::function<RecordStore()> reload);

// The key an image was made for; "" when its head is not sound. file as for OpenStoreImage.
std::string StoreImageKey(std::span<const unsigned char> image, const MappedFile* file = nullptr);

}  // namespace kelvora
