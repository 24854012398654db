/*
 * Turns an address index's seven arrays and its record count into one array image, and opens such
 * an image back into an index that reads the mapped memory in place. WriteAddressIndexImage hands
 * the arrays' bytes over in the order of kElementSizes, and OpenAddressIndexImage takes block i
 * back as element type i. So kElementSizes, the write list and the indexArrays built on open must
 * keep one order. Only the small record count block is checked on open; the index checks the
 * others as it first reads them.
 */
#include "address/AddressIndexImage.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "postal/ArrayImage.h"

namespace kelvora {
namespace {

constexpr std::string_view kMagic = "KVINDEX1";

using RowEntry = AddressIndex::RowEntry;
using PlaceEntry = AddressIndex::PlaceEntry;

// The arrays in the image's order: the index's arrays, then the number of the data's records.
constexpr std::array<size_t, 8> kElementSizes = {
    sizeof(char16_t),      sizeof(RowEntry), sizeof(char16_t),      sizeof(PlaceEntry),
    sizeof(std::uint32_t), sizeof(char16_t), sizeof(std::uint32_t), sizeof(std::uint64_t)};

template <typename View>
std::span<const unsigned char> Bytes(const View& view) {
    // The byte length is the element count times the element size, so a span of 3 RowEntry gives 3
    // * sizeof(RowEntry) bytes.
    return {reinterpret_cast<const unsigned char*>(view.data()), view.size() * sizeof view[0]};
}

template <typename Element>
std::span<const Element> Elements(std::span<const unsigned char> bytes) {
    // The integer division drops any tail shorter than one element: 7 bytes read as char16_t give
    // 3 characters.
    return {reinterpret_cast<const Element*>(bytes.data()), bytes.size() / sizeof(Element)};
}

std::u16string_view Text(std::span<const unsigned char> bytes) {
    return {reinterpret_cast<const char16_t*>(bytes.data()), bytes.size() / sizeof(char16_t)};
}

}  // namespace

void WriteAddressIndexImage(const AddressIndex& index, std::string_view key,
                            const std::function<void(const void*, size_t)>& write) {
    const AddressIndex::Arrays& a = index.RawArrays();
    // The count is widened to 64 bits so that the last block is always eight bytes, whatever
    // size_t is.
    const std::uint64_t recordCount = index.RecordCount();
    const std::array<std::span<const unsigned char>, kElementSizes.size()> arrays = {
        Bytes(a.text),
        Bytes(a.rows),
        Bytes(a.placeText),
        Bytes(a.places),
        Bytes(a.placeRows),
        Bytes(a.readings),
        Bytes(a.readingEnds),
        std::span<const unsigned char>(reinterpret_cast<const unsigned char*>(&recordCount),
                                       sizeof recordCount)};
    WriteArrayImage(kMagic, key, arrays, write);
}

std::optional<AddressIndex> OpenAddressIndexImage(std::span<const unsigned char> image,
                                                  std::shared_ptr<const MappedFile> file,
                                                  std::string_view key,
                                                  std::function<AddressIndex()> reload) {
    std::optional<ImageArrays> opened =
        OpenArrayImage(image, file.get(), kMagic, key, kElementSizes);
    // Any other length for the last block means the image is unusable, and the caller falls back
    // to reading the index text.
    if (!opened || opened->arrays[7].size() != sizeof(std::uint64_t)) return std::nullopt;
    const std::vector<std::span<const unsigned char>>& arrays = opened->arrays;
    // The record count lies in the last block, checked here at once as it is small.
    try {
        opened->sums->Check(arrays[7].data(), arrays[7].size());
    } catch (const DamagedImage&) {
        // A damaged count block is not repaired through reload; opening fails as it does for any
        // unsound image.
        return std::nullopt;
    }
    std::uint64_t recordCount;
    std::memcpy(&recordCount, arrays[7].data(), sizeof recordCount);
    // A count beyond the store's capacity cannot describe a store, so the image is refused.
    if (recordCount > RecordStore::kCapacity) return std::nullopt;
    const AddressIndex::Arrays indexArrays{Text(arrays[0]),
                                           Elements<RowEntry>(arrays[1]),
                                           Text(arrays[2]),
                                           Elements<PlaceEntry>(arrays[3]),
                                           Elements<std::uint32_t>(arrays[4]),
                                           Text(arrays[5]),
                                           Elements<std::uint32_t>(arrays[6])};
    // The index holds file as its owner, which keeps the mapping alive, and uses the sums to check
    // the remaining blocks on first read.
    return AddressIndex(indexArrays, static_cast<size_t>(recordCount), std::move(file),
                        std::move(opened->sums), std::move(reload));
}

std::string AddressIndexImageKey(std::span<const unsigned char> image, const MappedFile* file) {
    // It uses the same magic and element sizes as writing, so the key read here is the one
    // WriteAddressIndexImage stored.
    return ArrayImageKey(image, file, kMagic, kElementSizes);
}

}  // namespace kelvora
