// The close sequence against a failing disk and a held clipboard: the previous settings file
// survives every failed save, and caller mode skips what fails without claiming it was done.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "DiskConditions.h"
#include "FaultMachine.h"

namespace kelvora::test {
namespace {

const std::string kOldSettings = "\r\n1\r\n1\r\n0\r\n0\r\n\r\n\r\n\r\n";

class CloseFault : public FaultMachine {
protected:
    fs::path SettingsFile() const { return settingsDir_ / "rvt.ini"; }
    fs::path HandOffFile() const { return settingsDir_ / "rvtC.sys"; }

    // The settings folder with the settings of an earlier run.
    void PlaceOldSettings() {
        fs::create_directories(settingsDir_);
        WriteBytes(SettingsFile(), kOldSettings);
    }
    // Starts, then picks the first result for 千代田 (100-0001) and unchecks the postal mark, so
    // that a save would change the file.
    MainForm& StartAndPick(const std::string& commandLine = "") {
        MainForm& form = Form(commandLine);
        form.Start();
        EXPECT_FALSE(form.Ended());
        Search(u"千代田");
        form.ChangeSelection(0);
        form.SetCheckValue(ControlId::Check1_0, 0);
        return form;
    }
    // The start of the name of this process's temporary files for the settings file.
    std::string TemporaryStem() const {
        return SettingsFile().string() + ".tmp" + std::to_string(::getpid()) + ".";
    }
    // The failed save was reported naming what failed (and why), and the old settings are intact.
    void ExpectReportedAndKept(const std::string& mention, const std::string& reason = "") {
        ASSERT_EQ(Desktop().messages.size(), 1u);
        EXPECT_NE(Desktop().messages[0].find(mention), std::string::npos) << Desktop().messages[0];
        EXPECT_NE(Desktop().messages[0].find(reason), std::string::npos) << Desktop().messages[0];
        EXPECT_EQ(Desktop().endProgramCount, 1);
        EXPECT_EQ(Bytes(SettingsFile()), kOldSettings);
        for (const auto& entry : fs::directory_iterator(settingsDir_)) {
            EXPECT_EQ(entry.path().filename().string().find("rvt.ini.tmp"), std::string::npos)
                << "left behind: " << entry.path();
        }
    }
};

TEST_F(CloseFault, AFullDiskKeepsThePreviousSettings) {
    fs::create_directories(settingsDir_);
    SmallTmpfs disk(settingsDir_);
    if (!disk.Mounted()) GTEST_SKIP() << disk.Reason();
    WriteBytes(SettingsFile(), kOldSettings);
    MainForm& form = StartAndPick();
    disk.Fill();
    form.Close();
    ExpectReportedAndKept(TemporaryStem(), ": No space left on device");
}

TEST_F(CloseFault, AFileSizeLimitCuttingTheWriteKeepsThePreviousSettings) {
    PlaceOldSettings();
    MainForm& form = StartAndPick();
    {
        FileSizeLimit limit(8);  // the settings file takes 20 bytes
        form.Close();
    }
    ExpectReportedAndKept(TemporaryStem(), ": File too large");
}

TEST_F(CloseFault, ARenameThatFailsAfterTheWriteKeepsThePreviousSettings) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving the settings file to another user needs root";
    PlaceOldSettings();
    MainForm& form = StartAndPick();
    // In a sticky folder of another user, a file of that user cannot be replaced by us: the
    // temporary file is written in full, then the rename fails.
    const uid_t nobody = 65534;
    ASSERT_EQ(::chown(settingsDir_.c_str(), nobody, nobody), 0);
    ASSERT_EQ(::chown(SettingsFile().c_str(), nobody, nobody), 0);
    fs::permissions(settingsDir_, fs::perms::all | fs::perms::sticky_bit);
    {
        PermissionsBind permissions;
        form.Close();
    }
    ExpectReportedAndKept("cannot replace " + SettingsFile().string() +
                          ": Operation not permitted");
}

TEST_F(CloseFault, SavesNeitherWriteThroughAPlantedLinkNorOverAnotherFileOfTheirTemporaryName) {
    PlaceOldSettings();
    const std::string pid = std::to_string(::getpid());
    const fs::path victim = root_ / "victim";
    WriteBytes(victim, "not ours");
    const fs::path link = settingsDir_ / ("rvt.ini.tmp" + pid);
    fs::create_symlink(victim, link);
    const fs::path another = settingsDir_ / ("rvtC.sys.tmp" + pid);
    WriteBytes(another, "someone's");
    MainForm& form = StartAndPick("受注入力");
    form.Close();
    EXPECT_TRUE(Desktop().messages.empty());
    EXPECT_EQ(Bytes(victim), "not ours");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Bytes(another), "someone's");
    EXPECT_NE(Bytes(SettingsFile()), kOldSettings) << "the settings were saved";
    EXPECT_EQ(Bytes(HandOffFile()), "100-0001\r\n\r\n\r\n");
}

