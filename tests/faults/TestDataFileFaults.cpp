// The data file as the disk may hand it over: missing, a folder, unreadable, empty, damaged.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "DiskConditions.h"
#include "FaultMachine.h"

namespace kelvora::test {
namespace {

enum class Outcome {
    EndsAtStart,        // a message at start-up, then the program ends
    EndsAtFirstSearch,  // nothing loaded: the first search reports the missing data and ends
    Loads,              // the lines load; the search finds `found` results
};

struct DataFileRow {
    const char* name;
    std::function<void(const fs::path& dataFile)> arrange;
    Outcome outcome;
    const char* message;  // EndsAtStart: a text the message holds; "%s" stands for the data file
    size_t records;       // Loads: the records loaded, and what a search for keyword finds
    std::u16string keyword;
    size_t found;
};

// Failures name the row rather than dumping its bytes.
void PrintTo(const DataFileRow& row, std::ostream* out) { *out << row.name; }

std::string Sjis(std::u16string_view text) { return EncodeCp932(text); }
const std::string kCrLf = "\r\n";
const std::string kFirst = Sjis(u"1000001 東京都千代田区千代田　　　　　　　");

const DataFileRow kRows[] = {
    {"Missing", [](const fs::path& file) { fs::remove(file); }, Outcome::EndsAtStart,
     "データファイルがありません", 0, u"", 0},
    {"AFolderOfThatName",
     [](const fs::path& file) {
         fs::remove(file);
         fs::create_directory(file);
     },
     Outcome::EndsAtStart, "データファイルがありません", 0, u"", 0},
    {"ReadFailsWithAnIoError",
     [](const fs::path& file) {
         // /proc/self/mem is a regular file whose first page cannot be read.
         fs::remove(file);
         fs::create_symlink("/proc/self/mem", file);
     },
     Outcome::EndsAtStart, "cannot read %s: Input/output error", 0, u"", 0},
    {"Empty", [](const fs::path& file) { WriteBytes(file, ""); }, Outcome::EndsAtFirstSearch, "", 0,
     u"", 0},
    {"MarkerOnTheFirstLine",
     [](const fs::path& file) { WriteBytes(file, "eNd" + kCrLf + kFirst + kCrLf); },
     Outcome::EndsAtFirstSearch, "", 0, u"", 0},
    {"InvalidCp932",
     [](const fs::path& file) {
         // A lead byte cut off by the line end, an unassigned byte and a bad trail byte: each
         // becomes U+FFFD, and no line end is swallowed.
         WriteBytes(file, kFirst + kCrLf + Sjis(u"1000002 千代田") + "\x82" + kCrLf + "\xFF" +
                              Sjis(u"1000003 千代田") + "\x81\x20" + kCrLf + "eNd" + kCrLf);
     },
     Outcome::Loads, "", 3, u"千代田", 3},
    {"NulBytes",
     [](const fs::path& file) {
         WriteBytes(file, kFirst + kCrLf + Sjis(u"1000002 東京都") + std::string(2, '\0') +
                              Sjis(u"千代田区丸の内　　　　　　　") + kCrLf);
     },
     Outcome::Loads, "", 2, u"丸の内", 1},
    {"AOneMebibyteLine",
     [](const fs::path& file) {
         std::string line = Sjis(u"1000002 ");
         while (line.size() < (1u << 20)) line += Sjis(u"ア");
         WriteBytes(file, kFirst + kCrLf + line + Sjis(u"終わり　　　　　") + kCrLf);
     },
     Outcome::Loads, "", 2, u"ｱ終わり", 1},
};

class DataFileFault : public FaultMachine, public ::testing::WithParamInterface<DataFileRow> {};

TEST_P(DataFileFault, IsReportedOrLoadsAndNothingIsWritten) {
    const DataFileRow& row = GetParam();
    row.arrange(dataFile_);
    MainForm& form = Form();
    form.Start();
    switch (row.outcome) {
        case Outcome::EndsAtStart: {
            EXPECT_TRUE(form.Ended());
            ASSERT_EQ(Desktop().messages.size(), 1u);
            std::string expected = row.message;
            if (const size_t at = expected.find("%s"); at != std::string::npos) {
                expected.replace(at, 2, dataFile_.string());
            }
            EXPECT_NE(Desktop().messages[0].find(expected), std::string::npos)
                << Desktop().messages[0];
            EXPECT_EQ(Desktop().endProgramCount, 1);
            break;
        }
        case Outcome::EndsAtFirstSearch:
            ASSERT_FALSE(form.Ended());
            EXPECT_EQ(form.Records().Count(), 0u);
            EXPECT_TRUE(Desktop().messages.empty());
            Search(u"千代田");
            EXPECT_TRUE(form.Ended());
            EXPECT_EQ(Desktop().messages, std::vector<std::string>{"データファイルがありません"});
            break;
        case Outcome::Loads:
            ASSERT_FALSE(form.Ended()) << (Desktop().messages.empty() ? "" : Desktop().messages[0]);
            EXPECT_EQ(form.Records().Count(), row.records);
            Search(row.keyword);
            EXPECT_EQ(form.ResultCount(), row.found);
            EXPECT_TRUE(Desktop().messages.empty());
            break;
    }
    EXPECT_FALSE(fs::exists(settingsDir_ / "rvt.ini")) << "start-up never writes the settings";
}

INSTANTIATE_TEST_SUITE_P(Rows, DataFileFault, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FaultMachine, DamagedBytesBecomeReplacementCharactersInTheirOwnLine) {
    WriteBytes(dataFile_, kFirst + kCrLf + "1000002 \x82" + kCrLf + std::string("\xFF") +
                              "1000003 x\x81\x20" + kCrLf);
    MainForm& form = Form();
    form.Start();
    ASSERT_EQ(form.Records().Count(), 3u);
    EXPECT_EQ(form.Records().Record(1), u"1000002 \uFFFD");
    EXPECT_EQ(form.Records().Record(2), u"\uFFFD1000003 x\uFFFD ");
}

TEST_F(FaultMachine, AnUnreadableDataFileIsReportedNamingIt) {
    ::chmod(dataFile_.c_str(), 0);
    PermissionsBind permissions;
    if (const int fd = ::open(dataFile_.c_str(), O_RDONLY); fd >= 0) {
        ::close(fd);
        GTEST_SKIP() << "permission bits do not stop this process from reading (root that cannot "
                        "drop CAP_DAC_OVERRIDE)";
    }
    MainForm& form = Form();
    form.Start();
    EXPECT_TRUE(form.Ended());
    ASSERT_EQ(Desktop().messages.size(), 1u);
    EXPECT_NE(
        Desktop().messages[0].find("cannot open " + dataFile_.string() + ": Permission denied"),
        std::string::npos)
        << Desktop().messages[0];
    EXPECT_FALSE(fs::exists(settingsDir_ / "rvt.ini"));
}

}  // namespace
}  // namespace kelvora::test
