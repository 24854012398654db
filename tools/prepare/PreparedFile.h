#pragma once
// The prepared data file: one CP932 line per record, "NNNNNNN address" and a seven-character
// trailing field that is searched but not shown, CR LF, ordered by code, ended by "eNd".
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "prepare/PostalRecord.h"

namespace kelvora {

// The trailing field of each kind of record. Searching 大口事業所 or 私書箱 lists that kind, and
// no digit in it can match a search by code.
std::u16string_view TrailingField(RecordKind kind);

// The record's line in the data file: "NNNNNNN address" and its trailing field.
std::u16string PreparedLine(const PostalRecord& record);

// Throws InputError when a data file of so many lines could not be loaded (RecordStore::kCapacity).
void CheckRecordCapacity(size_t lines);

// The records ordered as the data file lists them, and the file's lines.
struct PreparedData {
    std::vector<std::u16string> lines;
    std::vector<PostalRecord> records;
    std::vector<size_t> recordLines;  // the 1-based number of each record's line
};

// Orders the records by code, within one code the areas before the offices and boxes, each in the
// order given. A record whose line equals an earlier one's shares that line; the records are then
// ordered by line, keeping the order given within one line.
PreparedData PrepareRecords(std::vector<PostalRecord> records);

// The whole file: the lines and the end line "eNd", each ended by CR LF, in CP932. Throws
// InputError when there are more lines than the tool can load (CheckRecordCapacity) or a line
// cannot be stored as it is (a character without a CP932 form, a line break, the end marker).
std::string EncodePreparedFile(const std::vector<std::u16string>& lines);

}  // namespace kelvora
