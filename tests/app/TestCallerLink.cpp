/*
 * Drives MainForm in caller mode against FakeWindowsMachine. In this mode the command line names
 * another window's title, optionally followed by >>> and a postal code. The tests check the
 * exchange that ends a run: activate the caller, hide this window, write the hand-off file, find
 * the caller by title, send it a copy-data message, then end. CallerRun holds the fake machine and
 * a form built on its desktop, and it seeds a caller window and an earlier clipboard text. Hiding
 * is logged into the desktop's own call list, so its order against the other calls can be
 * asserted.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "app/MainForm.h"

namespace kelvora {
namespace {

using test::FakeWindowsMachine;
using test::Record;

// The call log prints window ids in decimal, so this id shows up as SendCopyDataMessage(4660).
constexpr WindowId kCaller = 0x1234;

struct CallerRun {
    FakeWindowsMachine machine;
    // Members initialize in declaration order, so the form is built on a desktop that already
    // exists.
    MainForm form{machine.desktop};

    // The command line, the caller window and the clipboard text must all be in place before Start
    // reads them. The clipboard text lets the tests see whether it gets cleared.
    explicit CallerRun(std::u16string commandLine) {
        machine.desktop.commandLine = std::move(commandLine);
        machine.desktop.windows[kCaller] = u"受注入力";
        machine.desktop.clipboard = u"copied before the start";
        // The window leaving the screen, in order with the desktop's calls.
        form.onChanged = [this](ControlId id) {
            // Only Form1 turning invisible is logged; every other control change is ignored here.
            if (id == ControlId::Form1 && !form.Control(id).visible) {
                machine.desktop.calls.push_back("HideWindow()");
            }
        };
    }
    void Start() { form.Start(); }
    // Reads back the file the form writes for the caller, which holds three CR LF lines: code,
    // address and an empty line.
    std::u16string HandOff() { return machine.FileText(machine.handOffPath); }
    // This reports whether the settings file exists in the fake file map, not whether a write was
    // tried.
    bool SettingsWritten() { return machine.desktop.files.count(machine.settingsPath) != 0; }
    // Keeps only the hand-off steps from the log, dropping the clipboard, lock and search calls.
    std::vector<std::string> Exchange() {
        return machine.desktop.CallsNamed({"ActivateWindow", "HideWindow", "WriteTextFile",
                                           "FindWindowByTitle", "SendCopyDataMessage",
                                           "EndProgram"});
    }
};

TEST(CallerMode, SetUpSwapsTheFramesExtendsTheCaptionAndClearsTheClipboard) {
    CallerRun run(u"受注入力");
    // Without >>> there is no code. The form stays open on the second frame, the caption gains "
    // -" and the title, and the earlier clipboard text is cleared.
    run.Start();
    ASSERT_FALSE(run.form.Ended());
    EXPECT_FALSE(run.form.Control(ControlId::Frame1).visible);
    EXPECT_TRUE(run.form.Control(ControlId::Frame2).visible);
    EXPECT_EQ(run.form.Control(ControlId::Form1).caption, u"Kelvora[Quillet♪アプリ] -受注入力");
    EXPECT_EQ(run.machine.desktop.clipboard, u"");
    EXPECT_TRUE(run.form.AutoCode().empty());
}

TEST(CallerMode, ACodeWithOneResultHandsOffWithoutShowingTheWindow) {
    CallerRun run(u"受注入力>>>100-0001");
    run.Start();
    EXPECT_TRUE(run.form.Ended()) << "the window is never shown";
    // A code with one record never shows the window. The pick and the close run inside Start, in
    // exactly this order.
    EXPECT_EQ(run.Exchange(),
              (std::vector<std::string>{
                  "ActivateWindow(受注入力)", "HideWindow()",
                  "WriteTextFile(C:\\Users\\u\\AppData\\Roaming\\Post\\rvtC.sys)",
                  "FindWindowByTitle(受注入力)", "SendCopyDataMessage(4660)", "EndProgram()"}));
    EXPECT_EQ(run.HandOff(), u"100-0001\r\n東京都千代田区千代田\r\n\r\n");
    ASSERT_EQ(run.machine.desktop.sentMessages.size(), 1u);
    const auto& message = run.machine.desktop.sentMessages[0];
    EXPECT_EQ(message.window, kCaller);
    EXPECT_EQ(message.dwData, 0u);
    // The message goes to the seeded caller with dwData 0 and six bytes, including a trailing NUL.
    EXPECT_EQ(message.bytes, std::string("120_1\0", 6));
    EXPECT_FALSE(run.SettingsWritten())
        << "a code on the command line keeps the settings as they are";
    EXPECT_TRUE(run.machine.desktop.CallsNamed({"ShowMessage"}).empty());
}

// Instances that share the settings folder take turns: each holds the hand-off lock from its
// pick (or the clipboard read of its close) until it ends, and while it clears the clipboard at
// the start.
TEST(CallerMode, TheHandOffLockCoversTheClipboardTheHandOffFileAndTheMessage) {
    CallerRun run(u"受注入力>>>100-0001");
    run.Start();
    // Only the start-up clipboard clear releases the lock. The pick's acquire and the close's
    // acquire are both left without a release.
    EXPECT_EQ(run.machine.desktop.CallsNamed({"AcquireLock", "ReleaseLock", "ClipboardClear",
                                              "ClipboardSetText", "ClipboardGetText",
                                              "WriteTextFile", "SendCopyDataMessage"}),
              (std::vector<std::string>{
                  "AcquireLock(C:\\Users\\u\\AppData\\Roaming\\Post\\rvtC.lock)",
                  "ClipboardClear()",
                  "ReleaseLock(C:\\Users\\u\\AppData\\Roaming\\Post\\rvtC.lock)",
                  "AcquireLock(C:\\Users\\u\\AppData\\Roaming\\Post\\rvtC.lock)",
                  "ClipboardClear()",
                  "ClipboardSetText(100-0001)",
                  "AcquireLock(C:\\Users\\u\\AppData\\Roaming\\Post\\rvtC.lock)",
                  "ClipboardGetText()",
                  "WriteTextFile(C:\\Users\\u\\AppData\\Roaming\\Post\\rvtC.sys)",
                  "SendCopyDataMessage(4660)",
              }));
    EXPECT_EQ(run.machine.desktop.locks.size(), 1u) << "held until the program ends";
}

TEST(CallerMode, AHandOffLockThatCannotBeHadIsAFailedStepSkippedSilently) {
    for (const std::u16string commandLine : {u"受注入力>>>100-0001", u"受注入力"}) {
        CallerRun run(commandLine);
        // Marking the lock as held elsewhere makes every AcquireLock fail. The run must still hand
        // off, send one message and end without showing anything.
        run.machine.desktop.locksHeldElsewhere.insert(run.machine.settingsDir + u"\\rvtC.lock");
        run.Start();
        // With no code, the window opens, so the test searches, picks the first line and closes to
        // reach the hand-off.
        if (!run.form.Ended()) {
            run.form.ChangeKeywordText(u"千代田");
            run.form.KeyPressInKeyword(kEnterKey);
            run.form.ChangeSelection(0);
            run.form.Close();
        }
        EXPECT_TRUE(run.form.Ended());
        EXPECT_TRUE(run.machine.desktop.CallsNamed({"ShowMessage"}).empty()) << ToUtf8(commandLine);
        EXPECT_EQ(run.HandOff(), u"100-0001\r\n東京都千代田区千代田\r\n\r\n")
            << ToUtf8(commandLine);
        EXPECT_EQ(run.machine.desktop.sentMessages.size(), 1u) << ToUtf8(commandLine);
    }
}

TEST(CallerMode, ACodeWithSeveralResultsOpensTheWindowAndKeepsTheStoredOptions) {
    CallerRun run(u"受注入力>>>1000001");
    // Two records share the code, so nothing is picked. The form opens listing both, with the code
    // shown hyphenated in the keyword box.
    run.machine.desktop.files[run.machine.dataPath] = test::DataFile(
        {Record(u"1000001", u"東京都千代田区千代田"), Record(u"1000001", u"東京都千代田区別町")});
    run.Start();
    ASSERT_FALSE(run.form.Ended());
    EXPECT_EQ(run.form.ResultCount(), 2u);
    EXPECT_EQ(run.form.Control(ControlId::Text1).caption, u"100-0001");
    EXPECT_EQ(run.form.Control(ControlId::CheckClickOff).value, 0);
    EXPECT_EQ(run.form.Control(ControlId::Check2).value, 1);
    run.form.ChangeSelection(1);
    run.form.Close();
    EXPECT_EQ(run.HandOff(), u"100-0001\r\n東京都千代田区別町\r\n\r\n");
    // The closing pick hands off the second address, and because a code came on the command line
    // the settings file stays unwritten.
    EXPECT_FALSE(run.SettingsWritten());
}

TEST(CallerMode, CodesThatDoNotLookUp) {
    const struct {
        std::u16string commandLine;
        bool settingsSaved;
        std::u16string status;
    } cases[] = {
        {u"T>>>100-00011", true, u""},                     // eight digits: no code at all
        {u"T>>>100-001", true, u""},                       // six digits
        {u"T>>>abcdefg", false, u""},                      // seven characters but not digits
        {u"T>>>１０００００１", false, u""},               // full-width digits are not digits
        {u"T>>>9999999", false, u"見つかりませんでした"},  // a code without a record
    };
    // Wrong-length codes count as no code at all, so the close saves settings as in plain caller
    // mode. Seven characters that are not ASCII digits still count as a code and leave the
    // settings alone. A valid code without a record only reports that nothing was found.
    for (const auto& c : cases) {
        CallerRun run(c.commandLine);
        run.Start();
        ASSERT_FALSE(run.form.Ended());
        EXPECT_EQ(run.form.Control(ControlId::Label2).caption, c.status);
        run.form.Close();
        EXPECT_EQ(run.SettingsWritten(), c.settingsSaved) << ToUtf8(c.commandLine);
    }
}

TEST(CallerMode, AValidCodeWithAnEmptyStoreEndsAtStartUp) {
    CallerRun run(u"T>>>1000001");
    // This data file holds no records. A valid code then ends the program at start, with a warning
    // (icon 48) and no hand-off write.
    run.machine.desktop.files[run.machine.dataPath] = "eNd\r\n";
    run.Start();
    EXPECT_TRUE(run.form.Ended());
    EXPECT_EQ(run.machine.desktop.CallsNamed({"ShowMessage", "EndProgram", "WriteTextFile"}),
              (std::vector<std::string>{
                  "ShowMessage(データファイルがありません|48|Kelvora[Quillet♪アプリ] -T>>>1000001)",
                  "EndProgram()"}));
}

// The pick leaves the code on the clipboard. The close then hands off first and writes the
// settings file last.
TEST(CloseSequence, CallerModeAfterAPickHandsOffThenSaves) {
    CallerRun run(u"受注入力");
    run.Start();
    run.form.ChangeKeywordText(u"千代田");
    run.form.KeyPressInKeyword(kEnterKey);
    run.form.ChangeSelection(0);
    EXPECT_EQ(run.machine.desktop.clipboard, u"100-0001");
    // Clearing the log keeps the search and pick calls out of the close's sequence.
    run.machine.desktop.calls.clear();
    run.form.Close();
    EXPECT_TRUE(run.form.Ended());
    EXPECT_EQ(run.Exchange(), (std::vector<std::string>{
                                  "ActivateWindow(受注入力)", "HideWindow()",
                                  "WriteTextFile(C:\\Users\\u\\AppData\\Roaming\\Post\\rvtC.sys)",
                                  "FindWindowByTitle(受注入力)", "SendCopyDataMessage(4660)",
                                  "WriteTextFile(C:\\Users\\u\\AppData\\Roaming\\Post\\rvt.ini)"}));
    EXPECT_EQ(run.HandOff(), u"100-0001\r\n東京都千代田区千代田\r\n\r\n");
    EXPECT_EQ(run.machine.desktop.files.at(run.machine.settingsPath),
              "\r\n0\r\n0\r\n1\r\n0\r\n\r\n\r\n\r\n");
}

TEST(CloseSequence, CallerModeWithoutAPick) {
    // With no pick, the code line is empty. The typed keyword goes out as the address only when
    // Check2 is 1.
    for (int fillAddress : {1, 0}) {
        CallerRun run(u"受注入力");
        run.Start();
        run.form.ChangeKeywordText(u"手入力の住所");
        run.form.SetCheckValue(ControlId::Check2, fillAddress);
        run.form.Close();
        EXPECT_EQ(run.HandOff(), fillAddress == 1 ? u"\r\n手入力の住所\r\n\r\n" : u"\r\n\r\n\r\n");
        EXPECT_EQ(run.machine.desktop.sentMessages.size(), 1u);
    }
}

TEST(CloseSequence, CallerModeSkipsFailingStepsSilently) {
    CallerRun run(u"閉じられた画面");
    // A read-only settings folder makes both the hand-off write and the settings write fail. No
    // window has this title, so no message is sent either, yet the program ends quietly.
    run.machine.desktop.readOnlyFolders.insert(run.machine.settingsDir);
    run.Start();
    ASSERT_FALSE(run.form.Ended());
    run.form.Close();
    EXPECT_TRUE(run.form.Ended());
    EXPECT_TRUE(run.machine.desktop.CallsNamed({"ShowMessage", "EndProgram"}).empty());
    EXPECT_TRUE(run.machine.desktop.sentMessages.empty()) << "no window has that title";
    EXPECT_EQ(run.machine.desktop.CallsNamed({"WriteTextFile"}).size(), 2u)
        << "both writes were tried, and both failed";
    EXPECT_FALSE(run.SettingsWritten());
}

TEST(CloseSequence, ATitleThatOnlyBeginsTheCallersIsActivatedButGetsNoMessage) {
    // ActivateWindow gets the partial title, but FindWindowByTitle finds no caller, so no message
    // goes out. The hand-off file is still written, with empty lines.
    CallerRun run(u"受注");
    run.Start();
    run.form.Close();
    EXPECT_EQ(run.machine.desktop.CallsNamed({"ActivateWindow"}),
              (std::vector<std::string>{"ActivateWindow(受注)"}));
    EXPECT_TRUE(run.machine.desktop.sentMessages.empty());
    EXPECT_EQ(run.HandOff(), u"\r\n\r\n\r\n");
}

TEST(CloseSequence, TheCallersWindowIsFoundAndActivatedWhateverItsLetterCase) {
    // The command line is lower-case, yet the window titled Order Entry is both activated and sent
    // the message.
    CallerRun run(u"order entry");
    constexpr WindowId kOrderEntry = 0x5678;
    run.machine.desktop.windows[kOrderEntry] = u"Order Entry";
    run.Start();
    run.form.Close();
    EXPECT_EQ(run.machine.desktop.activated, kOrderEntry);
    ASSERT_EQ(run.machine.desktop.sentMessages.size(), 1u);
    EXPECT_EQ(run.machine.desktop.sentMessages[0].window, kOrderEntry);
}

TEST(CloseSequence, NormalModeWritesOnlyTheSettings) {
    // With an empty command line nothing goes to another window; the close writes only the
    // settings file.
    CallerRun run(u"");
    run.Start();
    run.form.SetCheckValue(ControlId::Check1_0, 1);
    run.form.SetCheckValue(ControlId::CheckPref, 1);
    run.form.Close();
    EXPECT_EQ(
        run.machine.desktop.CallsNamed({"WriteTextFile", "ActivateWindow", "FindWindowByTitle"}),
        (std::vector<std::string>{"WriteTextFile(C:\\Users\\u\\AppData\\Roaming\\Post\\rvt.ini)"}));
    EXPECT_EQ(run.machine.desktop.files.at(run.machine.settingsPath),
              "\r\n1\r\n0\r\n1\r\n0\r\n\r\n\r\n\r\n");
}

TEST(CloseSequence, NormalModeReportsAFailedSaveAndKeepsTheOldFile) {
    CallerRun run(u"");
    run.machine.desktop.folders.insert(run.machine.settingsDir);
    run.machine.desktop.files[run.machine.settingsPath] = "\r\n1\r\n1\r\n1\r\n0\r\n\r\n\r\n\r\n";
    run.Start();
    // The folder becomes read-only only after Start, so the old settings were read at start but
    // cannot be replaced. Normal mode names the file in a message, ends, and leaves the old
    // content intact.
    run.machine.desktop.readOnlyFolders.insert(run.machine.settingsDir);
    run.form.SetCheckValue(ControlId::Check1_0, 0);
    run.form.Close();
    const auto shown = run.machine.desktop.CallsNamed({"ShowMessage", "EndProgram"});
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(shown[0].find("rvt.ini"), std::string::npos) << shown[0];
    EXPECT_EQ(run.machine.desktop.files.at(run.machine.settingsPath),
              "\r\n1\r\n1\r\n1\r\n0\r\n\r\n\r\n\r\n");
}

TEST(CloseSequence, ALockedClipboardIsAnUnexpectedErrorInBothModes) {
    // A clipboard locked at close stops the sequence before any write or activation, in both
    // modes, with exactly one message.
    for (const std::u16string commandLine : {u"", u"受注入力"}) {
        CallerRun run(commandLine);
        run.Start();
        run.machine.desktop.clipboardLocked = true;
        run.form.Close();
        EXPECT_EQ(run.machine.desktop.CallsNamed({"ShowMessage"}).size(), 1u)
            << ToUtf8(commandLine);
        EXPECT_TRUE(run.machine.desktop.CallsNamed({"WriteTextFile", "ActivateWindow"}).empty());
    }
}

}  // namespace
}  // namespace kelvora
