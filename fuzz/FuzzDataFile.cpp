// The data file loader: any bytes, decoded from the system code page, loaded into the record
// store. Records never hold a line end or the end marker, and their normalized form is kept beside
// them unchanged, and the indexed search agrees with the full scan.
#include <string_view>

#include "FuzzInput.h"
#include "desktop/AnsiCodec.h"
#include "desktop/DesktopServices.h"
#include "postal/NormalizeForMatch.h"
#include "postal/RecordStore.h"
#include "postal/Search.h"

using namespace kelvora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const std::u16string text =
        DecodeAnsi(std::string_view(reinterpret_cast<const char*>(data), size));
    RecordStore store;
    try {
        store.Load(text, "qlKEN_ALL.CSV");
    } catch (const ServiceError&) {
        fuzz::Require(store.Count() == 0, "a rejected file leaves the store empty");
        return 0;
    }
    fuzz::Require(store.Count() <= RecordStore::kCapacity, "at most 150001 records");
    size_t stored = 0;
    for (size_t i = 0; i < store.Count(); ++i) {
        const std::u16string_view record = store.Record(i);
        fuzz::Require(record.find(u'\r') == record.npos, "a record holds no CR");
        fuzz::Require(record.find(RecordStore::kEndMarker) == record.npos,
                      "a record holds no marker");
        fuzz::Require(store.Normalized(i) == NormalizeForMatch(record),
                      "normalized beside the record");
        const std::u16string line = ResultLine(record);
        fuzz::Require(line.size() >= 1 && line.size() <= record.size() + 1, "result line length");
        stored += record.size();
    }
    fuzz::Require(stored <= text.size(), "records come from the text");
    // Keywords cut from the records themselves find what the full scan finds.
    for (size_t i = 0; i < store.Count() && i < 8; ++i) {
        const std::u16string_view record = store.Record(i);
        const SearchTerms terms =
            BuildSearchTerms(std::u16string(record.substr(record.size() / 3, 4)) + u" " +
                             std::u16string(record.substr(record.size() / 2, 2)));
        fuzz::Require(
            FindMatches(store, terms, [](size_t) {}) == FindMatchesByFullScan(store, terms),
            "the indexed search lists what the full scan lists");
    }
    return 0;
}
