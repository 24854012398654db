/*
 * Drives MainForm::Start against a FakeWindowsMachine and checks, through the fake desktop's
 * recorded calls, folders and files, what startup does. It covers the missing-data exit, settings
 * folder creation, the banner, record loading, stored options and error reports that end the
 * program. Most tests build their own machine and change its files or folders before constructing
 * the form, then call Start once. The arrangement must come first because the form works on the
 * desktop it was given.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "app/MainForm.h"

namespace kelvora {
namespace {

using test::FakeWindowsMachine;

TEST(Startup, WithoutDataFileShowsTheMessageAndEndsBeforeAnythingElse) {
    FakeWindowsMachine machine;
    // Clearing every file removes the data file. The exact call list then proves that nothing but
    // the message and the end ran.
    machine.desktop.files.clear();
    MainForm form(machine.desktop);
    form.Start();
    EXPECT_TRUE(form.Ended());
    EXPECT_EQ(
        machine.desktop.calls,
        (std::vector<std::string>{
            "ShowMessage(データファイルがありません|48|Kelvora[Quillet♪アプリ])", "EndProgram()"}));
    // On this path the settings folder is never created.
    EXPECT_EQ(machine.desktop.folders.count(machine.settingsDir), 0u);
}

TEST(Startup, NormalRunCreatesTheSettingsFolderBuildsTheBannerAndLoads) {
    FakeWindowsMachine machine;
    MainForm form(machine.desktop);
    form.Start();
    ASSERT_FALSE(form.Ended());
    EXPECT_EQ(form.SettingsDir(), machine.settingsDir);
    EXPECT_EQ(machine.desktop.folders.count(machine.settingsDir), 1u);
    // The banner text is what BannerText gives: the data label, the date and the version, followed
    // by three spaces.
    EXPECT_EQ(form.Control(ControlId::LabelVVer0).caption, u"データ：2018/8/31   (Ver. 22.00)   ");
    EXPECT_EQ(form.Records().Count(), test::SampleRecords().size());
    // Without a command line nothing of caller mode happens.
    EXPECT_TRUE(form.Control(ControlId::Frame1).visible);
    EXPECT_FALSE(form.Control(ControlId::Frame2).visible);
    EXPECT_EQ(form.Control(ControlId::Form1).caption, u"Kelvora[Quillet♪アプリ]");
    // A normal start neither clears the clipboard nor shows any message.
    EXPECT_TRUE(machine.desktop.CallsNamed({"ClipboardClear", "ShowMessage"}).empty());
    // Defaults without a settings file.
    EXPECT_EQ(form.Control(ControlId::Check1_0).value, 0);
    EXPECT_EQ(form.Control(ControlId::Check1_1).value, 0);
    EXPECT_EQ(form.Control(ControlId::Check2).value, 1);
    EXPECT_EQ(form.Control(ControlId::CheckClickOff).value, 0);
}

TEST(Startup, BannerDatesHaveNoLeadingZeros) {
    // Month and day print without padding, so month 1 and day 5 give /1/5. The time fields never
    // appear.
    EXPECT_EQ(BannerText({2019, 1, 5, 0, 0, 0}), u"データ：2019/1/5   (Ver. 22.00)   ");
    EXPECT_EQ(BannerText({2025, 12, 31, 23, 59, 59}), u"データ：2025/12/31   (Ver. 22.00)   ");
}

TEST(Startup, ReadsTheStoredOptionsButNeverTheDropPrefectureOption) {
    FakeWindowsMachine machine;
    machine.desktop.folders.insert(machine.settingsDir);
    // Split on CRLF, the first line is empty and the items 1, 1, 2, 1 reappear in the two Check1
    // boxes, Check2 and CheckClickOff. CheckPref stays 0 whatever is stored.
    machine.desktop.files[machine.settingsPath] = "\r\n1\r\n1\r\n2\r\n1\r\n\r\n\r\n\r\n";
    MainForm form(machine.desktop);
    form.Start();
    ASSERT_FALSE(form.Ended());
    EXPECT_EQ(machine.desktop.CallsNamed({"CreateFolder"}).size(), 0u) << "the folder exists";
    EXPECT_EQ(form.Control(ControlId::Check1_0).value, 1);
    EXPECT_EQ(form.Control(ControlId::Check1_1).value, 1);
    EXPECT_EQ(form.Control(ControlId::Check2).value, 2);
    EXPECT_EQ(form.Control(ControlId::CheckClickOff).value, 1);
    EXPECT_EQ(form.Control(ControlId::CheckPref).value, 0);
}

TEST(Startup, UnexpectedErrorsAreReportedNamingWhatFailedAndEndTheProgram) {
    // Each case arranges one failure, then the same checks follow. Start ends after exactly one
    // message, which names the file item, folder or data line that failed, carries icon 48 and the
    // form title, and no file is written.
    const struct {
        const char* name;
        void (*arrange)(FakeWindowsMachine&);
        const char* mentions;
    } cases[] = {
        {"settings value 3",
         [](FakeWindowsMachine& m) {
             m.desktop.folders.insert(m.settingsDir);
             m.desktop.files[m.settingsPath] = "\r\n3\r\n0\r\n1\r\n0\r\n\r\n\r\n\r\n";
         },
         "Roaming\\Post\\rvt.ini, item 2"},
        {"settings folder cannot be created",
         [](FakeWindowsMachine& m) { m.desktop.readOnlyFolders.insert(m.desktop.appDataFolder); },
         "cannot create folder C:\\Users\\u\\AppData\\Roaming\\Post"},
        {"data file too long",
         [](FakeWindowsMachine& m) {
             std::string big;
             // Writes one record more than RecordStore::kCapacity, so loading overflows and the
             // message names the data file and the line.
             for (size_t i = 0; i <= RecordStore::kCapacity; ++i) big += "1000001 x\r\n";
             m.desktop.files[m.dataPath] = big;
         },
         "qlKEN_ALL.CSV, line 150002"},
    };
    for (const auto& c : cases) {
        FakeWindowsMachine machine;
        c.arrange(machine);
        MainForm form(machine.desktop);
        form.Start();
        EXPECT_TRUE(form.Ended()) << c.name;
        const auto shown = machine.desktop.CallsNamed({"ShowMessage", "EndProgram"});
        ASSERT_EQ(shown.size(), 2u) << c.name;
        EXPECT_NE(shown[0].find(c.mentions), std::string::npos) << c.name << ": " << shown[0];
        EXPECT_NE(shown[0].find("|48|Kelvora[Quillet♪アプリ])"), std::string::npos) << shown[0];
        EXPECT_EQ(shown[1], "EndProgram()");
        EXPECT_TRUE(machine.desktop.CallsNamed({"WriteTextFile"}).empty()) << c.name;
    }
}

TEST(Startup, EmptyDataFileStartsAndTheFirstSearchEndsTheProgram) {
    FakeWindowsMachine machine;
    // A data file whose first line is eNd counts as empty. Startup still succeeds, and the
    // missing-data message comes only with the first Enter search.
    machine.desktop.files[machine.dataPath] = "eNd\r\n1000001 x\r\n";
    MainForm form(machine.desktop);
    form.Start();
    ASSERT_FALSE(form.Ended());
    form.ChangeKeywordText(u"千代田");
    form.KeyPressInKeyword(kEnterKey);
    EXPECT_TRUE(form.Ended());
    EXPECT_EQ(
        machine.desktop.CallsNamed({"ShowMessage", "EndProgram"}),
        (std::vector<std::string>{
            "ShowMessage(データファイルがありません|48|Kelvora[Quillet♪アプリ])", "EndProgram()"}));
}

TEST(Startup, ProgramInADriveRootUsesTheApplicationDataFolderItself) {
    FakeWindowsMachine machine;
    machine.desktop.programFolder = u"C:\\";
    // The data path is the program folder with a backslash appended, so a root folder gives a
    // doubled separator. The sample data is copied to that key.
    machine.desktop.files[u"C:\\\\qlKEN_ALL.CSV"] = machine.desktop.files[machine.dataPath];
    MainForm form(machine.desktop);
    form.Start();
    ASSERT_FALSE(form.Ended());
    // Settings go straight into the application data folder, which the fake already has, so no
    // folder is created.
    EXPECT_EQ(form.SettingsDir(), u"C:\\Users\\u\\AppData\\Roaming\\");
    EXPECT_TRUE(machine.desktop.CallsNamed({"CreateFolder"}).empty()) << "it exists";
}

}  // namespace
}  // namespace kelvora