struct ModeRow {
    const char* name;
    bool link;        // rvt.ini is a link to a file of that mode, else a file of that mode
    fs::perms mode;   // of the file (or of the link's target)
    fs::perms saved;  // of the new rvt.ini; perms::unknown: the mode of any new file
};

void PrintTo(const ModeRow& row, std::ostream* out) { *out << row.name; }

class ReplacedMode : public CloseFault, public ::testing::WithParamInterface<ModeRow> {};

// The new settings file keeps the old one's permissions, never a link target's, and never the
// bits that would let it run as its owner or its group.
TEST_P(ReplacedMode, ComesFromTheFileItselfWithoutSetIdOrStickyBits) {
    const ModeRow& row = GetParam();
    PlaceOldSettings();
    const fs::path target = root_ / "target";
    const fs::path file = row.link ? target : SettingsFile();
    if (row.link) {
        WriteBytes(target, kOldSettings);
        fs::remove(SettingsFile());
        fs::create_symlink(target, SettingsFile());
    }
    fs::permissions(file, row.mode);
    MainForm& form = StartAndPick();
    form.Close();
    EXPECT_TRUE(Desktop().messages.empty());
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const fs::perms expected =
        row.saved != fs::perms::unknown ? row.saved : static_cast<fs::perms>(0666 & ~mask);
    const fs::file_status saved = fs::symlink_status(SettingsFile());
    EXPECT_EQ(saved.type(), fs::file_type::regular);
    EXPECT_EQ(static_cast<unsigned>(saved.permissions()), static_cast<unsigned>(expected));
    if (row.link) {
        EXPECT_EQ(Bytes(target), kOldSettings) << "the link's target is left alone";
        EXPECT_EQ(fs::status(target).permissions(), row.mode);
    }
}

using P = fs::perms;
INSTANTIATE_TEST_SUITE_P(
    Rows, ReplacedMode,
    ::testing::Values(ModeRow{"LinkToASetUidProgram", true, static_cast<P>(04755), P::unknown},
                      ModeRow{"LinkToAPrivateFile", true, static_cast<P>(0600), P::unknown},
                      ModeRow{"SetUidFile", false, static_cast<P>(04755), static_cast<P>(0755)},
                      ModeRow{"SetGidFile", false, static_cast<P>(02775), static_cast<P>(0775)},
                      ModeRow{"StickyFile", false, static_cast<P>(01644), static_cast<P>(0644)},
                      ModeRow{"PrivateFile", false, static_cast<P>(0600), static_cast<P>(0600)}),
    [](const auto& info) { return std::string(info.param.name); });

// The id of a process that has ended.
pid_t EndedProcessId() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

TEST_F(CloseFault, TheNextSaveRemovesTheTemporaryFilesOfKilledWriters) {
    PlaceOldSettings();
    const std::string ended = std::to_string(EndedProcessId());
    const std::vector<std::string> leftovers{"rvt.ini.tmp4294967295",  // no process has it
                                             "rvt.ini.tmp" + ended,
                                             "rvt.ini.tmp" + ended + ".x1Y2z3"};
    // A running writer's file (process 1 always runs), another target's, and other names.
    const std::vector<std::string> kept{"rvt.ini.tmp1.a1b2c3", "qlKEN_ALL.CSV.tmp" + ended,
                                        "rvt.ini.tmp" + ended + "-copy", "notes.txt"};
    for (const auto& name : leftovers) WriteBytes(settingsDir_ / name, "left over");
    for (const auto& name : kept) WriteBytes(settingsDir_ / name, "kept");
    MainForm& form = StartAndPick();
    form.Close();
    EXPECT_TRUE(Desktop().messages.empty());
    for (const auto& name : leftovers) EXPECT_FALSE(fs::exists(settingsDir_ / name)) << name;
    for (const auto& name : kept) EXPECT_EQ(Bytes(settingsDir_ / name), "kept") << name;
}

TEST_F(CloseFault, CallerWindowGoneStillWritesTheHandOffAndSaves) {
    MainForm& form = StartAndPick("受注入力");
    form.Close();
    EXPECT_TRUE(Desktop().messages.empty());
    EXPECT_TRUE(Desktop().sentPayloads.empty()) << "no window has that title";
    EXPECT_EQ(Bytes(HandOffFile()), EncodeCp932(u"100-0001\r\n東京都千代田区千代田\r\n\r\n"));
    EXPECT_EQ(Bytes(SettingsFile()), "\r\n0\r\n0\r\n1\r\n0\r\n\r\n\r\n\r\n");
}

