#pragma once
// The command line of kelvora-cli: every command and its options declared as data, one parser
// (CLI11) for all of them, and the help texts made from the same declarations.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelvora {

// How often an option is given, as the synopsis shows it.
enum class Occurs { Optional, Repeated, Required };

struct OptionSpec {
    std::string_view names;  // as CLI11 takes them: "--data", "-o,--output"
    std::string_view value;  // the value's name in the help ("FILE"); "" for a switch
    std::string_view help;   // Japanese, then English on the next line
    std::vector<std::string_view> choices = {};  // the values allowed; empty: any
    Occurs occurs = Occurs::Optional;            // the command checks what it requires itself
};

class CommandArguments;

struct CommandSpec {
    std::string_view name;
    std::string_view operands;  // the operands in the synopsis ("[--] KEYWORD..."), "" for none
    int maxOperands;            // -1: any number
    std::string_view help;      // what the command does, Japanese then English
    std::vector<OptionSpec> options;
    std::string_view exitStatus;
    int (*run)(const CommandArguments&);
};

// The arguments of one command as parsed. An option is named by the first of its names.
class CommandArguments {
public:
    CommandArguments(std::vector<std::pair<std::string, std::string>> given,
                     std::vector<std::string> operands)
        : given_(std::move(given)), operands_(std::move(operands)) {}

    // True when the switch or option was given.
    bool Has(std::string_view option) const;
    // The option's value; the last one when it was given more than once.
    std::optional<std::string> Value(std::string_view option) const;
    // Every option given with its value ("true" for a switch), in command-line order.
    const std::vector<std::pair<std::string, std::string>>& Given() const { return given_; }
    const std::vector<std::string>& Operands() const { return operands_; }

private:
    std::vector<std::pair<std::string, std::string>> given_;
    std::vector<std::string> operands_;
};

// The first of an option's names: "-o" for "-o,--output".
std::string_view PrimaryName(const OptionSpec& option);

// Parses arguments (after the command's name). On -h or --help the command's help goes to
// standard output and the result is 0; on a malformed command line a message naming the command
// and the argument goes to standard error and the result is 2; otherwise it is empty and
// arguments holds what was parsed.
std::optional<int> ParseCommand(const CommandSpec& command, const std::vector<std::string>& given,
                                std::optional<CommandArguments>& arguments);

// "kelvora-cli search [--data FILE] ... [--] KEYWORD...".
std::string Synopsis(const CommandSpec& command);
// The command's synopsis, description, options and exit status.
std::string CommandHelp(const CommandSpec& command);

// Writes "kelvora-cli COMMAND: message" and a line end to standard error; returns 2, the exit
// status of an error.
int ReportError(std::string_view command, std::string_view message);

}  // namespace kelvora
