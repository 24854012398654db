/*
 * Runs kelvora-cli lookup on the fixture data and checks its rows: one row for each matching
 * record, carrying the input line number and that line's record_count, and one empty row where
 * nothing matches or the line fails. The tests cover TSV, CSV and JSON, CP932 input and output,
 * lone carriage returns, and encoding and length errors that name the file and line while the run
 * goes on. Outside Windows they also check that each row is written before the next line is read,
 * and that a closed pipe ends the run with no message.
 */
#include "CliRun.h"
#include "desktop/AnsiCodec.h"
#include "ui/cli/LookupCommand.h"

namespace kelvora {
namespace {

using test::Outcome;

class CliLookup : public test::CliRun {
protected:
    // Runs kelvora-cli lookup on the fixture data with the options and the input file in.txt.
    Outcome Lookup(const std::string& input, const std::string& options = "") {
        // Each call overwrites in.txt, so one test can call Lookup several times with different
        // inputs.
        Write("in.txt", input);
        return RunCommand("lookup --data " + Quoted(PathOf("data.csv")) + " " + options + " " +
                          Quoted(PathOf("in.txt")));
    }
};

TEST_F(CliLookup, WritesARowPerMatchAndAnEmptyRowWhereNothingMatches) {
    // The input starts with the UTF-8 byte order mark, which is dropped from the first keyword; it
    // mixes CRLF endings with an empty line and ends without a newline, yet that last line still
    // gets row 5.
    const std::string input =
        "\xEF\xBB\xBF"
        "1000001\r\n千葉 中央\r\n存在しない\r\n\r\nちよだ";
    // A line with two matches gets two rows, each repeating its line number and a record_count of
    // 2; an empty or unmatched line gets one row with a count of 0.
    const std::string expected =
        "line\tkeyword\tcode\taddress\trecord_count\terror\n"
        "1\t1000001\t100-0001\t東京都千代田区千代田\t1\t\n"
        "2\t千葉 中央\t260-0001\t千葉県千葉市中央区都町\t2\t\n"
        "2\t千葉 中央\t260-0013\t千葉県千葉市中央区中央\t2\t\n"
        "3\t存在しない\t\t\t0\t\n"
        "4\t\t\t\t0\t\n"
        "5\tちよだ\t100-6890\t東京都千代田区丸の内ＪＰタワー　チヨダ\t1\t\n";
    Write("in.txt", input);
    const std::string data = " --data " + Quoted(PathOf("data.csv"));
    // The same bytes must give the same rows from a file argument, from "-" with standard input
    // redirected, and from a pipe with no file argument, where the prefix puts cat before the
    // command.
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
         "line,keyword,code,address,record_count,error\r\n"
         "1,\"横浜,\"\"x\"\"\",,,0,\r\n"
         "2,\" 中央\",260-0001,千葉県千葉市中央区都町,3,\r\n"
         "2,\" 中央\",260-0013,千葉県千葉市中央区中央,3,\r\n"
         "2,\" 中央\",060-0000,北海道札幌市中央区,3,\r\n"},
        // One object per line, its records split as far as the data tells without an index.
        {"--format json", "駒ヶ根\nx\"\\\t\n",
         "{\"version\":1,\"line\":1,\"keyword\":\"駒ヶ根\",\"records\":[{\"code\":\"399-4301\","
         "\"prefecture\":\"\",\"city\":\"\",\"town\":\"\",\"prefecture_reading\":\"\","
         "\"city_reading\":\"\",\"town_reading\":\"\",\"office\":\"\",\"address\":"
         "\"長野県駒ヶ根市赤穂\"}],\"error\":\"\"}\n"
         "{\"version\":1,\"line\":2,\"keyword\":\"x\\\"\\\\\\u0009\",\"records\":[],"
         "\"error\":\"\"}\n"},
        {"--format tsv", "a\\b\tc\n",
         "line\tkeyword\tcode\taddress\trecord_count\terror\n1\ta\\\\b\\tc\t\t\t0\t\n"},
        {"--format tsv", std::string("a\0b\n", 4),
         "line\tkeyword\tcode\taddress\trecord_count\terror\n1\ta\\0b\t\t\t0\t\n"},
        {"--encoding cp932", "1000001\n",
         EncodeCp932(u"line\tkeyword\tcode\taddress\trecord_count\terror\n1\t1000001\t100-"
                     u"0001\t東京都千代田区千代田\t1\t\n")},
        {"--format csv --encoding cp932", "駒ヶ根\n",
         EncodeCp932(u"line,keyword,code,address,record_count,error\r\n1,駒ヶ根,399-4301,"
                     u"長野県駒ヶ根市赤穂,1,\r\n")},
    };
    for (const auto& c : cases) {
        const Outcome outcome = Lookup(c.input, c.options);
        EXPECT_EQ(outcome.status, 0) << c.options;
        EXPECT_EQ(outcome.out, c.out) << c.options;
    }
}