const std::string kEarlierHandOff = EncodeCp932(u"100-0001\r\n東京都千代田区千代田\r\n\r\n");
const std::string kThisHandOff = EncodeCp932(u"231-0001\r\n神奈川県横浜市中区新港\r\n\r\n");

struct HandOffFolderRow {
    const char* name;
    enum { Writable, ReadOnly, Full } folder;
    bool handedOff;  // the caller gets this run's code, else no message at all
};

void PrintTo(const HandOffFolderRow& row, std::ostream* out) { *out << row.name; }

class HandOffFolder : public CloseFault, public ::testing::WithParamInterface<HandOffFolderRow> {};

// An earlier run left its hand-off file. Whatever the folder lets the tool write, the caller never
// takes that file for this run's: it reads the file on the message, and the message goes only
// with this run's file in place. A full folder gains the room of the earlier file.
TEST_P(HandOffFolder, AnEarlierRunsFileIsNeverTakenForThisRuns) {
    const HandOffFolderRow& row = GetParam();
    fs::create_directories(settingsDir_);
    std::unique_ptr<SmallTmpfs> disk;
    if (row.folder == HandOffFolderRow::Full) {
        disk = std::make_unique<SmallTmpfs>(settingsDir_);
        if (!disk->Mounted()) GTEST_SKIP() << disk->Reason();
    }
    WriteBytes(HandOffFile(), kEarlierHandOff);
    if (disk) disk->Fill();
    MainForm& form = Form("受注入力>>>2310001");
    Desktop().windows[7] = u"受注入力";
    if (row.folder == HandOffFolderRow::ReadOnly) {
        ReadOnlyFolder readOnly(settingsDir_);
        PermissionsBind permissions;
        if (!readOnly.Effective())
            GTEST_SKIP() << "this process can still write to read-only folders";
        form.Start();
    } else {
        form.Start();
    }
    EXPECT_TRUE(form.Ended()) << "one result: picked and handed off at once";
    EXPECT_TRUE(Desktop().messages.empty()) << "failed steps are skipped silently";
    EXPECT_EQ(Desktop().endProgramCount, 1);
    const std::string taken = Desktop().sentPayloads.empty() ? "no message" : Bytes(HandOffFile());
    EXPECT_EQ(taken, row.handedOff ? kThisHandOff : "no message");
    EXPECT_EQ(Desktop().sentPayloads.size(), row.handedOff ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, HandOffFolder,
    ::testing::Values(HandOffFolderRow{"Writable", HandOffFolderRow::Writable, true},
                      HandOffFolderRow{"ReadOnly", HandOffFolderRow::ReadOnly, false},
                      HandOffFolderRow{"Full", HandOffFolderRow::Full, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CloseFault, AnUnwritableHandOffFolderIsSkippedSilentlyWithoutAMessage) {
    PlaceOldSettings();
    MainForm& form = StartAndPick("受注入力");
    Desktop().windows[7] = u"受注入力";
    {
        ReadOnlyFolder readOnly(settingsDir_);
        PermissionsBind permissions;
        if (!readOnly.Effective())
            GTEST_SKIP() << "this process can still write to read-only folders";
        form.Close();
    }
    EXPECT_TRUE(form.Ended());
    EXPECT_TRUE(Desktop().messages.empty());
    EXPECT_EQ(Desktop().endProgramCount, 0);
    EXPECT_TRUE(Desktop().sentPayloads.empty()) << "no hand-off file, so no message";
    EXPECT_FALSE(fs::exists(HandOffFile()));
    EXPECT_EQ(Bytes(SettingsFile()), kOldSettings) << "the save was skipped, the old file kept";
}

struct StuckLockRow {
    const char* name;
    const char* commandLine;
    bool heldFromStart;  // else from the close on
};

void PrintTo(const StuckLockRow& row, std::ostream* out) { *out << row.name; }

class StuckLockHolder : public CloseFault, public ::testing::WithParamInterface<StuckLockRow> {};

// Another instance holds the hand-off lock and never lets go. The run waits for it once, within
// the bound, never while its window is on the screen, and hands off without it.
TEST_P(StuckLockHolder, CostsOneBoundedWaitOutOfSight) {
    const StuckLockRow& row = GetParam();
    MainForm& form = Form(row.commandLine);
    Desktop().windows[7] = u"受注入力";
    form.onChanged = [&](ControlId id) {
        if (id == ControlId::Form1 && !form.Control(id).visible) Desktop().events.push_back("hide");
    };
    Desktop().lockHeld = row.heldFromStart;
    form.Start();
    if (!form.Ended()) {
        Desktop().events.push_back("show");
        Search(u"千代田");
        form.ChangeSelection(0);
        Desktop().lockHeld = true;
        form.Close();
    }
    EXPECT_TRUE(form.Ended());
    EXPECT_TRUE(Desktop().messages.empty());
    int waited = 0, waits = 0;
    bool shown = false;
    for (const std::string& event : Desktop().events) {
        shown = event == "show" || (shown && event != "hide");
        if (event.rfind("wait ", 0) != 0 || event == "wait 0") continue;
        waited += std::stoi(event.substr(5));
        ++waits;
        EXPECT_FALSE(shown) << "a wait while the window is on the screen";
    }
    EXPECT_EQ(waits, 1) << ::testing::PrintToString(Desktop().events);
    EXPECT_LE(waited, 7000) << ::testing::PrintToString(Desktop().events);
    EXPECT_EQ(Desktop().sentPayloads.size(), 1u);
    EXPECT_EQ(Bytes(HandOffFile()).substr(0, 10), "100-0001\r\n");
}

INSTANTIATE_TEST_SUITE_P(Rows, StuckLockHolder,
                         ::testing::Values(StuckLockRow{"AutoLookup", "受注入力>>>1000001", true},
                                           StuckLockRow{"HeldFromTheStart", "受注入力", true},
                                           StuckLockRow{"HeldFromTheClose", "受注入力", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CloseFault, AHostileCallerTitleOnlyNamesTheWindowAndWritesNothingElsewhere) {
    const std::string title = "../../x;$(touch pwned)`id` %s%n|<>&\\";
    fs::create_directories(settingsDir_);
    const auto before = Tree();
    MainForm& form = Form(title + ">>>100-0001");
    Desktop().windows[7] = FromUtf8(title);
    form.Start();
    EXPECT_TRUE(form.Ended()) << "one result: picked and handed off at once";
    EXPECT_TRUE(Desktop().messages.empty());
    EXPECT_EQ(Desktop().sentPayloads.size(), 1u) << "the window of exactly that title got it";
    auto after = Tree();
    EXPECT_EQ(after.erase(HandOffFile().string()), 1u);
    EXPECT_EQ(after.erase((settingsDir_ / "rvtC.lock").string()), 1u);
    EXPECT_EQ(after, before) << "nothing but the hand-off file and its lock was written";
    EXPECT_FALSE(fs::exists("pwned"));
}

struct ClipboardRow {
    const char* name;
    const char* commandLine;
    enum { AtStart, AtPick, AtClose } heldFrom;
};

// Failures name the row rather than dumping its bytes.
void PrintTo(const ClipboardRow& row, std::ostream* out) { *out << row.name; }

class HeldClipboard : public CloseFault, public ::testing::WithParamInterface<ClipboardRow> {};

TEST_P(HeldClipboard, IsReportedAndNothingIsHandedOffOrSaved) {
    const ClipboardRow& row = GetParam();
    PlaceOldSettings();
    MainForm& form = Form(row.commandLine);
    Desktop().windows[7] = u"受注入力";
    Desktop().clipboardHeld = row.heldFrom == ClipboardRow::AtStart;
    form.Start();
    if (!form.Ended()) {
        Search(u"千代田");
        Desktop().clipboardHeld = row.heldFrom == ClipboardRow::AtPick;
        form.ChangeSelection(0);
        Desktop().clipboardHeld = true;
        form.Close();
    }
    EXPECT_TRUE(form.Ended());
    ASSERT_EQ(Desktop().messages.size(), 1u);
    EXPECT_NE(Desktop().messages[0].find("clipboard"), std::string::npos) << Desktop().messages[0];
    EXPECT_EQ(Desktop().endProgramCount, 1);
    EXPECT_TRUE(Desktop().sentPayloads.empty());
    EXPECT_FALSE(fs::exists(HandOffFile()));
    EXPECT_EQ(Bytes(SettingsFile()), kOldSettings);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, HeldClipboard,
    ::testing::Values(ClipboardRow{"CallerModeAtStart", "受注入力", ClipboardRow::AtStart},
                      ClipboardRow{"CallerModeAtClose", "受注入力", ClipboardRow::AtClose},
                      ClipboardRow{"NormalModeAtPick", "", ClipboardRow::AtPick},
                      ClipboardRow{"NormalModeAtClose", "", ClipboardRow::AtClose}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kelvora::test
