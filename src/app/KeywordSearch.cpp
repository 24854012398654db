/*
 * Cleans the keyword box's text, refuses a search when there is no data or no keyword, and
 * otherwise scans the records and builds the status line shown after the scan.
 */
#include "app/KeywordSearch.h"

#include <algorithm>

#include "desktop/AnsiCodec.h"
#include "postal/Search.h"

namespace kelvora {

std::u16string CleanKeyword(std::u16string_view text, std::u16string_view lineEnd) {
    std::u16string cleaned;
    cleaned.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // On a match the index skips over the line end. For example, with CR LF, "\r\r\n\n" keeps
        // '\r' at 0, skips 1–2 and keeps '\n' at 3, giving "\r\n". The CR removal below then
        // leaves "\n".
        if (!lineEnd.empty() && text.substr(i, lineEnd.size()) == lineEnd) {
            i += lineEnd.size() - 1;
        } else {
            cleaned += text[i];
        }
    }
    cleaned.erase(std::remove(cleaned.begin(), cleaned.end(), u'\r'), cleaned.end());
    return cleaned;
}

SearchOutcome SearchKeyword(const RecordStore& records, std::u16string_view keyword,
                            const SearchSteps& steps) {
    // The empty store is checked first, so it wins even when the keyword is empty too. scanStarts
    // runs only once both checks pass.
    if (records.Count() == 0) return {SearchStatus::NoRecords, u"データファイルがありません", {}};
    if (keyword.empty()) return {SearchStatus::NoKeyword, u"キーワードを入力して下さい", {}};
    steps.scanStarts();
    SearchOutcome outcome{SearchStatus::Searched, u"",
                          FindMatches(records, BuildSearchTerms(keyword), steps.progress)};
    outcome.text = SearchStatusText(outcome.matches.size());
    return outcome;
}

// Zero gives its own message rather than a count of 0.
std::u16string SearchStatusText(size_t count) {
    if (count == 0) return u"見つかりませんでした";
    return u"検索終了  " + FromUtf8(std::to_string(count)) + u" 件 見つかりました";
}

}  // namespace kelvora
