#pragma once
// One record of the prepared data file before it is written, with what the address index keeps
// beside its line.
#include <string>

namespace kelvora {

enum class RecordKind { Area, Office, PoBox };

// Japan Post's own split of the address, the readings and the office details: the columns of the
// address index (postal/AddressIndexFormat.h) other than the line number, code and kind.
struct AddressParts {
    std::u16string prefecture, city, town, note;
    std::u16string prefectureKana, cityKana, townKana;  // full-width katakana
    std::u16string flags;                               // KEN_ALL's four flags, as "0010"
    std::u16string office, officeKana, street;
};

struct PostalRecord {
    std::u16string code;     // seven ASCII digits
    std::u16string address;  // prefecture first
    RecordKind kind = RecordKind::Area;
    AddressParts parts;
};

}  // namespace kelvora
