#include "ui/cli/SearchCommand.h"

#include <cstdio>
#include <optional>

#include "app/MainForm.h"
#include "desktop/AnsiCodec.h"
#include "ui/cli/CliDesktop.h"
#include "ui/cli/LoadData.h"

namespace kelvora {
namespace {

struct SearchOptions {
    std::optional<std::string> dataFile;
    std::optional<long> pick;
    bool dropPrefecture = false, mark = false, address = false, caller = false;
    std::vector<std::string> words;
};

// Returns an error text, or "" when the arguments are well formed.
std::string ParseSearchOptions(const std::vector<std::string>& arguments, SearchOptions& options) {
    bool optionsEnded = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            options.words.push_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--data" || argument == "--pick") {
            if (i + 1 == arguments.size()) return argument + " needs a value";
            const std::string& value = arguments[++i];
            if (argument == "--data") {
                options.dataFile = value;
            } else {
                char* end = nullptr;
                const long line = std::strtol(value.c_str(), &end, 10);
                if (value.empty() || *end != '\0' || line < 0)
                    return "--pick needs a line number from 0";
                options.pick = line;
            }
        } else if (argument == "--drop-pref") {
            options.dropPrefecture = true;
        } else if (argument == "--mark") {
            options.mark = true;
        } else if (argument == "--address") {
            options.address = true;
        } else if (argument == "--caller") {
            options.caller = true;
        } else {
            return "unknown option " + argument +
                   " (a keyword that begins with \"-\" follows \"--\")";
        }
    }
    return "";
}

void PrintLine(std::FILE* stream, const std::u16string& text) {
    std::fprintf(stream, "%s\n", ToUtf8(text).c_str());
}

}  // namespace

int RunSearchCommand(const std::vector<std::string>& arguments) {
    SearchOptions options;
    if (const std::string error = ParseSearchOptions(arguments, options); !error.empty()) {
        std::fprintf(stderr, "kelvora-cli search: %s\n", error.c_str());
        return 2;
    }
    CliDesktop desktop(std::vector<std::string>{});
    MainForm form(desktop);
    if (!LoadDataFile(desktop, form, options.dataFile)) return 2;

    if (options.caller) {
        form.SetVisible(ControlId::Frame1, false);
        form.SetVisible(ControlId::Frame2, true);
    }
    form.SetCheckValue(ControlId::CheckPref, options.dropPrefecture ? 1 : 0);
    form.SetCheckValue(ControlId::Check1_0, options.mark ? 1 : 0);
    form.SetCheckValue(ControlId::Check1_1, options.address ? 1 : 0);

    std::string keyword;
    for (size_t i = 0; i < options.words.size(); ++i)
        keyword += (i > 0 ? " " : "") + options.words[i];
    form.ChangeKeywordText(FromUtf8(keyword));
    form.KeyPressInKeyword(kEnterKey);
    if (form.Ended() || desktop.MessageCount() > 0) return 2;

    if (options.pick) {
        if (static_cast<size_t>(*options.pick) >= form.ResultCount()) {
            std::fprintf(stderr, "kelvora-cli search: --pick %ld: the search listed %zu lines\n",
                         *options.pick, form.ResultCount());
            return 2;
        }
        form.ChangeSelection(static_cast<int>(*options.pick));
        if (form.Ended()) return 2;
        PrintLine(stdout, desktop.ClipboardGetText());
        PrintLine(stdout, form.Control(ControlId::Text1).caption);
        return 0;
    }
    for (size_t line = 0; line < form.ResultCount(); ++line)
        PrintLine(stdout, form.ResultLineAt(line));
    PrintLine(stderr, form.Control(ControlId::Label2).caption);
    return form.ResultCount() > 0 ? 0 : 1;
}

}  // namespace kelvora
