/*
 * Runs kelvora-cli through the CliRun fixture and checks the command-line behaviour that all
 * commands share: each command's help, the overview, one-line usage errors with exit status 2,
 * option values joined by an equals sign, the -- separator and failed writes to the output. Each
 * test compares the Outcome's status, standard output and standard error, and a usage error must
 * leave standard output empty.
 */
#include <cerrno>
#include <cstring>

#include "CliRun.h"

namespace kelvora {
namespace {

using test::Outcome;

class CliCommandLine : public test::CliRun {};

// These are the five commands with their own help text; help is tested only as another way to
// reach that text.
const char* const kCommandNames[] = {"search", "lookup", "address", "prepare", "info"};

TEST_F(CliCommandLine, HelpAfterEveryCommandPrintsThatCommandsHelp) {
    // Each name is copied into a std::string so that it can be joined with + into the expected
    // usage line.
    for (const std::string command : kCommandNames) {
        const std::string usage = "使い方 / Usage: kelvora-cli " + command + " ";
        const Outcome help = Run({command, "--help"});
        EXPECT_EQ(help.status, 0) << command;
        EXPECT_TRUE(help.out.starts_with(usage)) << command << "\n" << help.out;
        EXPECT_NE(help.out.find("終了コード / exit status"), std::string::npos) << command;
        EXPECT_EQ(help.err, "") << command;
        // The same text after other arguments, with -h, and from the help command.
        EXPECT_EQ(Run({command, "--data", "x", "-h"}).out, help.out) << command;
        EXPECT_EQ(Run({"help", command}).out, help.out) << command;
    }
}

TEST_F(CliCommandLine, TheOverviewListsEveryCommand) {
    const Outcome help = Run({"help"});
    EXPECT_EQ(help.status, 0);
    for (const std::string command : kCommandNames)
        EXPECT_NE(help.out.find("kelvora-cli " + command + " ["), std::string::npos) << command;
    EXPECT_EQ(Run({"--help"}).out, help.out);

    // With no arguments the overview still appears, but on standard error and with status 2.
    const Outcome bare = Run({});
    EXPECT_EQ(bare.status, 2) << "no command is an error";
    EXPECT_EQ(bare.out, "");
    EXPECT_EQ(bare.err, help.out);
}

// The spreadsheet task is lookup's first use in bulk: its help shows it before the line modes.
TEST_F(CliCommandLine, LookupsHelpLeadsWithTheSpreadsheetTask) {
    const std::string help = Run({"lookup", "--help"}).out;
    // The description starts just past the first blank line after the usage text, and the
    // spreadsheet sentence must begin exactly there, not merely somewhere in the help.
    const size_t description = help.find("\n\n") + 2;
    EXPECT_EQ(help.find("表計算ソフトの顧客名簿に郵便番号を付けます: --column", description),
              description)
        << help;
    // Positions in the help text are compared, so the --column example must come before the first
    // mention of the line modes.
    EXPECT_LT(help.find("kelvora-cli lookup --column 住所"), help.find("Without --column")) << help;
}

TEST_F(CliCommandLine, MalformedCommandLinesNameTheCommandAndTheArgument) {
    const struct {
        std::vector<std::string> arguments;
        std::string message;
    } cases[] = {
        {{"search", "--bogus", "x"},
         "kelvora-cli search: 不明なオプション / unknown option --bogus (kelvora-cli search "
         "--help)"},
        {{"lookup", "--bogus=1"},
         "kelvora-cli lookup: 不明なオプション / unknown option --bogus=1"},
        {{"prepare", "--zip", "x"}, "kelvora-cli prepare: 不明なオプション / unknown option --zip"},
        {{"info", "-x"}, "kelvora-cli info: 不明なオプション / unknown option -x"},
        {{"info", "extra"}, "kelvora-cli info: 余分な引数 / one argument too many: extra"},
        {{"info", "--data"}, "kelvora-cli info: --data に値がありません / --data needs a value"},
        {{"search", "--mark=yes", "x"}, "--mark takes no value"},
        {{"lookup", "--format=xml"},
         "--format xml: tsv、csv、json のどれか / use tsv, csv or json"},
        {{"search", "--pick", "-1", "x"}, "kelvora-cli search: --pick -1: "},
        {{"prepare", "--ken-all", "x"},
         "kelvora-cli prepare: -o OUT がありません / -o OUT is required"},
        {{"prepare", "--output"}, "kelvora-cli prepare: -o に値がありません / -o needs a value"},
        {{"address", "--encoding=sjis", "x"},
         "kelvora-cli address: --encoding sjis: utf-8、cp932 のどれか / use utf-8 or cp932"},
        {{"search", "--format", "json", "--pick", "0", "x"},
         "--format json does not go with --pick"},
        {{"help", "bogus"}, "kelvora-cli help: 不明なコマンド / unknown command bogus"},
        {{"bogus"}, "kelvora-cli: 不明なコマンド / unknown command bogus"},
    };
    // Some expected messages are only part of the line, such as the --pick prefix, so each is
    // searched for as a substring of standard error.
    for (const auto& c : cases) {
        const Outcome outcome = Run(c.arguments);
        EXPECT_EQ(outcome.status, 2) << c.message;
        EXPECT_EQ(outcome.out, "") << c.message;
        EXPECT_NE(outcome.err.find(c.message), std::string::npos) << outcome.err;
        // The first newline must be the last byte, so the whole error is a single line ending in a
        // newline.
        EXPECT_EQ(outcome.err.find('\n'), outcome.err.size() - 1) << "one line: " << outcome.err;
    }
}

TEST_F(CliCommandLine, OptionValuesMayFollowAnEqualsSignAndDoubleHyphenEndsOptions) {
    // The input file is named "-" in the test folder and is passed by its full path after --; its
    // one line matches one record.
    Write("-", "1000001\n");
    const std::string data = "--data=" + PathOf("data.csv");
    const Outcome search = Run({"search", data, "--pick=0", "--", "1000001"});
    EXPECT_EQ(search.status, 0) << search.err;
    EXPECT_EQ(search.out, "100-0001\n東京都千代田区千代田\n");

    const Outcome info = Run({"info", data, "--"});
    EXPECT_EQ(info.status, 0) << info.err;

    const Outcome lookup =
        RunCommand("lookup " + Quoted(data) + " --format=csv -- " + Quoted(PathOf("-")));
    EXPECT_EQ(lookup.status, 0) << lookup.err;
    EXPECT_NE(lookup.out.find("1,1000001,100-0001,東京都千代田区千代田,1,\r\n"), std::string::npos)
        << lookup.out;
}

#ifndef _WIN32
// Outside Windows only, because every write to /dev/full fails with ENOSPC; that error's strerror
// text ends each expected message.
TEST_F(CliCommandLine, EveryCommandReportsOutputThatCannotBeWritten) {
    Write("in.txt", "1000001\n");
    const std::string data = " --data " + Quoted(PathOf("data.csv"));
    const struct {
        std::string arguments, command;
    } cases[] = {
        {"search" + data + " 千代田", "search"},
        {"search" + data + " --pick 0 千代田", "search"},
        {"lookup" + data + " " + Quoted(PathOf("in.txt")), "lookup"},
        {"info" + data, "info"},
        {"search --help", "search"},
        {"help", ""},
        {"--version", ""},
    };
    for (const auto& c : cases) {
        const Outcome outcome = RunCommand(c.arguments, "", "/dev/full");
        EXPECT_EQ(outcome.status, 2) << c.arguments;
        // help and --version belong to no command, so their message starts with the bare program
        // name.
        const std::string prefix =
            c.command.empty() ? "kelvora-cli: " : "kelvora-cli " + c.command + ": ";
        EXPECT_EQ(outcome.err, prefix + "出力に書き込めません / cannot write the output: " +
                                   std::strerror(ENOSPC) + "\n")
            << c.arguments;
    }
}
#endif

}  // namespace
}  // namespace kelvora
