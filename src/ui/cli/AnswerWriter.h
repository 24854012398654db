#pragma once
// The answers of lookup and address, one input line or argument at a time, in the rows of the
// chosen format: by keyword, every record found (one JSON object per line holding them); by
// address, one row per address.
#include <string_view>
#include <vector>

#include "address/AddressMatcher.h"
#include "postal/RecordStore.h"
#include "ui/cli/RowWriter.h"

namespace kelvora {

class AnswerWriter {
public:
    // matcher: answers by address when given, else by keyword. rows: the address index's rows
    // that split the records in JSON, empty where the index is not read.
    AnswerWriter(RowWriter& writer, const RecordStore& store, const AddressMatcher* matcher,
                 const AddressIndex& rows);

    // The header line.
    void Start();
    // Writes the answer to text (UTF-8); true when it found a record (by address: a code).
    bool Answer(size_t line, std::string_view text);
    // Writes the row of a line that could not be read (error: JsonAnswers.h's ids).
    void Refuse(size_t line, std::string_view error);

private:
    RowWriter& writer_;
    const RecordStore& store_;
    const AddressMatcher* matcher_;
    const AddressIndex& rows_;
};

}  // namespace kelvora
