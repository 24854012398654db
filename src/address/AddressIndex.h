#pragma once
// The rows of the address index (postal/AddressIndexFormat.h), read and checked against the
// records of the data file they describe.
//
// The rows are kept as arrays: the rows' fields one after another, a fixed entry per row, the
// rows of each place, and the rows' readings in the keyword search's normalized form. The arrays
// live either in memory the index filled itself (ParseAddressIndex) or in an image used in place
// (address/AddressIndexImage), whose blocks are checked as they are first read. A damaged block
// is never read past: the index is then read afresh from its text and the image replaced, as the
// record store does (postal/RecordStore.h).
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "postal/AddressIndexFormat.h"
#include "postal/BlockSums.h"
#include "postal/RecordStore.h"

namespace kelvora {

enum class AddressRowKind { Area, Office, PoBox };

// One row; its texts view into the index, valid while the index lives.
struct AddressRow {
    std::uint32_t record = 0;  // 0-based index of the data file's record
    AddressRowKind kind = AddressRowKind::Area;
    std::u16string_view code;
    std::u16string_view prefecture, city, town, note;
    std::u16string_view prefectureKana, cityKana, townKana;
    std::u16string_view office, officeKana, street;
};

// A prefecture and city with their readings, their address keys (address/AddressKey.h), and the
// rows that have just these, rising.
struct AddressPlace {
    std::u16string_view prefecture, city, prefectureKana, cityKana;
    std::u16string_view prefectureKey, cityKey, prefectureKanaKey, cityKanaKey;
    std::span<const std::uint32_t> rows;
};

// The rows' readings (prefecture, city and town) normalized as the keyword search normalizes,
// one after another: row i's is text[ends[i - 1], ends[i]).
struct AddressReadings {
    std::u16string_view text;
    std::span<const std::uint32_t> ends;
};

class AddressIndex {
public:
    AddressIndex() = default;
    AddressIndex(AddressIndex&&) = default;
    AddressIndex& operator=(AddressIndex&&) = default;
    AddressIndex(const AddressIndex&) = delete;
    AddressIndex& operator=(const AddressIndex&) = delete;

    size_t size() const { return arrays_.rows.size(); }
    AddressRow operator[](size_t row) const;
    std::vector<AddressRow> AllRows() const;
    // The places in the order of their first rows.
    std::vector<AddressPlace> Places() const;
    AddressReadings Readings() const;
    size_t RecordCount() const { return recordCount_; }

    // After a DamagedImage: takes up the index read afresh from its text in place of the image
    // (the same rows, so the index stays logically const). What was read before stays valid
    // until the index ends. Throws DamagedImage again when there is no text to go back to.
    void ReplaceDamagedImage() const;

    // One row's fields: where they start in the text, the length of each, the record and kind.
    struct RowEntry {
        std::uint32_t record;
        std::uint32_t textStart;
        std::uint16_t lengths[11];  // code, prefecture, …, street, as in AddressRow
        std::uint16_t kind;
    };
    // One place: its four names' and four keys' start in placeText and lengths, its first row in
    // placeRows (the entry after the last place gives the end).
    struct PlaceEntry {
        std::uint32_t textStart;
        std::uint32_t rowsStart;
        std::uint16_t lengths[8];
    };
    struct Arrays {
        std::u16string_view text;
        std::span<const RowEntry> rows;
        std::u16string_view placeText;
        std::span<const PlaceEntry> places;  // one more than there are places
        std::span<const std::uint32_t> placeRows;
        std::u16string_view readings;
        std::span<const std::uint32_t> readingEnds;
    };
    // The index over arrays that lie in memory, owned by owner: checked block by block through
    // sums when it has them; reload gives the index afresh when a block turns out damaged.
    AddressIndex(Arrays arrays, size_t recordCount, std::shared_ptr<const void> owner,
                 std::shared_ptr<const BlockSums> sums, std::function<AddressIndex()> reload);
    const Arrays& RawArrays() const { return arrays_; }

private:
    friend AddressIndex ParseAddressIndex(std::string_view, const std::string&);
    friend void CheckAddressIndex(const AddressIndex&, const RecordStore&, std::string_view,
                                  const std::string&);
    void Check(const void* data, size_t size) const {
        if (sums_ != nullptr) sums_->Check(data, size);
    }
    template <typename Read>
    auto Repaired(Read read) const {
        try {
            return read();
        } catch (const DamagedImage&) {
            ReplaceDamagedImage();
            return read();
        }
    }
    AddressRow CheckedRow(size_t row) const;

    AddressIndexHeader header_;  // of an index read from its text
    size_t recordCount_ = 0;
    mutable Arrays arrays_;
    mutable std::shared_ptr<const void> memory_;
    mutable std::shared_ptr<const BlockSums> sums_;
    std::function<AddressIndex()> reload_;
    mutable std::vector<std::shared_ptr<const void>> replaced_;
};

// Reads the index text (UTF-8). Throws ServiceError naming sourceName and the line when the
// header is not this index's or its checksum is not that of the rows, a row lacks fields, a field
// is longer than 65535 characters, or a row's record is not a number of the data.
AddressIndex ParseAddressIndex(std::string_view text, const std::string& sourceName);

// Throws ServiceError naming sourceName when the index was made for other data: its records= is
// not the store's count, its date= not dataDate (the data file's, YYYY-MM-DD), a record of the
// store has no row, or a row's code is not its record's code.
void CheckAddressIndex(const AddressIndex& index, const RecordStore& store,
                       std::string_view dataDate, const std::string& sourceName);

}  // namespace kelvora
