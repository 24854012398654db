/*
 * Builds the two search terms from a keyword, runs the reference scan that reads every record, and
 * cuts a record into the fields of its result line. The fields are taken at fixed positions in the
 * record as stored, not in its normalized form.
 */
#include "postal/Search.h"

#include <algorithm>

#include "postal/NormalizeForMatch.h"

namespace kelvora {

SearchTerms BuildSearchTerms(std::u16string_view keyword) {
    std::u16string key = NormalizeForMatch(keyword);
    // Hyphens are removed before the split, so "100-0001 千代田" gives 1000001 and 千代田. Only the
    // first space splits; any later spaces stay in term2.
    key.erase(std::remove(key.begin(), key.end(), u'-'), key.end());
    const size_t space = key.find(u' ');
    if (space == std::u16string::npos) return {key, u""};
    return {key.substr(0, space), key.substr(space + 1)};
}

std::vector<std::uint32_t> FindMatchesByFullScan(const RecordStore& store,
                                                 const SearchTerms& terms) {
    std::vector<std::uint32_t> matches;
    for (size_t i = 0; i < store.Count(); ++i) {
        // Each record is normalized afresh here rather than read from the store's normalized
        // buffer.
        if (RecordMatches(NormalizeForMatch(store.Record(i)), terms))
            matches.push_back(static_cast<std::uint32_t>(i));
    }
    return matches;
}

ResultFields MatchFields(std::u16string_view record) {
    // What the line shows after the code's first three characters and its hyphen.
    const std::u16string_view shown =
        record.size() > 10 ? record.substr(3, record.size() - 10) : std::u16string_view();
    ResultFields fields;
    fields.code = std::u16string(record.substr(0, 3)) + u'-' + std::u16string(shown.substr(0, 4));
    fields.separator = shown.substr(std::min<size_t>(4, shown.size()), 1);
    fields.address = shown.substr(std::min<size_t>(5, shown.size()));
    return fields;
}

std::u16string ResultLine(std::u16string_view record) {
    const ResultFields fields = MatchFields(record);
    return fields.code + std::u16string(fields.separator) + std::u16string(fields.address);
}

}  // namespace kelvora
