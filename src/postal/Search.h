#pragma once
// Keyword search over the record store: the search key and its two terms, the match rule, the
// scan in file order and the display form of a matching record.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "postal/RecordStore.h"

namespace kelvora {

struct SearchTerms {
    std::u16string term1;
    std::u16string term2;
};

// Normalizes the keyword, removes every "-" and splits the key at its first space.
SearchTerms BuildSearchTerms(std::u16string_view keyword);

// A normalized record matches when it contains both terms; an empty term is contained in every
// non-empty record, and an empty record contains nothing.
bool RecordMatches(std::u16string_view normalizedRecord, const SearchTerms& terms);

// The indices of the matching records in file order. Blocks of records the store's filter rules
// out are skipped unread. onProgress(i) runs with rising indices of records examined so far,
// last with the index of the last record.
template <typename OnProgress>
std::vector<std::uint32_t> FindMatches(const RecordStore& store, const SearchTerms& terms,
                                       OnProgress onProgress) {
    std::vector<std::uint32_t> matches;
    store.Filter().ForEachCandidate(terms.term1, terms.term2, [&](size_t first, size_t end) {
        for (size_t i = first; i < end; ++i) {
            if (RecordMatches(store.Normalized(i), terms))
                matches.push_back(static_cast<std::uint32_t>(i));
        }
        onProgress(end - 1);
    });
    if (store.Count() > 0) onProgress(store.Count() - 1);
    return matches;
}

// The same matches found the slow way: every record is normalized afresh and tested. The indexed
// search is checked and measured against it.
std::vector<std::uint32_t> FindMatchesByFullScan(const RecordStore& store,
                                                 const SearchTerms& terms);

// The display form of a record: its first three characters, "-", then the record from its 4th
// character, without its last seven. A record shorter than ten characters shows its first three
// characters and "-" only.
std::u16string ResultLine(std::u16string_view record);

}  // namespace kelvora
