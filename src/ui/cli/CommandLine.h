#pragma once
// The command line of kelvora-cli: every command and its options declared once, as data that
// both binds each option to its field of the command's struct of typed options (parsed by CLI11)
// and writes the help texts.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace CLI {
class App;
}  // namespace CLI

namespace kelvora {

// How often an option is given, as the synopsis shows it and the parser checks it.
enum class Occurs { Optional, Repeated, Required };

struct OptionSpec {
    std::string_view names;  // as CLI11 takes them: "--data", "-o,--output"
    std::string_view value;  // the value's name in the help ("FILE"); "" for a switch
    std::string_view help;   // Japanese, then English on the next line
    std::vector<std::string_view> choices = {};  // the values allowed; empty: any
    Occurs occurs = Occurs::Optional;
};

// The ways an option fills its field: a switch; a value (the last one given counts); every value
// of a repeated option; a number from 0; or each value handed on in command-line order, among
// those of other options.
void BindSwitch(CLI::App& app, const OptionSpec& spec, bool& field);
void BindValue(CLI::App& app, const OptionSpec& spec, std::string& field);
void BindValue(CLI::App& app, const OptionSpec& spec, std::optional<std::string>& field);
void BindValue(CLI::App& app, const OptionSpec& spec, std::vector<std::string>& field);
void BindNumber(CLI::App& app, const OptionSpec& spec, std::optional<std::size_t>& field);
void BindEach(CLI::App& app, const OptionSpec& spec, std::function<void(const std::string&)> each);
void BindOperands(CLI::App& app, std::vector<std::string>& operands);

// One option of a command whose typed options are Options: its help and its field.
template <typename Options>
struct Option {
    using Appender = void (*)(Options&, const std::string&);
    OptionSpec spec;
    std::variant<bool Options::*, std::string Options::*, std::optional<std::string> Options::*,
                 std::vector<std::string> Options::*, std::optional<std::size_t> Options::*,
                 Appender>
        field;
};

struct CommandSpec {
    std::string_view name;
    std::string_view operands;  // the operands in the synopsis ("[--] KEYWORD..."), "" for none
    int maxOperands;            // -1: any number
    std::string_view help;      // what the command does, Japanese then English
    std::vector<OptionSpec> options;
    std::string_view exitStatus;
    // Declares the options on the command's parser, each bound to its field of a new struct of
    // the command's options; returns what runs the command on them once they are parsed, with the
    // words after "--" added to its operands.
    std::function<std::function<int()>(CLI::App&, std::vector<std::string> afterMark)> declare;
};

// A command whose options fill Options, with its operands in Options::operands (when it takes
// any), run by run.
template <typename Options>
CommandSpec MakeCommand(std::string_view name, std::string_view operands, int maxOperands,
                        std::string_view help, std::vector<Option<Options>> options,
                        std::string_view exitStatus, int (*run)(const Options&)) {
    std::vector<OptionSpec> specs;
    for (const Option<Options>& option : options) specs.push_back(option.spec);
    auto declare = [options, maxOperands, run](
                       CLI::App& app, std::vector<std::string> afterMark) -> std::function<int()> {
        auto parsed = std::make_shared<Options>();
        for (const Option<Options>& option : options) {
            std::visit(
                [&](auto field) {
                    using Field = decltype(field);
                    if constexpr (std::is_same_v<Field, typename Option<Options>::Appender>) {
                        BindEach(app, option.spec, [parsed, field](const std::string& value) {
                            field(*parsed, value);
                        });
                    } else if constexpr (std::is_same_v<Field, bool Options::*>) {
                        BindSwitch(app, option.spec, (*parsed).*field);
                    } else if constexpr (std::is_same_v<Field,
                                                        std::optional<std::size_t> Options::*>) {
                        BindNumber(app, option.spec, (*parsed).*field);
                    } else {
                        BindValue(app, option.spec, (*parsed).*field);
                    }
                },
                option.field);
        }
        if constexpr (requires { parsed->operands; }) {
            if (maxOperands != 0) BindOperands(app, parsed->operands);
            return [parsed, run, afterMark] {
                parsed->operands.insert(parsed->operands.end(), afterMark.begin(), afterMark.end());
                return run(*parsed);
            };
        } else {
            return [parsed, run] { return run(*parsed); };
        }
    };
    return {name, operands, maxOperands, help, std::move(specs), exitStatus, std::move(declare)};
}

// What the command line asks for: a command to run, or the exit status of what it did already
// (help, the version, or a malformed command line reported).
struct ParsedCommandLine {
    std::optional<int> status;
    std::function<int()> run;
};

// Parses the arguments (after the program's name) against the commands, plus help [COMMAND],
// -h, --help and --version, which the overview and the version text answer on standard output.
// A malformed command line is reported on standard error as "kelvora-cli COMMAND: message"
// naming the argument, with status 2.
ParsedCommandLine ParseCommandLine(const std::vector<CommandSpec>& commands,
                                   const std::vector<std::string>& arguments,
                                   const std::string& overview, const std::string& version);

// "kelvora-cli search [--data FILE] ... [--] KEYWORD...".
std::string Synopsis(const CommandSpec& command);
// The command's synopsis, description, options and exit status.
std::string CommandHelp(const CommandSpec& command);

// Writes "kelvora-cli COMMAND: message" and a line end to standard error; returns 2, the exit
// status of an error.
int ReportError(std::string_view command, std::string_view message);

}  // namespace kelvora
