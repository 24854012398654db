// The keyword-to-terms step on any keyword: the terms are normalized, hold no hyphen, the first
// holds no space, and a record built from the terms matches them. The indexed search lists the
// same records as the full scan over a store made from pieces of the keyword.
#include "FuzzInput.h"
#include "desktop/DesktopServices.h"
#include "postal/NormalizeForMatch.h"
#include "postal/Search.h"

using namespace kelvora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const std::u16string keyword = fuzz::Utf16FromBytes(data, size);
    const SearchTerms terms = BuildSearchTerms(keyword);
    fuzz::Require(terms.term1.find(u'-') == std::u16string::npos, "no hyphen in term 1");
    fuzz::Require(terms.term2.find(u'-') == std::u16string::npos, "no hyphen in term 2");
    fuzz::Require(terms.term1.find(u' ') == std::u16string::npos, "term 1 ends at the first space");
    fuzz::Require(NormalizeForMatch(terms.term1) == terms.term1, "term 1 is normalized");
    fuzz::Require(NormalizeForMatch(terms.term2) == terms.term2, "term 2 is normalized");
    fuzz::Require(terms.term1.size() + terms.term2.size() <= 2 * keyword.size(), "term lengths");
    const std::u16string record = u"1000001 " + terms.term1 + u"|" + terms.term2 + u"0000000";
    fuzz::Require(RecordMatches(record, terms), "a record holding both terms matches");
    fuzz::Require(!RecordMatches(u"", terms), "an empty record never matches");

    std::u16string lines;
    for (size_t cut = 0; cut <= keyword.size(); cut += 1 + keyword.size() / 40) {
        lines += u"1000001 " + keyword.substr(cut) + u"\r\n" + keyword.substr(0, cut) + u"\r\n\r\n";
    }
    lines += record + u"\r\n";
    RecordStore store;
    try {
        store.Load(lines, "keywords");
    } catch (const ServiceError&) {
        return 0;
    }
    fuzz::Require(FindMatches(store, terms, [](size_t) {}) == FindMatchesByFullScan(store, terms),
                  "the indexed search lists what the full scan lists");
    return 0;
}
