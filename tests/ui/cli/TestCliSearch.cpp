/*
 * Runs kelvora-cli search, info and --version on the fixture data and checks their output and exit
 * status: 0 with result lines, 1 when nothing is found, and 2 with a message on standard error for
 * errors. The Search helper puts the search command and, unless told not to, the fixture's --data
 * option before each test's own arguments.
 */
#include <chrono>
#include <ctime>

#include "CliRun.h"

namespace kelvora {
namespace {

namespace fs = std::filesystem;
using test::Outcome;

class CliSearch : public test::CliRun {
protected:
    // Runs kelvora-cli search with the arguments (each quoted) on the fixture data file.
    Outcome Search(const std::vector<std::string>& arguments, bool withData = true) {
        std::vector<std::string> all{"search"};
        // With withData false a test passes its own --data, as the missing-file case does, and the
        // fixture's file is left out.
        if (withData) all.insert(all.end(), {"--data", PathOf("data.csv")});
        all.insert(all.end(), arguments.begin(), arguments.end());
        return Run(all);
    }
};

TEST_F(CliSearch, PrintsResultLinesAndTheStatus) {
    const Outcome found = Search({"千葉", "中央"});
    EXPECT_EQ(found.status, 0);
    EXPECT_EQ(found.out, "260-0001 千葉県千葉市中央区都町\n260-0013 千葉県千葉市中央区中央\n");
    EXPECT_EQ(found.err, "検索終了  2 件 見つかりました\n");

    const Outcome none = Search({"存在しない"});
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.out, "");
    EXPECT_EQ(none.err, "見つかりませんでした\n");
}

TEST_F(CliSearch, DoubleHyphenLetsAKeywordBeginWithAHyphen) {
    // After --, a lone "-" is a keyword rather than an option and matches 8 records; without --,
    // "-x" is read as an unknown option.
    const Outcome all = Search({"--", "-"});
    EXPECT_EQ(all.status, 0);
    EXPECT_EQ(all.err, "検索終了  8 件 見つかりました\n");
    EXPECT_EQ(Search({"-x"}).status, 2) << "an unknown option";
}

TEST_F(CliSearch, PickPrintsTheClipboardTextAndTheKeywordBox) {
    const struct {
        std::vector<std::string> arguments;
        std::string out;
    } cases[] = {
        {{"--pick", "0", "1000001"}, "100-0001\n東京都千代田区千代田\n"},
        {{"--pick", "0", "--mark", "--address", "--drop-pref", "1000001"},
         "〒100-0001 千代田区千代田\n千代田区千代田\n"},
        {{"--pick", "0", "--caller", "--mark", "--address", "横浜"},
         "231-0001\n神奈川県横浜市中区新港\n"},
    };
    for (const auto& c : cases) {
        const Outcome picked = Search(c.arguments);
        EXPECT_EQ(picked.status, 0);
        EXPECT_EQ(picked.out, c.out);
    }
    // 1000001 finds one record, so --pick 5 has nothing to pick and is a usage error.
    EXPECT_EQ(Search({"--pick", "5", "1000001"}).status, 2);
}

TEST_F(CliSearch, ErrorsUseTheWindowsMessages) {
    const Outcome empty = Search({});
    EXPECT_EQ(empty.status, 2);
    EXPECT_EQ(empty.err, "kelvora-cli search: キーワードを入力して下さい / no keyword given\n");

    const Outcome missing = Search({"--data", PathOf("none.csv"), "x"}, false);
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("データファイルがありません"), std::string::npos);
    EXPECT_NE(missing.err.find("none.csv"), std::string::npos);
}

TEST_F(CliSearch, InfoTellsTheDataFileItsDateAndRecordsAndTheVersion) {
    const fs::path data = folder_ / "data.csv";
    // 5 January: the date is written without leading zeros, as in the window's banner.
    const std::time_t noon = [] {
        std::tm local{};
        // tm_year counts from 1900 and tm_mon from 0, and a tm_isdst of -1 lets mktime decide on
        // daylight saving, so the result is local noon.
        local.tm_year = 2025 - 1900;
        local.tm_mon = 0;
        local.tm_mday = 5;
        local.tm_hour = 12;
        local.tm_isdst = -1;
        return std::mktime(&local);
    }();
    // from_sys converts the system_clock time to the file clock, so the data file's modification
    // time becomes that noon.
    fs::last_write_time(
        data, fs::file_time_type::clock::from_sys(std::chrono::system_clock::from_time_t(noon)));
    const Outcome info = Run({"info", "--data", data.string()});
    EXPECT_EQ(info.status, 0) << info.err;
    // The expected record count is the size of the fixture's sample records.
    EXPECT_EQ(info.out, "データファイル / data file: " + data.string() +
                            "\nバージョン / version: " + KELVORA_VERSION +
                            "\nデータの日付 / data date: 2025/1/5\n件数 / records: " +
                            std::to_string(test::SampleRecords().size()) + "\n");

    const Outcome missing = Run({"info", "--data", (folder_ / "none.csv").string()});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("none.csv"), std::string::npos) << missing.err;
}

TEST_F(CliSearch, VersionPrintsTheProgramVersion) {
    const Outcome version = Run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string("kelvora-cli ") + KELVORA_VERSION + "\n");
}

}  // namespace
}  // namespace kelvora