TEST_F(CliLookup, AnInvalidLineGetsARowThatSaysSoAndItsFileAndLineAndTheRunGoesOn) {
    // The third line's bytes are not valid UTF-8: it gets a row with an empty keyword and
    // invalid_encoding, the fourth line is still answered, and the whole run exits with status 2.
    const Outcome outcome = Lookup("1000001\n存在しない\n\xFF\xFE\n1000001\n");
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.out,
              "line\tkeyword\tcode\taddress\trecord_count\terror\n1\t1000001\t100-"
              "0001\t東京都千代田区千代田\t1\t\n"
              "2\t存在しない\t\t\t0\t\n3\t\t\t\t0\tinvalid_encoding\n4\t1000001\t100-"
              "0001\t東京都千代田区千代田\t1\t\n");
    EXPECT_EQ(outcome.err, "kelvora-cli lookup: " + PathOf("in.txt") +
                               ", line 3: UTF-8 として読めません / not valid UTF-8\n");
}

TEST_F(CliLookup, ACarriageReturnAloneEndsALine) {
    const Outcome outcome = Lookup("1000001\r存在しない\r\r\n1000001");
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(
        outcome.out,
        "line\tkeyword\tcode\taddress\trecord_count\terror\n1\t1000001\t100-"
        "0001\t東京都千代田区千代田\t1\t\n"
        "2\t存在しない\t\t\t0\t\n3\t\t\t\t0\t\n4\t1000001\t100-0001\t東京都千代田区千代田\t1\t\n");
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
    // Each failure here comes before any row: status 2 and nothing on standard output, not even
    // the header. JSON with CP932 is refused, and a missing input file is named by its path.
    for (const auto& c : cases) {
        const Outcome outcome = RunCommand(c.arguments);
        EXPECT_EQ(outcome.status, 2) << c.arguments;
        EXPECT_EQ(outcome.out, "") << c.arguments;
        EXPECT_NE(outcome.err.find(c.message), std::string::npos) << c.arguments << "\n"
                                                                  << outcome.err;
    }
}

TEST_F(CliLookup, ReadsCp932InputAndAByteOrderMarkSaysUtf8) {
    const std::string rows =
        "line\tkeyword\tcode\taddress\trecord_count\terror\n"
        "1\t千葉 中央\t260-0001\t千葉県千葉市中央区都町\t2\t\n"
        "1\t千葉 中央\t260-0013\t千葉県千葉市中央区中央\t2\t\n"
        "2\t駒ヶ根\t399-4301\t長野県駒ヶ根市赤穂\t1\t\n";
    const Outcome cp932 = Lookup(EncodeCp932(u"千葉 中央\r\n駒ヶ根\r\n"), "--input-encoding cp932");
    EXPECT_EQ(cp932.status, 0) << cp932.err;
    EXPECT_EQ(cp932.out, rows);

    // The byte order mark overrides --input-encoding=cp932, so the UTF-8 text gives the same rows.
    const Outcome marked = Lookup("\xEF\xBB\xBF千葉 中央\n駒ヶ根\n", "--input-encoding=cp932");
    EXPECT_EQ(marked.out, rows);

    const Outcome invalid = Lookup(EncodeCp932(u"駒ヶ根\n") + "\x81\n", "--input-encoding cp932");
    EXPECT_EQ(invalid.status, 2);
    EXPECT_EQ(invalid.out,
              "line\tkeyword\tcode\taddress\trecord_count\terror\n1\t駒ヶ根\t399-"
              "4301\t長野県駒ヶ根市赤穂\t1\t\n2\t\t\t\t0\tinvalid_encoding\n");
    EXPECT_NE(
        invalid.err.find(PathOf("in.txt") + ", line 2: CP932 として読めません / not valid CP932"),
        std::string::npos)
        << invalid.err;
}

