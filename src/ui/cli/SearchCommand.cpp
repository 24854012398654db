/*
 * Runs search: it loads the data, joins the words into one keyword, cleans it and searches, and
 * can add the records whose place reads as the keyword. It then either composes the pick texts of
 * one result, or lists every match as a text line or a JSON record. The list is flushed to
 * standard output before the status text goes to standard error. The exit status is 1 when nothing
 * matched.
 */
#include "ui/cli/SearchCommand.h"

#include <optional>

#include "app/KeywordSearch.h"
#include "app/MainForm.h"
#include "desktop/AnsiCodec.h"
#include "pick/PickText.h"
#include "postal/Search.h"
#include "ui/cli/AddressCommands.h"
#include "ui/cli/CliDesktop.h"
#include "ui/cli/CommandLine.h"
#include "ui/cli/JsonAnswers.h"
#include "ui/cli/LoadData.h"
#include "ui/cli/Output.h"

namespace kelvora {
// This is called only when the search did not run; any status other than NoKeyword is worded as a
// data file without records.
std::string SearchFailureMessage(const SearchOutcome& outcome) {
    return ToUtf8(outcome.text) + (outcome.status == SearchStatus::NoKeyword
                                       ? " / no keyword given"
                                       : " / the data file holds no records");
}

int RunSearchCommand(const SearchOptions& options) {
    const bool json = options.format == "json";
    // This conflict is refused before the data file is loaded.
    if (json && options.pick)
        return ReportError("search",
                           "--format json は --pick と使えません / --format json does "
                           "not go with --pick");
    const std::optional<size_t> pick = options.pick;
    CliDesktop desktop(std::vector<std::string>{});
    MainForm form(desktop);
    if (!LoadDataFile("search", desktop, form, options.data)) return 2;

    // The words as typed into the keyword box, one space between them.
    std::u16string keyword;
    for (const std::string& word : options.operands) {
        // Comparing addresses rather than strings puts no space before the first word, even when a
        // later word equals it.
        if (&word != &options.operands.front()) keyword += u' ';
        keyword += FromUtf8(word);
    }
    const RecordStore& records = form.Records();
    const std::u16string cleaned = CleanKeyword(keyword, desktop.LineEnd());
    SearchOutcome outcome = SearchKeyword(records, cleaned);
    // A missing keyword or an empty data file is an error with status ReportError's value, not an
    // empty result.
    if (outcome.status != SearchStatus::Searched)
        return ReportError("search", SearchFailureMessage(outcome));
    if (options.reading) {
        // Also the records whose place reads as the keyword (ちよだ: 千代田区 and every 千代田).
        if (!AddReadingMatches(ChosenDataFile(form, options.data), records, cleaned,
                               outcome.matches))
            return 2;
        // The status text is rebuilt from the count that now includes the matches by reading.
        outcome.text = SearchStatusText(outcome.matches.size());
    }

    if (pick) {
        // --pick counts from 0: with 3 matches, 0 to 2 are accepted, and 3 is refused with a
        // message that gives the count.
        if (*pick >= outcome.matches.size()) {
            const std::string listed = std::to_string(outcome.matches.size());
            return ReportError("search", "--pick " + std::to_string(*pick) + ": 検索結果は " +
                                             listed + " 行 / the search listed " + listed +
                                             " lines");
        }
        PickOptions pickOptions;
        // The pick options take 1 or 0 rather than the booleans.
        pickOptions.dropPrefecture = options.dropPrefecture ? 1 : 0;
        pickOptions.postalMark = options.postalMark ? 1 : 0;
        pickOptions.withAddress = options.withAddress ? 1 : 0;
        pickOptions.callerMode = options.caller;
        const ResultFields fields = MatchFields(records.Record(outcome.matches[*pick]));
        const PickTexts texts =
            ComposePick(fields.code, fields.separator, fields.address, pickOptions);
        // The clipboard text comes first and the address text second, each on its own line.
        WriteOut(ToUtf8(texts.clipboardText) + "\n" + ToUtf8(texts.addressText) + "\n");
        return 0;
    }
    if (json) {
        AddressIndex index;
        try {
            // The address index is loaded only for JSON, and a failure to load it ends the run
            // with ReportError's value.
            index = AddressIndexIfAny(ChosenDataFile(form, options.data), records);
        } catch (const ServiceError& error) {
            return ReportError("search", error.what());
        }
        for (const std::uint32_t record : outcome.matches)
            WriteOut(RecordLine(RecordFieldsOf(records, index, record)));
    } else {
        for (const std::uint32_t index : outcome.matches) {
            WriteOut(ToUtf8(ResultLine(records.Record(index))) + "\n");
        }
    }
    FlushOut();  // the lines before the status that follows them
    WriteErr(ToUtf8(outcome.text) + "\n");
    // The status text is written even when nothing matched, and the exit status is then 1.
    return outcome.matches.empty() ? 1 : 0;
}

}  // namespace kelvora
