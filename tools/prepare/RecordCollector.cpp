/*
 * Collects records into a vector the caller owns and drops exact duplicates. held_ is a hash set
 * of indices whose hash and equality read the records through Fields, and lines_ counts the
 * distinct prepared lines, so the capacity check counts lines rather than records.
 */
#include "prepare/RecordCollector.h"

#include <functional>
#include <tuple>

#include "prepare/PreparedFile.h"

namespace kelvora {
namespace {

auto Fields(const PostalRecord& r) {
    const AddressParts& p = r.parts;
    // Both hash and equality use this list, so records that differ only in a field left out of it
    // would be dropped as duplicates.
    return std::tie(r.code, r.address, r.kind, p.prefecture, p.city, p.town, p.note,
                    p.prefectureKana, p.cityKana, p.townKana, p.flags, p.office, p.officeKana,
                    p.street);
}

}  // namespace

size_t RecordCollector::RecordHash::operator()(size_t index) const {
    size_t hash = 0;
    std::apply(
        [&](const auto&... field) {
            ((hash = hash * 31 + std::hash<std::decay_t<decltype(field)>>{}(field)), ...);
        },
        Fields((*records)[index]));
    return hash;
}

bool RecordCollector::RecordEqual::operator()(size_t a, size_t b) const {
    return Fields((*records)[a]) == Fields((*records)[b]);
}

RecordCollector::RecordCollector(std::vector<PostalRecord>& records)
    : records_(records), held_(0, RecordHash{&records}, RecordEqual{&records}) {
    for (size_t i = 0; i < records_.size(); ++i) {
        held_.insert(i);
        lines_.insert(PreparedLine(records_[i]));
    }
}

void RecordCollector::Add(PostalRecord record) {
    // The record is pushed first so the set can look it up by its index. If an equal record is
    // already held, the insert fails and the copy is popped.
    records_.push_back(std::move(record));
    if (!held_.insert(records_.size() - 1).second) {
        records_.pop_back();
        return;
    }
    // Capacity is checked only when a new distinct line appears, so a record whose line is already
    // counted adds nothing to the check.
    if (lines_.insert(PreparedLine(records_.back())).second) CheckRecordCapacity(lines_.size());
}

}  // namespace kelvora
