#include "ui/cli/CommandLine.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <map>

#include "ui/cli/Output.h"

namespace kelvora {
namespace {

std::string HelpPointer(std::string_view command) {
    return " (kelvora-cli " + std::string(command) + " --help)";
}

// "tsv, csv or json" (lastSeparator " or "), or "tsv、csv、json" (lastSeparator "、").
std::string ChoiceList(const std::vector<std::string_view>& choices, std::string_view separator,
                       std::string_view lastSeparator) {
    std::string list;
    for (size_t i = 0; i < choices.size(); ++i) {
        if (i > 0) list += i + 1 == choices.size() ? lastSeparator : separator;
        list += choices[i];
    }
    return list;
}

// The message of a command line CLI11 refused: which option lacks its value, or CLI11's own.
std::string ParseErrorMessage(const CommandSpec& command, const CLI::ParseError& error) {
    const std::string text = error.what();
    for (const OptionSpec& option : command.options) {
        const std::string name(PrimaryName(option));
        if (error.get_name() == "ArgumentMismatch" && text.starts_with(name + ":")) {
            return name + " に値がありません / " + name + " needs a value";
        }
    }
    return text;
}

std::string IndentLines(std::string_view text, std::string_view indent) {
    std::string out;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        out.append(indent).append(text.substr(start, end - start)).append("\n");
        start = end + 1;
    }
    return out;
}

// The name a user types for an option, with its value: "--data FILE".
std::string OptionWithValue(const OptionSpec& option) {
    std::string text(PrimaryName(option));
    if (!option.value.empty()) text.append(" ").append(option.value);
    return text;
}

int TooMany(const CommandSpec& command, const std::string& argument) {
    return ReportError(command.name, "余分な引数 / one argument too many: " + argument +
                                         HelpPointer(command.name));
}

}  // namespace

bool CommandArguments::Has(std::string_view option) const {
    return std::any_of(given_.begin(), given_.end(),
                       [&](const auto& entry) { return entry.first == option; });
}

std::optional<std::string> CommandArguments::Value(std::string_view option) const {
    for (auto entry = given_.rbegin(); entry != given_.rend(); ++entry) {
        if (entry->first == option) return entry->second;
    }
    return std::nullopt;
}

std::string_view PrimaryName(const OptionSpec& option) {
    return option.names.substr(0, option.names.find(','));
}

int ReportError(std::string_view command, std::string_view message) {
    std::fflush(stdout);
    std::string line = "kelvora-cli";
    if (!command.empty()) line.append(" ").append(command);
    WriteErr(line.append(": ").append(message).append("\n"));
    return 2;
}

std::optional<int> ParseCommand(const CommandSpec& command, const std::vector<std::string>& given,
                                std::optional<CommandArguments>& arguments) {
    CLI::App app{"", "kelvora-cli " + std::string(command.name)};
    app.allow_extras();
    app.set_help_flag("-h,--help");
    std::map<const CLI::Option*, const OptionSpec*> specOf;
    for (const OptionSpec& option : command.options) {
        CLI::Option* parsed = option.value.empty()
                                  ? app.add_flag(std::string(option.names))
                                  : app.add_option(std::string(option.names))->expected(1);
        parsed->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
        specOf[parsed] = &option;
    }
    std::vector<std::string> operands;
    if (command.maxOperands != 0) app.add_option("operands", operands);

    std::vector<std::string> reversed(given.rbegin(), given.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        WriteOut(CommandHelp(command));
        return 0;
    } catch (const CLI::ParseError& error) {
        return ReportError(command.name,
                           ParseErrorMessage(command, error) + HelpPointer(command.name));
    }

    for (const std::string& extra : app.remaining()) {
        if (extra == "--") continue;
        if (extra.size() > 1 && extra[0] == '-') {
            std::string hint = HelpPointer(command.name);
            if (command.maxOperands != 0)
                hint +=
                    "; 「-」で始まる語は「--」のあとに / a word that begins with \"-\" follows "
                    "\"--\"";
            return ReportError(command.name, "不明なオプション / unknown option " + extra + hint);
        }
        return TooMany(command, extra);
    }
    if (command.maxOperands >= 0 && operands.size() > static_cast<size_t>(command.maxOperands))
        return TooMany(command, operands[command.maxOperands]);

    // Each option's values in the order CLI11 met them.
    std::vector<std::pair<std::string, std::string>> values;
    std::map<const CLI::Option*, size_t> taken;
    for (const CLI::Option* parsed : app.parse_order()) {
        const auto spec = specOf.find(parsed);
        if (spec == specOf.end()) continue;
        const OptionSpec& option = *spec->second;
        const std::string name(PrimaryName(option));
        std::string value = parsed->results().at(taken[parsed]++);
        if (option.value.empty()) {
            if (value != "true") {
                return ReportError(command.name, name + " は値をとりません / " + name +
                                                     " takes no value" + HelpPointer(command.name));
            }
        } else if (!option.choices.empty() &&
                   std::find(option.choices.begin(), option.choices.end(), value) ==
                       option.choices.end()) {
            return ReportError(command.name,
                               name + " " + value + ": " + ChoiceList(option.choices, "、", "、") +
                                   " のどれか / use " + ChoiceList(option.choices, ", ", " or "));
        }
        values.emplace_back(name, std::move(value));
    }
    arguments.emplace(std::move(values), std::move(operands));
    return std::nullopt;
}

std::string Synopsis(const CommandSpec& command) {
    std::string text = "kelvora-cli " + std::string(command.name);
    for (const OptionSpec& option : command.options) {
        const std::string shown = OptionWithValue(option);
        text += option.occurs == Occurs::Required   ? " " + shown
                : option.occurs == Occurs::Repeated ? " [" + shown + "]..."
                                                    : " [" + shown + "]";
    }
    if (!command.operands.empty()) text.append(" ").append(command.operands);
    return text;
}

std::string CommandHelp(const CommandSpec& command) {
    std::string text = "使い方 / Usage: " + Synopsis(command) + "\n\n";
    text += IndentLines(command.help, "");
    if (!command.options.empty()) text += "\n";
    for (const OptionSpec& option : command.options) {
        std::string names;  // "-o, --output"
        for (const char c : option.names) names += c == ',' ? std::string(", ") : std::string(1, c);
        text += "  " + names + (option.value.empty() ? "" : " ") + std::string(option.value) + "\n";
        text += IndentLines(option.help, "      ");
    }
    text += "\n終了コード / exit status: ";
    text.append(command.exitStatus).append("\n");
    return text;
}

}  // namespace kelvora