TEST_F(CliLookup, ALineOverTheBoundGetsARowThatSaysSoAndAnErrorNamingIt) {
    const std::string longest(kMaxLookupLineBytes, 'x');
    // A line of exactly kMaxLookupLineBytes bytes followed by CRLF still fits, so the line ending
    // does not count against the bound.
    const Outcome fits = Lookup(longest + "\r\n");
    EXPECT_EQ(fits.status, 0) << fits.err;

    // Over the bound by one byte, and by more than the whole buffer.
    const Outcome over =
        Lookup("1000001\n" + longest + "x\n1000001\n" + std::string(100000, 'y') + "\r\n1000001\n");
    EXPECT_EQ(over.status, 2);
    EXPECT_EQ(over.out,
              "line\tkeyword\tcode\taddress\trecord_count\terror\n1\t1000001\t100-"
              "0001\t東京都千代田区千代田\t1\t\n"
              "2\t\t\t\t0\tline_too_long\n3\t1000001\t100-"
              "0001\t東京都千代田区千代田\t1\t\n4\t\t\t\t0\tline_too_long\n"
              "5\t1000001\t100-0001\t東京都千代田区千代田\t1\t\n");
    EXPECT_EQ(over.err,
              "kelvora-cli lookup: " + PathOf("in.txt") +
                  ", line 2: " + std::to_string(kMaxLookupLineBytes) +
                  " バイトを超える行 / longer than " + std::to_string(kMaxLookupLineBytes) +
                  " bytes\n" + "kelvora-cli lookup: " + PathOf("in.txt") + ", line 4: " +
                  std::to_string(kMaxLookupLineBytes) + " バイトを超える行 / longer than " +
                  std::to_string(kMaxLookupLineBytes) + " bytes\n");
}

TEST_F(CliLookup, CsvCellsThatASpreadsheetWouldRunAreWrittenAsText) {
    // A cell starting with =, +, -, @ or a tab gets a leading apostrophe. The first cell is also
    // quoted because it holds quotes, which are doubled; a leading tab alone needs no quotes.
    const Outcome outcome = Lookup(
        "=HYPERLINK(\"http://x\")\n+1+cmd|' /C calc'!A0\n-2+3\n@SUM(1+1)\n\tx\n", "--format csv");
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out,
              "\xEF\xBB\xBF"
              "line,keyword,code,address,record_count,error\r\n"
              "1,\"'=HYPERLINK(\"\"http://x\"\")\",,,0,\r\n"
              "2,'+1+cmd|' /C calc'!A0,,,0,\r\n"
              "3,'-2+3,,,0,\r\n"
              "4,'@SUM(1+1),,,0,\r\n"
              "5,'\tx,,,0,\r\n");
}

TEST_F(CliLookup, Cp932OutputIsEscapedAfterEncoding) {
    // ¥ is written as the backslash's byte, so it is escaped as a backslash is; the second byte of
    // ソ is that byte too, but belongs to its character and stays as it is.
    const Outcome outcome = Lookup("¥ソ\n", "--encoding cp932");
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    // Traced: the keyword field holds two backslashes for ¥, then 0x83 and a single backslash for
    // ソ.
    EXPECT_EQ(outcome.out,
              "line\tkeyword\tcode\taddress\trecord_count\terror\n1\t\\\\\x83\\\t\t\t0\t\n");
}

