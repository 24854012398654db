#pragma once
// Where the readers put the records they read: a record equal in every field to one already held
// is dropped as it comes, and the data file's capacity is checked as new lines come, so that an
// input of many repeated or too many rows costs no more memory than the records it keeps.
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "prepare/PostalRecord.h"

namespace kelvora {

class RecordCollector {
public:
    // Holds the records already in records (the earlier inputs'), and adds to them.
    explicit RecordCollector(std::vector<PostalRecord>& records);

    // Appends the record unless an equal one is held. Throws InputError when it would give the
    // data file more lines than the tool loads (CheckRecordCapacity).
    void Add(PostalRecord record);

private:
    struct RecordHash {
        const std::vector<PostalRecord>* records;
        size_t operator()(size_t index) const;
    };
    struct RecordEqual {
        const std::vector<PostalRecord>* records;
        bool operator()(size_t a, size_t b) const;
    };

    std::vector<PostalRecord>& records_;
    std::unordered_set<size_t, RecordHash, RecordEqual> held_;  // indices into records_
    std::unordered_set<std::u16string> lines_;
};

}  // namespace kelvora
