// The typed command line: each option of the table fills its field of the command's options.
#include <gtest/gtest.h>

#include "ui/cli/CommandLine.h"

namespace kelvora {
namespace {

// The options the sample command fills. The initial values, quiet off and mode "fast", are what
// DefaultsStayWhereNothingIsGiven expects when no option is given.
struct SampleOptions {
    bool quiet = false;
    std::string mode = "fast";
    std::optional<std::string> data;
    std::vector<std::string> columns;
    std::optional<std::size_t> count;
    std::vector<std::string> inputs;  // --a and --b values, in command-line order
    std::vector<std::string> operands;
};

// Shared by every test in this file: only the command's run step writes it, so a test reads stale
// values unless it calls run first.
SampleOptions parsedOptions;

// The command's action copies the parsed options out for the checks and returns 7, a value
// distinct enough to show that run() hands back the command's own result.
int KeepOptions(const SampleOptions& options) {
    parsedOptions = options;
    return 7;
}

// Tags each value with the option that gave it, so one field can show the interleaving of --a and
// --b: "--b 1 --a 2 --b 3" gives "b1", "a2", "b3".
template <char tag>
void AddInput(SampleOptions& options, const std::string& value) {
    options.inputs.push_back(std::string(1, tag) + value);
}

const std::vector<CommandSpec>& SampleCommands() {
    // Built once. The plain entries bind an option to a field of SampleOptions, while --a and --b
    // bind to a function that receives the options and the value. Only fast and slow are allowed
    // for --mode.
    static const std::vector<CommandSpec> commands{MakeCommand<SampleOptions>(
        "sample", "[ARG...]", -1, "help",
        {
            {{"-q,--quiet", "", "quiet"}, &SampleOptions::quiet},
            {{"--mode", "fast|slow", "mode", {"fast", "slow"}}, &SampleOptions::mode},
            {{"--data", "FILE", "data"}, &SampleOptions::data},
            {{"--column", "NAME", "columns", {}, Occurs::Repeated}, &SampleOptions::columns},
            {{"--count", "N", "count"}, &SampleOptions::count},
            {{"--a", "X", "a", {}, Occurs::Repeated}, AddInput<'a'>},
            {{"--b", "X", "b", {}, Occurs::Repeated}, AddInput<'b'>},
        },
        "exit", KeepOptions)};
    return commands;
}

TEST(TypedOptions, EachOptionFillsItsFieldAndTheCommandRunsOnThem) {
    // Trace: --data comes twice, so "y" replaces "x"; --column is given in both the "NAME" and the
    // "=NAME" forms, giving A then B. "word" is an operand, and after "--" even "-w" is taken as
    // an operand, not an option.
    const ParsedCommandLine parsed = ParseCommandLine(
        SampleCommands(), {"sample",   "--b", "1",   "-q", "--data=x",   "--data", "y",
                           "--column", "A",   "--a", "2",  "--column=B", "--mode", "slow",
                           "--count",  "12",  "--b", "3",  "word",       "--",     "-w"},
        "overview", "version");
    ASSERT_FALSE(parsed.status);
    EXPECT_EQ(parsed.run(), 7);
    EXPECT_TRUE(parsedOptions.quiet);
    EXPECT_EQ(parsedOptions.mode, "slow");
    EXPECT_EQ(parsedOptions.data, "y");
    EXPECT_EQ(parsedOptions.columns, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(parsedOptions.count, 12u);
    EXPECT_EQ(parsedOptions.inputs, (std::vector<std::string>{"b1", "a2", "b3"}));
    EXPECT_EQ(parsedOptions.operands, (std::vector<std::string>{"word", "-w"}));
}

TEST(TypedOptions, DefaultsStayWhereNothingIsGiven) {
    const ParsedCommandLine parsed = ParseCommandLine(SampleCommands(), {"sample"}, "", "");
    ASSERT_FALSE(parsed.status);
    // The result of run is ignored here; the call is still needed because only it overwrites
    // parsedOptions from the previous test.
    parsed.run();
    EXPECT_FALSE(parsedOptions.quiet);
    EXPECT_EQ(parsedOptions.mode, "fast");
    EXPECT_FALSE(parsedOptions.data);
    EXPECT_FALSE(parsedOptions.count);
    EXPECT_TRUE(parsedOptions.columns.empty());
}

TEST(TypedOptions, ARefusedCommandLineIsReportedNamingTheOptionAndNothingRuns) {
    const struct {
        std::vector<std::string> arguments;
        std::string message;
    } cases[] = {
        {{"sample", "--mode", "medium"}, "--mode medium: fast、slow のどれか / use fast or slow"},
        {{"sample", "--count", "1e3"}, "--count 1e3: 0 からの整数 / a whole number from 0"},
        {{"sample", "--quiet=no"}, "-q は値をとりません / -q takes no value"},
        {{"sample", "--data"}, "--data に値がありません / --data needs a value"},
        {{"sample", "--bogus"}, "不明なオプション / unknown option --bogus"},
    };
    // Stderr is captured around each parse because a refusal writes its message there. A refusal
    // gives status 2 and leaves run empty.
    for (const auto& c : cases) {
        ::testing::internal::CaptureStderr();
        const ParsedCommandLine parsed = ParseCommandLine(SampleCommands(), c.arguments, "", "");
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(parsed.status, 2) << c.message;
        EXPECT_FALSE(parsed.run) << c.message;
        // The message follows a prefix of the program name and the command name.
        EXPECT_TRUE(err.starts_with("kelvora-cli sample: " + c.message)) << err;
    }
}

}  // namespace
}  // namespace kelvora
