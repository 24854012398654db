#pragma once
// One record of the prepared data file before it is written.
#include <string>

namespace kelvora {

enum class RecordKind { Area, Office, PoBox };

struct PostalRecord {
    std::u16string code;     // seven ASCII digits
    std::u16string address;  // prefecture first
    RecordKind kind = RecordKind::Area;
};

}  // namespace kelvora
