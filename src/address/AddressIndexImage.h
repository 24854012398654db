#pragma once
// An address index as one file of its arrays (postal/ArrayImage), so that a later run can use it
// in place, mapped into memory, without decoding the index text and grouping its rows again. Its
// blocks are checked as the index reads them (address/AddressIndex.h).
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "address/AddressIndex.h"
#include "desktop/CacheFiles.h"

namespace kelvora {

// Sends the image of the index made for key piece by piece to write.
void WriteAddressIndexImage(const AddressIndex& index, std::string_view key,
                            const std::function<void(const void* data, size_t size)>& write);

// The index of the image in place: image is the file's memory (file->data, file->size), whose
// parts are taken as they are read, or, without a file, memory that stays as it is while the
// index lives. The index holds file. Nothing unless the head and the blocks' checksums are sound
// and the head was made for key. reload gives the index afresh when a block turns out damaged.
std::optional<AddressIndex> OpenAddressIndexImage(std::span<const unsigned char> image,
                                                  std::shared_ptr<const MappedFile> file,
                                                  std::string_view key,
                                                  std::function<AddressIndex()> reload);

// The key an index image was made for; "" when its head is not sound. file as above.
std::string AddressIndexImageKey(std::span<const unsigned char> image,
                                 const MappedFile* file = nullptr);

}  // namespace kelvora
