/*
 * Builds the kelvora-cli command line on CLI11 from CommandSpec tables. Each command's declare
 * binds its options through the Bind functions and returns the function that runs it.
 * ParseCommandLine registers every command plus help under one root and parses the arguments. It
 * then returns either an exit status, after writing help, the version or an error, or the chosen
 * command's run. CLI11's own messages are not shown: validators throw RefusedValue, and other
 * parse errors are rebuilt from the specs and arguments as bilingual messages ending with a
 * pointer to the command's help.
 */
#include "ui/cli/CommandLine.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>

#include "ui/cli/Output.h"

namespace kelvora {
namespace {

// A value an option's check refuses, with the message to show.
struct RefusedValue {
    // The complete text to report, already naming the option and its value.
    std::string message;
};

// For example, " (kelvora-cli lookup --help)", with the leading space so it can be appended to a
// message.
std::string HelpPointer(std::string_view command) {
    return " (kelvora-cli " + std::string(command) + " --help)";
}

// "tsv, csv or json" (lastSeparator " or "), or "tsv、csv、json" (lastSeparator "、").
std::string ChoiceList(const std::vector<std::string_view>& choices, std::string_view separator,
                       std::string_view lastSeparator) {
    std::string list;
    for (size_t i = 0; i < choices.size(); ++i) {
        // A separator goes before every item but the first, and lastSeparator before the final
        // one. {tsv,csv,json} with ", " and " or " gives "tsv, csv or json"; a single choice gets
        // no separator.
        if (i > 0) list += i + 1 == choices.size() ? lastSeparator : separator;
        list += choices[i];
    }
    return list;
}

std::string_view PrimaryName(const OptionSpec& option) {
    // names lists the names separated by commas, primary first, so "-o,--output" gives "-o". With
    // no comma, find gives npos and the whole string is returned.
    return option.names.substr(0, option.names.find(','));
}

// The option one of whose names is name ("-o" or "--output"), or none.
const OptionSpec* OptionNamed(const CommandSpec& command, std::string_view name) {
    for (const OptionSpec& option : command.options) {
        std::string_view names = option.names;
        // end clamps npos to the size, so the last name ends at the string's end; for
        // "-o,--output" the loop compares "-o", then "--output".
        for (size_t start = 0; start <= names.size();) {
            const size_t end = std::min(names.find(',', start), names.size());
            if (names.substr(start, end - start) == name) return &option;
            start = end + 1;
        }
    }
    return nullptr;
}

// Checks a value against the option's choices, as its parser's validator.
CLI::Validator ChoiceCheck(const OptionSpec& spec) {
    return CLI::Validator(
        [spec](std::string& value) -> std::string {
            if (std::find(spec.choices.begin(), spec.choices.end(), value) != spec.choices.end())
                return "";
            const std::string name(PrimaryName(spec));
            // The Japanese list uses 、 between all items, while the English one puts "or" before
            // the last.
            throw RefusedValue{name + " " + value + ": " + ChoiceList(spec.choices, "、", "、") +
                               " のどれか / use " + ChoiceList(spec.choices, ", ", " or ")};
        },
        "", "");
}

// A value option (the last value given counts, or all of them, in order); a choice or a required
// option is checked.
CLI::Option* AddValue(const OptionSpec& spec, CLI::Option* option,
                      CLI::MultiOptionPolicy policy = CLI::MultiOptionPolicy::TakeLast) {
    // Each occurrence takes exactly one value. TakeLast keeps the last occurrence's value, and
    // TakeAll keeps every value in order.
    option->expected(1)->multi_option_policy(policy);
    if (!spec.choices.empty()) option->check(ChoiceCheck(spec));
    if (spec.occurs == Occurs::Required) option->required();
    return option;
}

std::string IndentLines(std::string_view text, std::string_view indent) {
    std::string out;
    size_t start = 0;
    // Each line gets the indent and a newline, the last line included. A trailing newline adds no
    // empty line, while an empty line in the middle gets the indent alone.
    while (start < text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        out.append(indent).append(text.substr(start, end - start)).append("\n");
        start = end + 1;
    }
    return out;
}

// The name a user types for an option, with its value: "--data FILE".
std::string OptionWithValue(const OptionSpec& option) {
    // A switch, whose value placeholder is empty, is shown by name alone.
    std::string text(PrimaryName(option));
    if (!option.value.empty()) text.append(" ").append(option.value);
    return text;
}

// CLI11 refuses a switch given a value ("--mark=yes") and an option whose value is missing, which
// only the last argument can be; the arguments tell which of the two it was.
std::string MismatchMessage(const CommandSpec& command, const std::vector<std::string>& given) {
    for (const std::string& argument : given) {
        const size_t equals = argument.find('=');
        // Only words that start with '-' and hold '=' are looked at, by the part before '='.
        // "--mark=yes" finds --mark, and a spec with no value placeholder is a switch.
        if (!argument.starts_with("-") || equals == std::string::npos) continue;
        const OptionSpec* option =
            OptionNamed(command, std::string_view(argument).substr(0, equals));
        if (option != nullptr && option->value.empty()) {
            const std::string name(PrimaryName(*option));
            return name + " は値をとりません / " + name + " takes no value";
        }
    }
    // Otherwise a value is missing, which only the last argument can leave; if that word is no
    // option name, the message stays general.
    const OptionSpec* option = given.empty() ? nullptr : OptionNamed(command, given.back());
    if (option == nullptr) return "不正なコマンドライン / malformed command line";
    const std::string name(PrimaryName(*option));
    return name + " に値がありません / " + name + " needs a value";
}

std::string RequiredMessage(const CommandSpec& command, const CLI::App& app) {
    for (const OptionSpec& option : command.options) {
        // The first required option that CLI11 counted zero times is named with its value
        // placeholder, for example "--data FILE is required".
        if (option.occurs == Occurs::Required && app.count(std::string(PrimaryName(option))) == 0) {
            const std::string shown = OptionWithValue(option);
            return shown + " がありません / " + shown + " is required";
        }
    }
    return "不正なコマンドライン / malformed command line";
}

// What is left once CLI11 has taken the command's options and operands: an unknown option or an
// operand too many.
std::optional<std::string> LeftOverMessage(const CommandSpec& command, const CLI::App& app,
                                           const std::vector<std::string>& afterMark) {
    for (const std::string& extra : app.remaining()) {
        // The first leftover word decides. A word longer than one character that starts with '-'
        // is an unknown option; anything else, a lone "-" included, is an operand too many.
        if (extra.size() > 1 && extra[0] == '-') {
            std::string hint = HelpPointer(command.name);
            // Only commands that take operands get the hint about putting such words after "--".
            if (command.maxOperands != 0)
                hint +=
                    "; 「-」で始まる語は「--」のあとに / a word that begins with \"-\" follows "
                    "\"--\"";
            return "不明なオプション / unknown option " + extra + hint;
        }
        return "余分な引数 / one argument too many: " + extra + HelpPointer(command.name);
    }
    // The operands option is looked up only when the command takes operands.
    const CLI::Option* given = command.maxOperands != 0 ? app.get_option("operands") : nullptr;
    std::vector<std::string> operands = given ? given->results() : std::vector<std::string>{};
    // Words after "--" were cut off before parsing, so they are added here to be counted.
    operands.insert(operands.end(), afterMark.begin(), afterMark.end());
    // A negative maxOperands means no limit. Otherwise the first operand past the limit is named:
    // with a limit of 1 and operands a and b, the message names b.
    if (command.maxOperands >= 0 && operands.size() > static_cast<size_t>(command.maxOperands)) {
        return "余分な引数 / one argument too many: " + operands[command.maxOperands] +
               HelpPointer(command.name);
    }
    return std::nullopt;
}

// Finds the spec by exact name, giving null when no command has that name.
const CommandSpec* FindCommand(const std::vector<CommandSpec>& commands, std::string_view name) {
    for (const CommandSpec& command : commands) {
        if (command.name == name) return &command;
    }
    return nullptr;
}

}  // namespace

void BindSwitch(CLI::App& app, const OptionSpec& spec, bool& field) {
    // disable_flag_override makes CLI11 refuse a value given to the switch, such as "--mark=yes",
    // and MismatchMessage then explains the refusal.
    app.add_flag(std::string(spec.names), field)->disable_flag_override();
}

void BindValue(CLI::App& app, const OptionSpec& spec, std::string& field) {
    AddValue(spec, app.add_option(std::string(spec.names), field));
}

void BindValue(CLI::App& app, const OptionSpec& spec, std::optional<std::string>& field) {
    AddValue(spec, app.add_option(std::string(spec.names), field));
}

void BindValue(CLI::App& app, const OptionSpec& spec, std::vector<std::string>& field) {
    AddValue(spec, app.add_option(std::string(spec.names), field), CLI::MultiOptionPolicy::TakeAll);
}

void BindNumber(CLI::App& app, const OptionSpec& spec, std::optional<std::size_t>& field) {
    AddValue(spec, app.add_option(std::string(spec.names), field))
        ->check(CLI::Validator(
            [spec](std::string& value) -> std::string {
                // Only 1 to 9 digits are accepted, which keeps the value under 10^9; a sign, a
                // space, a fraction or an empty value is refused.
                if (value.empty() || value.size() > 9 ||
                    value.find_first_not_of("0123456789") != std::string::npos) {
                    throw RefusedValue{std::string(PrimaryName(spec)) + " " + value +
                                       ": 0 からの整数 / a whole number from 0"};
                }
                return "";
            },
            "", ""));
}

void BindEach(CLI::App& app, const OptionSpec& spec, std::function<void(const std::string&)> each) {
    CLI::Option* option = app.add_option(std::string(spec.names))->expected(1);
    // trigger_on_parse calls each for every value as it is parsed, so the callback sees the values
    // in command-line order.
    option->trigger_on_parse()->each(std::move(each));
    if (spec.occurs == Occurs::Required) option->required();
}

void BindOperands(CLI::App& app, std::vector<std::string>& operands) {
    // Registered under the name "operands", which LeftOverMessage looks up.
    app.add_option("operands", operands);
}

int ReportError(std::string_view command, std::string_view message) {
    // Standard output is flushed first, so rows already written come before the message when both
    // go to the same place.
    std::fflush(stdout);
    std::string line = "kelvora-cli";
    if (!command.empty()) line.append(" ").append(command);
    WriteErr(line.append(": ").append(message).append("\n"));
    // Always 2, so callers can return the result as their error status.
    return 2;
}

ParsedCommandLine ParseCommandLine(const std::vector<CommandSpec>& commands,
                                   const std::vector<std::string>& arguments,
                                   const std::string& overview, const std::string& version) {
    CLI::App root{"", "kelvora-cli"};
    root.set_help_flag("-h,--help");
    root.set_version_flag("--version", version);
    // allow_extras on the root and on every command keeps unknown words in remaining() instead of
    // failing. This lets LeftOverMessage and the help topics read them, with at most one command
    // per run.
    root.allow_extras();
    root.require_subcommand(0, 1);
    // The words after a command's "--" are its operands, whatever they look like; CLI11 would hand
    // those after an operand back to the command line above the command.
    const bool namesCommand = !arguments.empty() && FindCommand(commands, arguments[0]) != nullptr;
    // "--" is searched for only after a known command name. For [lookup, -x, --, -a], afterMark is
    // [-a] and only lookup and -x are parsed.
    const auto mark =
        namesCommand ? std::find(arguments.begin() + 1, arguments.end(), "--") : arguments.end();
    const std::vector<std::string> afterMark(mark == arguments.end() ? mark : mark + 1,
                                             arguments.end());
    std::vector<std::function<int()>> runs;
    for (const CommandSpec& command : commands) {
        CLI::App* app = root.add_subcommand(std::string(command.name));
        app->set_help_flag("-h,--help");
        app->allow_extras();
        // Runs are pushed in the same order as commands, which lets the spec's index pick its run
        // after parsing.
        runs.push_back(command.declare(*app, afterMark));
    }
    // help [COMMAND]: every word after it is a topic, whatever it looks like.
    CLI::App* help = root.add_subcommand("help");
    // With its help flag removed, help takes "--help" as a topic like any other word.
    help->set_help_flag();
    help->allow_extras();

    // Maps the first parsed subcommand back to its spec; help is not among the commands, so it
    // gives null.
    const auto chosen = [&]() -> const CommandSpec* {
        const std::vector<CLI::App*> parsed = root.get_subcommands();
        return parsed.empty() ? nullptr : FindCommand(commands, parsed.front()->get_name());
    };
    const auto chosenApp = [&]() -> const CLI::App& { return *root.get_subcommands().front(); };
    // CLI11 takes the arguments last first.
    std::vector<std::string> reversed(std::make_reverse_iterator(mark), arguments.rend());
    try {
        root.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        const CommandSpec* command = chosen();
        // Help shows the chosen command's help, or the overview when no command was chosen yet.
        WriteOut(command ? CommandHelp(*command) : overview);
        return {0, {}};
    } catch (const CLI::CallForVersion& text) {
        WriteOut(std::string(text.what()) + "\n");
        return {0, {}};
    } catch (const RefusedValue& refused) {
        const CommandSpec* command = chosen();
        // A refusal met before any command was chosen is reported without a command name.
        return {ReportError(command ? command->name : "", refused.message), {}};
    } catch (const CLI::ParseError& error) {
        const CommandSpec* command = chosen();
        if (command == nullptr)
            return {ReportError("", "不正なコマンドライン / malformed command line"), {}};
        // An unknown option or an operand too many, which the missing option may follow from.
        if (const std::optional<std::string> message =
                LeftOverMessage(*command, chosenApp(), afterMark))
            return {ReportError(command->name, *message), {}};
        // The words after the first and before the mark, which MismatchMessage searches.
        const std::vector<std::string> given(arguments.begin() + 1, mark);
        // The kind of parse error picks the message: a value mismatch, a required option, or the
        // general text.
        const std::string message = dynamic_cast<const CLI::ArgumentMismatch*>(&error)
                                        ? MismatchMessage(*command, given)
                                    : dynamic_cast<const CLI::RequiredError*>(&error)
                                        ? RequiredMessage(*command, chosenApp())
                                        : "不正なコマンドライン / malformed command line";
        return {ReportError(command->name, message + HelpPointer(command->name)), {}};
    }

    // help's topics are the words CLI11 left over. "help" alone shows the overview, and one known
    // command shows its help. Anything else is refused, naming the first topic.
    if (help->parsed()) {
        const std::vector<std::string> topics = help->remaining();
        if (topics.empty()) {
            WriteOut(overview);
            return {0, {}};
        }
        const CommandSpec* command =
            topics.size() == 1 ? FindCommand(commands, topics[0]) : nullptr;
        if (command == nullptr) {
            return {ReportError("help", "不明なコマンド / unknown command " + topics[0] +
                                            " (kelvora-cli --help)"),
                    {}};
        }
        WriteOut(CommandHelp(*command));
        return {0, {}};
    }
    const CommandSpec* command = chosen();
    // Neither a command nor help: the first leftover word is named as the unknown command, or
    // nothing when no words were given.
    if (command == nullptr) {
        const std::string name = root.remaining().empty() ? "" : root.remaining().front();
        return {
            ReportError("", "不明なコマンド / unknown command " + name + " (kelvora-cli --help)"),
            {}};
    }
    // Extras are allowed, so a parse that succeeds can still leave unknown options or extra
    // operands, and they are checked here too.
    if (const std::optional<std::string> message =
            LeftOverMessage(*command, chosenApp(), afterMark))
        return {ReportError(command->name, *message), {}};
    // A null status means no error: the caller runs the chosen command, found by the spec's index
    // in commands.
    return {std::nullopt, runs[static_cast<size_t>(command - commands.data())]};
}

std::string Synopsis(const CommandSpec& command) {
    std::string text = "kelvora-cli " + std::string(command.name);
    for (const OptionSpec& option : command.options) {
        const std::string shown = OptionWithValue(option);
        // In spec order, required options are shown bare, repeated ones as "[--x V]..." and the
        // rest as "[--x V]", followed by the operands' text.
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
        // "-o,--output" is shown as "-o, --output".
        for (const char c : option.names) names += c == ',' ? std::string(", ") : std::string(1, c);
        text += "  " + names + (option.value.empty() ? "" : " ") + std::string(option.value) + "\n";
        text += IndentLines(option.help, "      ");
    }
    // The command's exit status text is shown after the label unchanged.
    text += "\n終了コード / exit status: ";
    text.append(command.exitStatus).append("\n");
    return text;
}

}  // namespace kelvora
