#pragma once
// The rows of the address index (postal/AddressIndexFormat.h), read and checked against the
// records of the data file they describe.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "postal/AddressIndexFormat.h"
#include "postal/RecordStore.h"

namespace kelvora {

enum class AddressRowKind { Area, Office, PoBox };

// One row; its texts view into the index's decoded text.
struct AddressRow {
    std::uint32_t record = 0;  // 0-based index of the data file's record
    AddressRowKind kind = AddressRowKind::Area;
    std::u16string_view code;
    std::u16string_view prefecture, city, town, note;
    std::u16string_view prefectureKana, cityKana, townKana;
    std::u16string_view office, officeKana, street;
};

class AddressIndex {
public:
    AddressIndex() = default;
    AddressIndex(AddressIndex&&) = default;
    AddressIndex& operator=(AddressIndex&&) = default;
    AddressIndex(const AddressIndex&) = delete;
    AddressIndex& operator=(const AddressIndex&) = delete;

    const std::vector<AddressRow>& Rows() const { return rows_; }

private:
    friend AddressIndex ParseAddressIndex(std::string_view, const std::string&);
    friend void CheckAddressIndex(const AddressIndex&, const RecordStore&, std::string_view,
                                  const std::string&);
    AddressIndexHeader header_;
    std::u16string text_;
    std::vector<AddressRow> rows_;
};

// Reads the index text (UTF-8). Throws ServiceError naming sourceName and the line when the
// header is not this index's or its checksum is not that of the rows, a row lacks fields, or a
// row's record is not a number of the data.
AddressIndex ParseAddressIndex(std::string_view text, const std::string& sourceName);

// Throws ServiceError naming sourceName when the index was made for other data: its records= is
// not the store's count, its date= not dataDate (the data file's, YYYY-MM-DD), a record of the
// store has no row, or a row's code is not its record's code.
void CheckAddressIndex(const AddressIndex& index, const RecordStore& store,
                       std::string_view dataDate, const std::string& sourceName);

}  // namespace kelvora
