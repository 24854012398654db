#include "CliRun.h"
#include "desktop/AnsiCodec.h"

namespace kelvora {
namespace {

using test::Outcome;

class CliLookup : public test::CliRun {
protected:
    // Runs kelvora-cli lookup on the fixture data with the options and the input file in.txt.
    Outcome Lookup(const std::string& input, const std::string& options = "") {
        Write("in.txt", input);
        return RunCommand("lookup --data " + Quoted(PathOf("data.csv")) + " " + options + " " +
                          Quoted(PathOf("in.txt")));
    }
};

TEST_F(CliLookup, WritesARowPerMatchAndAnEmptyRowWhereNothingMatches) {
    const std::string input =
        "\xEF\xBB\xBF"
        "1000001\r\n千葉 中央\r\n存在しない\r\n\r\nちよだ";
    const std::string expected =
        "line\tkeyword\tcode\taddress\n"
        "1\t1000001\t100-0001\t東京都千代田区千代田\n"
        "2\t千葉 中央\t260-0001\t千葉県千葉市中央区都町\n"
        "2\t千葉 中央\t260-0013\t千葉県千葉市中央区中央\n"
        "3\t存在しない\t\t\n"
        "4\t\t\t\n"
        "5\tちよだ\t100-6890\t東京都千代田区丸の内ＪＰタワー　チヨダ\n";
    Write("in.txt", input);
    const std::string data = " --data " + Quoted(PathOf("data.csv"));
    const struct {
        const char* how;
        std::string arguments, prefix;
    } runs[] = {
        {"input file", "lookup" + data + " " + Quoted(PathOf("in.txt")), ""},
        {"standard input", "lookup" + data + " - <" + Quoted(PathOf("in.txt")), ""},
        {"pipe", "lookup" + data, "cat " + Quoted(PathOf("in.txt")) + " | "},
    };
    for (const auto& run : runs) {
        const Outcome outcome = RunCommand(run.arguments, run.prefix);
        EXPECT_EQ(outcome.status, 0) << run.how;
        EXPECT_EQ(outcome.out, expected) << run.how;
        EXPECT_EQ(outcome.err, "") << run.how;
    }
}

TEST_F(CliLookup, FormatsRowsAsCsvJsonAndCp932) {
    const struct {
        const char* options;
        std::string input, out;
    } cases[] = {
        {"--format csv", "横浜,\"x\"\n 中央\n",
         "\xEF\xBB\xBF"
         "line,keyword,code,address\r\n"
         "1,\"横浜,\"\"x\"\"\",,\r\n"
         "2,\" 中央\",260-0001,千葉県千葉市中央区都町\r\n"
         "2,\" 中央\",260-0013,千葉県千葉市中央区中央\r\n"
         "2,\" 中央\",060-0000,北海道札幌市中央区\r\n"},
        {"--format json", "駒ヶ根\nx\"\\\t\n",
         "{\"line\":1,\"keyword\":\"駒ヶ根\",\"code\":\"399-4301\",\"address\":"
         "\"長野県駒ヶ根市赤穂\"}\n"
         "{\"line\":2,\"keyword\":\"x\\\"\\\\\\u0009\",\"code\":\"\",\"address\":\"\"}\n"},
        {"--format tsv", "a\\b\tc\n", "line\tkeyword\tcode\taddress\n1\ta\\\\b\\tc\t\t\n"},
        {"--encoding cp932", "1000001\n",
         EncodeCp932(
             u"line\tkeyword\tcode\taddress\n1\t1000001\t100-0001\t東京都千代田区千代田\n")},
        {"--format csv --encoding cp932", "駒ヶ根\n",
         EncodeCp932(u"line,keyword,code,address\r\n1,駒ヶ根,399-4301,長野県駒ヶ根市赤穂\r\n")},
    };
    for (const auto& c : cases) {
        const Outcome outcome = Lookup(c.input, c.options);
        EXPECT_EQ(outcome.status, 0) << c.options;
        EXPECT_EQ(outcome.out, c.out) << c.options;
    }
}

TEST_F(CliLookup, AnInvalidLineStopsWithItsFileAndLineAndNothingOfIt) {
    const Outcome outcome = Lookup("1000001\n存在しない\n\xFF\xFE\n1000002\n");
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.out,
              "line\tkeyword\tcode\taddress\n1\t1000001\t100-0001\t東京都千代田区千代田\n"
              "2\t存在しない\t\t\n");
    EXPECT_EQ(outcome.err,
              "kelvora-cli lookup: " + PathOf("in.txt") + ", line 3: not valid UTF-8\n");
}

TEST_F(CliLookup, BadOptionsAndUnreadableFilesAreErrorsThatSaySo) {
    Write("in.txt", "1000001\n");
    const std::string data = "--data " + Quoted(PathOf("data.csv"));
    const std::string in = Quoted(PathOf("in.txt"));
    const struct {
        std::string arguments, message;
    } cases[] = {
        {"lookup " + data + " --format xml " + in,
         "--format xml: tsv、csv、json のどれか / use tsv, csv or json"},
        {"lookup " + data + " --encoding latin1 " + in,
         "--encoding latin1: utf-8、cp932 のどれか / use utf-8 or cp932"},
        {"lookup " + data + " --format json --encoding cp932 " + in, "JSON"},
        {"lookup " + data + " --bogus " + in, "unknown option --bogus"},
        {"lookup " + data + " " + in + " " + in, "one argument too many: "},
        {"lookup " + data + " --format", "--format needs a value"},
        {"lookup " + data + " " + Quoted(PathOf("none.txt")), PathOf("none.txt")},
        {"lookup --data " + Quoted(PathOf("none.csv")) + " " + in, "データファイルがありません"},
    };
    for (const auto& c : cases) {
        const Outcome outcome = RunCommand(c.arguments);
        EXPECT_EQ(outcome.status, 2) << c.arguments;
        EXPECT_EQ(outcome.out, "") << c.arguments;
        EXPECT_NE(outcome.err.find(c.message), std::string::npos) << c.arguments << "\n"
                                                                  << outcome.err;
    }
}

}  // namespace
}  // namespace kelvora
