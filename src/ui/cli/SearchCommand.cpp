#include "ui/cli/SearchCommand.h"

#include <optional>

#include "app/KeywordSearch.h"
#include "app/MainForm.h"
#include "desktop/AnsiCodec.h"
#include "pick/PickText.h"
#include "postal/Search.h"
#include "ui/cli/AddressCommands.h"
#include "ui/cli/CliDesktop.h"
#include "ui/cli/LoadData.h"
#include "ui/cli/Output.h"

namespace kelvora {
namespace {

// The line number --pick names: digits only, from 0.
std::optional<size_t> PickLine(const std::string& value) {
    if (value.empty() || value.size() > 9 ||
        value.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    return std::stoul(value);
}

}  // namespace

std::string SearchFailureMessage(const SearchOutcome& outcome) {
    return ToUtf8(outcome.text) + (outcome.status == SearchStatus::NoKeyword
                                       ? " / no keyword given"
                                       : " / the data file holds no records");
}

int RunSearchCommand(const CommandArguments& arguments) {
    std::optional<size_t> pick;
    if (const std::optional<std::string> value = arguments.Value("--pick")) {
        pick = PickLine(*value);
        if (!pick) {
            return ReportError("search",
                               "--pick " + *value + ": 0 からの行番号 / a line number from 0");
        }
    }
    CliDesktop desktop(std::vector<std::string>{});
    MainForm form(desktop);
    if (!LoadDataFile("search", desktop, form, arguments.Value("--data"))) return 2;

    // The words as typed into the keyword box, one space between them.
    std::u16string keyword;
    for (const std::string& word : arguments.Operands()) {
        if (&word != &arguments.Operands().front()) keyword += u' ';
        keyword += FromUtf8(word);
    }
    const RecordStore& records = form.Records();
    const std::u16string cleaned = CleanKeyword(keyword, desktop.LineEnd());
    SearchOutcome outcome = SearchKeyword(records, cleaned);
    if (outcome.status != SearchStatus::Searched)
        return ReportError("search", SearchFailureMessage(outcome));
    if (arguments.Has("--reading")) {
        // Also the records whose place reads as the keyword (ちよだ: 千代田区 and every 千代田).
        if (!AddReadingMatches(ChosenDataFile(form, arguments.Value("--data")), records, cleaned,
                               outcome.matches))
            return 2;
        outcome.text = SearchStatusText(outcome.matches.size());
    }

    if (pick) {
        if (*pick >= outcome.matches.size()) {
            const std::string listed = std::to_string(outcome.matches.size());
            return ReportError("search", "--pick " + std::to_string(*pick) + ": 検索結果は " +
                                             listed + " 行 / the search listed " + listed +
                                             " lines");
        }
        PickOptions options;
        options.dropPrefecture = arguments.Has("--drop-pref") ? 1 : 0;
        options.postalMark = arguments.Has("--mark") ? 1 : 0;
        options.withAddress = arguments.Has("--address") ? 1 : 0;
        options.callerMode = arguments.Has("--caller");
        const ResultFields fields = MatchFields(records.Record(outcome.matches[*pick]));
        const PickTexts texts = ComposePick(fields.code, fields.separator, fields.address, options);
        WriteOut(ToUtf8(texts.clipboardText) + "\n" + ToUtf8(texts.addressText) + "\n");
        return 0;
    }
    for (const std::uint32_t index : outcome.matches) {
        WriteOut(ToUtf8(ResultLine(records.Record(index))) + "\n");
    }
    FlushOut();  // the lines before the status that follows them
    WriteErr(ToUtf8(outcome.text) + "\n");
    return outcome.matches.empty() ? 1 : 0;
}

}  // namespace kelvora
