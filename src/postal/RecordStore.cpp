#include "postal/RecordStore.h"

#include "desktop/DesktopServices.h"
#include "desktop/TextLines.h"
#include "postal/NormalizeForMatch.h"

namespace kelvora {

void RecordStore::Clear() {
    text_.clear();
    starts_.clear();
    ends_.clear();
    normalized_.clear();
    normalizedOffsets_.assign(1, 0);
    filter_.Reset(0);
}

void RecordStore::Load(std::u16string text, const std::string& sourceName) {
    Clear();
    text_ = std::move(text);
    size_t lineNumber = 0;
    size_t dataEnd = text_.size();
    ForEachTextLine(text_, [&](std::u16string_view line) {
        ++lineNumber;
        const auto start = static_cast<std::uint32_t>(line.data() - text_.data());
        if (line.find(kEndMarker) != std::u16string_view::npos) {
            dataEnd = start;
            return false;
        }
        if (Count() == kCapacity) {
            Clear();
            throw ServiceError(sourceName + ", line " + std::to_string(lineNumber) +
                               ": the data file holds more than " + std::to_string(kCapacity) +
                               " records before its end marker");
        }
        starts_.push_back(start);
        ends_.push_back(start + static_cast<std::uint32_t>(line.size()));
        return true;
    });
    text_.resize(dataEnd);

    // Each record is written where twice its length fits; the buffer grows geometrically.
    normalized_.reserve(text_.size() + text_.size() / 4);
    normalizedOffsets_.reserve(Count() + 1);
    filter_.Reset(Count());
    for (size_t i = 0; i < Count(); ++i) {
        const std::u16string_view record = Record(i);
        const size_t start = normalized_.size();
        normalized_.resize(start + 2 * record.size());
        const size_t end = static_cast<size_t>(
            NormalizeForMatchInto(record, normalized_.data() + start) - normalized_.data());
        normalized_.resize(end);
        normalizedOffsets_.push_back(static_cast<std::uint32_t>(end));
        filter_.Add(i, std::u16string_view(normalized_).substr(start));
    }
}

std::vector<std::uint32_t> RecordStore::NonEmptyRecords() const {
    std::vector<std::uint32_t> indices(Count());
    const std::uint32_t* offsets = normalizedOffsets_.data();
    size_t found = 0;
    for (size_t i = 0; i < indices.size(); ++i) {
        indices[found] = static_cast<std::uint32_t>(i);
        found += offsets[i + 1] != offsets[i] ? 1 : 0;
    }
    indices.resize(found);
    return indices;
}

}  // namespace kelvora
