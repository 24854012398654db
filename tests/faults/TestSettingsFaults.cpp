// The settings file and folder as the disk may hand them over: odd values, damaged files, a folder
// in the file's place, an application-data folder that takes no new folder.
#include "DiskConditions.h"
#include "FaultMachine.h"

namespace kelvora::test {
namespace {

struct SettingsRow {
    const char* name;
    std::string file;     // the bytes of rvt.ini at start-up
    const char* saved;    // loads, and the close writes this; nullptr: reported at start-up
    const char* mention;  // reported: what the message names besides the file
};

// Failures name the row rather than dumping its bytes.
void PrintTo(const SettingsRow& row, std::ostream* out) { *out << row.name; }

// Line 2 varies; lines 3 to 5 hold values that a save must keep.
std::string WithLine2(const std::string& value) {
    return "\r\n" + value + "\r\n1\r\n0\r\n1\r\n\r\n\r\n\r\n";
}

const SettingsRow kRows[] = {
    {"GreyTwo", WithLine2("2"), "\r\n2\r\n1\r\n0\r\n1\r\n\r\n\r\n\r\n", nullptr},
    {"Letters", WithLine2("abc"), "\r\n0\r\n1\r\n0\r\n1\r\n\r\n\r\n\r\n", nullptr},
    {"LeadingSpace", WithLine2(" 1"), "\r\n1\r\n1\r\n0\r\n1\r\n\r\n\r\n\r\n", nullptr},
    {"OnePointFiveRoundsToTwo", WithLine2("1.5"), "\r\n2\r\n1\r\n0\r\n1\r\n\r\n\r\n\r\n", nullptr},
    {"Quoted", WithLine2("\"1\""), "\r\n1\r\n1\r\n0\r\n1\r\n\r\n\r\n\r\n", nullptr},
    {"Three", WithLine2("3"), nullptr, "item 2"},
    {"MinusOne", WithLine2("-1"), nullptr, "item 2"},
    {"FewerThanSevenItems", "\r\n1\r\n1\r\n", nullptr, "7 are needed"},
    {"BinaryGarbage", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\x01\0", 19), nullptr,
     "7 are needed"},
    {"Empty", "", nullptr, "holds 0 items, 7 are needed"},
};

// A settings file that stops the start is reported with its full path and the way out.
void ExpectTheWayOut(const std::string& message, const fs::path& file) {
    EXPECT_NE(
        message.find("設定ファイル " + file.string() + " を削除すると、既定の設定に戻ります。"),
        std::string::npos)
        << message;
    EXPECT_NE(message.find("Deleting the settings file " + file.string() +
                           " restores the default options."),
              std::string::npos)
        << message;
}

class SettingsFault : public FaultMachine, public ::testing::WithParamInterface<SettingsRow> {};

TEST_P(SettingsFault, LoadsAndSavesEveryValueOrIsReportedAndKept) {
    const SettingsRow& row = GetParam();
    const fs::path file = settingsDir_ / "rvt.ini";
    fs::create_directory(settingsDir_);
    WriteBytes(file, row.file);
    MainForm& form = Form();
    form.Start();
    if (row.saved != nullptr) {
        ASSERT_FALSE(form.Ended()) << (Desktop().messages.empty() ? "" : Desktop().messages[0]);
        form.Close();
        EXPECT_TRUE(Desktop().messages.empty());
        EXPECT_EQ(Bytes(file), row.saved);
    } else {
        EXPECT_TRUE(form.Ended());
        ASSERT_EQ(Desktop().messages.size(), 1u);
        const std::string& message = Desktop().messages[0];
        EXPECT_NE(message.find(file.string()), std::string::npos) << message;
        EXPECT_NE(message.find(row.mention), std::string::npos) << message;
        ExpectTheWayOut(message, file);
        EXPECT_EQ(Bytes(file), row.file) << "the file stays as it was";
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(settingsDir_), fs::directory_iterator()), 1)
        << "nothing but rvt.ini in the settings folder";
}

INSTANTIATE_TEST_SUITE_P(Rows, SettingsFault, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FaultMachine, ASettingsFileThatCannotBeReadIsReportedWithTheWayOut) {
    const fs::path file = settingsDir_ / "rvt.ini";
    fs::create_directory(settingsDir_);
    WriteBytes(file, "\r\n1\r\n1\r\n1\r\n1\r\n\r\n\r\n\r\n");
    fs::permissions(file, fs::perms::none);
    {
        PermissionsBind permissions;
        MainForm& form = Form();
        form.Start();
        EXPECT_TRUE(form.Ended());
    }
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_EQ(Desktop().messages.size(), 1u);
    EXPECT_NE(Desktop().messages[0].find("cannot open " + file.string() + ": Permission denied"),
              std::string::npos)
        << Desktop().messages[0];
    ExpectTheWayOut(Desktop().messages[0], file);
}

TEST_F(FaultMachine, ASettingsFileThatIsAFolderGivesDefaultsAndItsSaveIsReported) {
    const fs::path file = settingsDir_ / "rvt.ini";
    fs::create_directories(file);
    WriteBytes(file / "keep.txt", "kept");
    MainForm& form = Form();
    form.Start();
    ASSERT_FALSE(form.Ended());
    EXPECT_EQ(form.Control(ControlId::Check1_0).value, 0);
    EXPECT_EQ(form.Control(ControlId::Check2).value, 1);
    form.Close();
    ASSERT_EQ(Desktop().messages.size(), 1u);
    EXPECT_NE(Desktop().messages[0].find("cannot replace " + file.string()), std::string::npos)
        << Desktop().messages[0];
    EXPECT_EQ(Desktop().endProgramCount, 1);
    EXPECT_EQ(Bytes(file / "keep.txt"), "kept");
    EXPECT_EQ(std::distance(fs::directory_iterator(settingsDir_), fs::directory_iterator()), 1)
        << "the temporary file is removed";
}

TEST_F(FaultMachine, AReadOnlyApplicationDataFolderIsReportedAtStartAndNothingIsWritten) {
    const auto before = Tree();
    {
        ReadOnlyFolder readOnly(appData_);
        PermissionsBind permissions;
        if (!readOnly.Effective())
            GTEST_SKIP() << "this process can still write to read-only folders";
        MainForm& form = Form();
        form.Start();
        EXPECT_TRUE(form.Ended());
    }
    ASSERT_EQ(Desktop().messages.size(), 1u);
    EXPECT_NE(Desktop().messages[0].find("cannot create folder " + settingsDir_.string() +
                                         ": Permission denied"),
              std::string::npos)
        << Desktop().messages[0];
    EXPECT_EQ(Tree(), before);
}

}  // namespace
}  // namespace kelvora::test