#ifndef _WIN32
TEST_F(CliLookup, AnswersEachLineBeforeTheNextArrives) {
    // The second line is written only once the first one's row is out (or after 20 seconds, when
    // a line "waited" goes first and shows that the rows were held back).
    const std::string out = Quoted(PathOf("out"));
    // The feeder checks up to 200 times, 0.1 s apart, whether the file out in the test folder
    // holds the first row's code. If the code never appears, a "waited" line reaches lookup and
    // adds a row that the expected output lacks.
    const std::string feeder = "{ echo 1000001; for i in $(seq 200); do grep -q 100-0001 " + out +
                               " 2>/dev/null && break; sleep 0.1; done; grep -q 100-0001 " + out +
                               " || echo waited; echo 2600013; } | ";
    const Outcome outcome = RunCommand("lookup --data " + Quoted(PathOf("data.csv")), feeder);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out,
              "line\tkeyword\tcode\taddress\trecord_count\terror\n1\t1000001\t100-"
              "0001\t東京都千代田区千代田\t1\t\n"
              "2\t2600013\t260-0013\t千葉県千葉市中央区中央\t1\t\n");
}

// A program that writes one line at a time reads that line's rows by the first one's
// record_count, and never waits for a row that does not come (a read gives up after 10 s).
TEST_F(CliLookup, ACoProcessReadsEachLinesAnswerByItsRecordCount) {
    // The script reads the header first. For each line it then reads one row, plus record_count
    // minus one more as given by that row's fifth TSV field, so a count of 0 or 1 reads just the
    // one row. The command line after the script becomes its arguments, which env runs as the
    // coprocess.
    Write("coproc.sh",
          "coproc KELVORA { env \"$@\"; }\n"
          "IFS= read -r -t 10 row <&\"${KELVORA[0]}\" && echo \"$row\"\n"
          "for line in '千葉 中央' 存在しない $'\\xff' 1000001; do\n"
          "  printf '%s\\n' \"$line\" >&\"${KELVORA[1]}\"\n"
          "  IFS= read -r -t 10 row <&\"${KELVORA[0]}\" || break\n"
          "  echo \"$row\"\n"
          "  count=$(cut -f5 <<<\"$row\")\n"
          "  for ((i = 1; i < count; i++)); do\n"
          "    IFS= read -r -t 10 row <&\"${KELVORA[0]}\" || break\n"
          "    echo \"$row\"\n"
          "  done\n"
          "  echo answered\n"
          "done\n");
    const Outcome outcome = RunCommand("lookup --data " + Quoted(PathOf("data.csv")),
                                       "bash " + Quoted(PathOf("coproc.sh")) + " ");
    EXPECT_EQ(outcome.out,
              "line\tkeyword\tcode\taddress\trecord_count\terror\n"
              "1\t千葉 中央\t260-0001\t千葉県千葉市中央区都町\t2\t\n"
              "1\t千葉 中央\t260-0013\t千葉県千葉市中央区中央\t2\t\nanswered\n"
              "2\t存在しない\t\t\t0\t\nanswered\n"
              "3\t\t\t\t0\tinvalid_encoding\nanswered\n"
              "4\t1000001\t100-0001\t東京都千代田区千代田\t1\t\nanswered\n");
    EXPECT_NE(outcome.err.find("line 3: UTF-8 として読めません"), std::string::npos) << outcome.err;
}

TEST_F(CliLookup, AClosedPipeEndsTheRowsQuietly) {
    // The empty prefix leaves SIGPIPE at its default, and the other makes the shell ignore it, so
    // that the failing write ends the run instead.
    for (const std::string signal : {"", "trap '' PIPE; "}) {
        // The input is cut at 200000 lines so that it ends. head -n 1 keeps only the header and
        // then closes the pipe, and lookup's standard error and exit status are saved to files for
        // the checks; 141 is 128 plus the SIGPIPE number.
        const Outcome outcome = RunCommand(
            "lookup --data " + Quoted(PathOf("data.csv")) + " 2>" + Quoted(PathOf("lookup-err")) +
                "; echo $? >" + Quoted(PathOf("status")) + "; } | head -n 1",
            signal + "yes 1000001 2>/dev/null | head -n 200000 | { ");
        EXPECT_EQ(outcome.out, "line\tkeyword\tcode\taddress\trecord_count\terror\n") << signal;
        EXPECT_EQ(Read("lookup-err"), "") << signal;
        // Ended by the signal, as grep is; where the signal is ignored, by the write's error.
        EXPECT_EQ(Read("status"), signal.empty() ? "141\n" : "2\n") << signal;
    }
}
#endif

}  // namespace
}  // namespace kelvora
