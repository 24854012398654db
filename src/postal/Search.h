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
inline bool RecordMatches(std::u16string_view normalizedRecord, const SearchTerms& terms) {
    return !normalizedRecord.empty() &&
           normalizedRecord.find(terms.term1) != std::u16string_view::npos &&
           normalizedRecord.find(terms.term2) != std::u16string_view::npos;
}

namespace detail {

template <typename OnProgress>
std::vector<std::uint32_t> ScanForMatches(const RecordStore& store, const SearchTerms& terms,
                                          OnProgress& onProgress) {
    if (terms.term1.empty() && terms.term2.empty()) {
        // Every non-empty record matches; no text needs reading.
        std::vector<std::uint32_t> all = store.NonEmptyRecords();
        if (store.Count() > 0) onProgress(store.Count() - 1);
        return all;
    }
    const std::u16string_view key =
        terms.term1.size() >= terms.term2.size() ? terms.term1 : terms.term2;
    std::vector<std::uint32_t> matches;
    store.Filter().ForEachCandidate(terms.term1, terms.term2, [&](size_t first, size_t end) {
        const RecordStore::NormalizedRun run = store.NormalizedRecords(first, end);
        size_t record = 0;  // within the run
        for (size_t at = run.text.find(key, run.offsets.front()); at != std::u16string_view::npos;
             at = run.text.find(key, at + 1)) {
            while (run.offsets[record + 1] <= at) ++record;
            const size_t recordEnd = run.offsets[record + 1];
            // An occurrence that runs into the next record is none; a later one in this record
            // would run further.
            if (at + key.size() > recordEnd) continue;
            const std::u16string_view normalized =
                run.text.substr(run.offsets[record], recordEnd - run.offsets[record]);
            if (RecordMatches(normalized, terms))
                matches.push_back(static_cast<std::uint32_t>(first + record));
            at = recordEnd - 1;
        }
        onProgress(end - 1);
    });
    if (store.Count() > 0) onProgress(store.Count() - 1);
    return matches;
}

}  // namespace detail

// The indices of the matching records in file order. Blocks of records the store's filter rules
// out are skipped unread; in the others the longer term is looked for in the block's text as a
// whole, and only the records where it occurs are tested. onProgress(i) runs with rising indices
// of records examined so far, last with the index of the last record. A store image found
// damaged on the way is replaced by the records loaded afresh, and the scan starts again.
template <typename OnProgress>
std::vector<std::uint32_t> FindMatches(const RecordStore& store, const SearchTerms& terms,
                                       OnProgress onProgress) {
    bool reported = false;
    size_t highest = 0;
    auto rising = [&](size_t examined) {
        if (reported && examined < highest) return;
        reported = true;
        highest = examined;
        onProgress(examined);
    };
    for (;;) {
        try {
            return detail::ScanForMatches(store, terms, rising);
        } catch (const DamagedImage&) {
            store.ReplaceDamagedImage();
        }
    }
}

// The same matches found the slow way: every record is normalized afresh and tested. The indexed
// search is checked and measured against it.
std::vector<std::uint32_t> FindMatchesByFullScan(const RecordStore& store,
                                                 const SearchTerms& terms);

// A matching record's fields as its result line shows them: the code (the record's first three
// characters, "-", then its 4th to 7th), the separator (its 8th) and the address (from its 9th
// character, without the record's last seven). A record too short for a field leaves that field
// short or empty, and the fields after it empty.
struct ResultFields {
    std::u16string code;
    std::u16string_view separator;
    std::u16string_view address;
};
ResultFields MatchFields(std::u16string_view record);

// The display form of a record: its code, separator and address, one after another.
std::u16string ResultLine(std::u16string_view record);

}  // namespace kelvora
