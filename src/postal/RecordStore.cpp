/*
 * Fills and reads a record store. Load splits the decoded text into lines up to the end-marker
 * line, normalizes each record into one shared buffer and sets its grams in the block filter. All
 * of this memory lives in a LoadedArrays that the views in arrays_ point into. The read methods
 * pass every byte they hand out through Check, which does nothing after Load and verifies an
 * image's blocks otherwise. Record and Normalized repair a damaged image themselves, while the run
 * and list readers leave DamagedImage to their caller.
 */
#include "postal/RecordStore.h"

#include "desktop/DesktopServices.h"
#include "desktop/TextLines.h"
#include "postal/NormalizeForMatch.h"

namespace kelvora {
namespace {

// The memory of a store that was loaded; the views point into it, so it never moves.
struct LoadedArrays {
    std::u16string text;
    std::vector<std::uint32_t> starts;
    std::vector<std::uint32_t> ends;
    std::u16string normalized;
    // The leading 0 lets record i run from offsets[i] to offsets[i + 1], so n records have n + 1
    // offsets.
    std::vector<std::uint32_t> offsets{0};
    std::vector<std::uint64_t> rows;
};

}  // namespace

void RecordStore::Clear() {
    // The views are dropped before the memory they point into is released, and reload_ is cleared.
    arrays_ = Arrays{};
    filter_ = BlockFilter();
    memory_.reset();
    sums_.reset();
    reload_ = nullptr;
    replaced_.clear();
}

void RecordStore::Load(std::u16string text, const std::string& sourceName) {
    Clear();
    auto loaded = std::make_shared<LoadedArrays>();
    loaded->text = std::move(text);
    const std::u16string& all = loaded->text;
    size_t lineNumber = 0;
    size_t dataEnd = all.size();
    ForEachTextLine(all, [&](std::u16string_view line) {
        ++lineNumber;
        const auto start = static_cast<std::uint32_t>(line.data() - all.data());
        // The marker line ends the data: dataEnd becomes its start, so the text is cut there
        // below, and the callback returns false at it.
        if (line.find(kEndMarker) != std::u16string_view::npos) {
            dataEnd = start;
            return false;
        }
        // The test comes before the push, so exactly kCapacity records are accepted, and the error
        // names the first line beyond them.
        if (loaded->starts.size() == kCapacity) {
            throw ServiceError(sourceName + ", line " + std::to_string(lineNumber) +
                               ": the data file holds more than " + std::to_string(kCapacity) +
                               " records before its end marker");
        }
        loaded->starts.push_back(start);
        loaded->ends.push_back(start + static_cast<std::uint32_t>(line.size()));
        return true;
    });
    loaded->text.resize(dataEnd);

    // Each record is written where twice its length fits; the buffer grows geometrically.
    const size_t count = loaded->starts.size();
    std::u16string& normalized = loaded->normalized;
    normalized.reserve(all.size() + all.size() / 4);
    loaded->offsets.reserve(count + 1);
    loaded->rows.assign(BlockFilter::Words(count), 0);
    for (size_t i = 0; i < count; ++i) {
        const std::u16string_view record =
            std::u16string_view(all).substr(loaded->starts[i], loaded->ends[i] - loaded->starts[i]);
        const size_t start = normalized.size();
        // Twice the record is the most normalization writes, since a katakana letter such as ガ
        // becomes ｶ followed by ﾞ; the surplus is cut right after.
        normalized.resize(start + 2 * record.size());
        const size_t end = static_cast<size_t>(
            NormalizeForMatchInto(record, normalized.data() + start) - normalized.data());
        normalized.resize(end);
        loaded->offsets.push_back(static_cast<std::uint32_t>(end));
        // Add gets the same count as the BlockFilter built below, so both lay out the rows alike.
        BlockFilter::Add(loaded->rows, count, i, std::u16string_view(normalized).substr(start));
    }
    // The views are taken only after every push_back, since a push_back could move a vector's
    // elements.
    arrays_ = {all, loaded->starts, loaded->ends, normalized, loaded->offsets};
    filter_ = BlockFilter(loaded->rows, count, nullptr);
    memory_ = std::move(loaded);
}

std::u16string_view RecordStore::CheckedRecord(size_t index) const {
    // Start and end are checked as image bytes before their values are used, then bounded by the
    // text size, so a damaged index throws instead of reading out of range.
    Check(&arrays_.starts[index], sizeof arrays_.starts[index]);
    Check(&arrays_.ends[index], sizeof arrays_.ends[index]);
    const std::uint32_t start = arrays_.starts[index];
    const std::uint32_t end = arrays_.ends[index];
    if (start > end || end > arrays_.text.size()) throw DamagedImage();
    Check(arrays_.text.data() + start, (end - start) * sizeof(char16_t));
    return arrays_.text.substr(start, end - start);
}

std::u16string_view RecordStore::CheckedNormalized(size_t index) const {
    // One check covers two adjacent offsets: this record's start and its end, which is the next
    // record's start.
    Check(&arrays_.offsets[index], 2 * sizeof arrays_.offsets[index]);
    const std::uint32_t start = arrays_.offsets[index];
    const std::uint32_t end = arrays_.offsets[index + 1];
    if (start > end || end > arrays_.normalized.size()) throw DamagedImage();
    Check(arrays_.normalized.data() + start, (end - start) * sizeof(char16_t));
    return arrays_.normalized.substr(start, end - start);
}

std::u16string_view RecordStore::Record(size_t index) const {
    // A damaged image is replaced once and the read repeated on the fresh records; a second
    // DamagedImage goes to the caller.
    return Repaired([&] { return CheckedRecord(index); });
}

std::u16string_view RecordStore::Normalized(size_t index) const {
    return Repaired([&] { return CheckedNormalized(index); });
}

std::u16string_view RecordStore::NormalizedText() const {
    Check(arrays_.normalized.data(), arrays_.normalized.size() * sizeof(char16_t));
    return arrays_.normalized;
}

RecordStore::NormalizedRun RecordStore::NormalizedRecords(size_t first, size_t end) const {
    // For first 16 and end 32 this takes 17 offsets; each must not fall below the one before. Only
    // the text between the first and last offsets is checked, yet the returned view starts at the
    // buffer's beginning, so the offsets index it directly.
    const std::span<const std::uint32_t> offsets = arrays_.offsets.subspan(first, end - first + 1);
    Check(offsets.data(), offsets.size_bytes());
    for (size_t i = 1; i < offsets.size(); ++i) {
        if (offsets[i - 1] > offsets[i]) throw DamagedImage();
    }
    if (offsets.back() > arrays_.normalized.size()) throw DamagedImage();
    Check(arrays_.normalized.data() + offsets.front(),
          (offsets.back() - offsets.front()) * sizeof(char16_t));
    return {arrays_.normalized.substr(0, offsets.back()), offsets};
}

std::vector<std::uint32_t> RecordStore::NonEmptyRecords() const {
    // The whole offsets array is checked once and then read without further checks.
    Check(arrays_.offsets.data(), arrays_.offsets.size_bytes());
    std::vector<std::uint32_t> indices(Count());
    const std::uint32_t* offsets = arrays_.offsets.data();
    size_t found = 0;
    // Each index is written at found and kept only when its record is non-empty: offsets 0, 3, 3,
    // 5 give indices 0 and 2.
    for (size_t i = 0; i < indices.size(); ++i) {
        indices[found] = static_cast<std::uint32_t>(i);
        found += offsets[i + 1] != offsets[i] ? 1 : 0;
    }
    indices.resize(found);
    return indices;
}

void RecordStore::ReplaceDamagedImage() const {
    // A store filled by Load has no reload_, so its DamagedImage passes on.
    if (!reload_) throw DamagedImage();
    RecordStore fresh = reload_();
    // The old memory and sums stay owned in replaced_, so views handed out earlier keep pointing
    // at live bytes.
    replaced_.push_back(memory_);
    replaced_.push_back(sums_);
    arrays_ = fresh.arrays_;
    filter_ = fresh.filter_;
    memory_ = fresh.memory_;
    sums_ = fresh.sums_;
}

}  // namespace kelvora
