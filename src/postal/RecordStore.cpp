#include "postal/RecordStore.h"

#include "desktop/DesktopServices.h"
#include "desktop/TextLines.h"
#include "postal/NormalizeForMatch.h"

namespace kelvora {

void RecordStore::Clear() {
    raw_.clear();
    normalized_.clear();
    offsets_.assign(1, 0);
    normalizedOffsets_.assign(1, 0);
    filter_.Reset(0);
}

void RecordStore::Load(std::u16string_view text, const std::string& sourceName) {
    Clear();
    raw_.reserve(text.size());
    normalized_.reserve(text.size() + text.size() / 4);
    size_t lineNumber = 0;
    ForEachTextLine(text, [&](std::u16string_view line) {
        ++lineNumber;
        if (line.find(kEndMarker) != std::u16string_view::npos) return false;
        if (Count() == kCapacity) {
            Clear();
            throw ServiceError(sourceName + ", line " + std::to_string(lineNumber) +
                               ": the data file holds more than " + std::to_string(kCapacity) +
                               " records before its end marker");
        }
        raw_ += line;
        offsets_.push_back(static_cast<std::uint32_t>(raw_.size()));
        return true;
    });
    normalizedOffsets_.reserve(offsets_.size());
    filter_.Reset(Count());
    for (size_t i = 0; i < Count(); ++i) {
        const size_t start = normalized_.size();
        AppendNormalizedForMatch(Record(i), normalized_);
        normalizedOffsets_.push_back(static_cast<std::uint32_t>(normalized_.size()));
        filter_.Add(i, std::u16string_view(normalized_).substr(start));
    }
}

}  // namespace kelvora
