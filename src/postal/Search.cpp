#include "postal/Search.h"

#include <algorithm>

#include "postal/NormalizeForMatch.h"

namespace kelvora {

SearchTerms BuildSearchTerms(std::u16string_view keyword) {
    std::u16string key = NormalizeForMatch(keyword);
    key.erase(std::remove(key.begin(), key.end(), u'-'), key.end());
    const size_t space = key.find(u' ');
    if (space == std::u16string::npos) return {key, u""};
    return {key.substr(0, space), key.substr(space + 1)};
}

std::vector<std::uint32_t> FindMatchesByFullScan(const RecordStore& store,
                                                 const SearchTerms& terms) {
    std::vector<std::uint32_t> matches;
    for (size_t i = 0; i < store.Count(); ++i) {
        if (RecordMatches(NormalizeForMatch(store.Record(i)), terms))
            matches.push_back(static_cast<std::uint32_t>(i));
    }
    return matches;
}

std::u16string ResultLine(std::u16string_view record) {
    std::u16string line(record.substr(0, 3));
    line += u'-';
    if (record.size() > 10) line += record.substr(3, record.size() - 10);
    return line;
}

}  // namespace kelvora
