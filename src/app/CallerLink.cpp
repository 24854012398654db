// Caller mode: its set-up, the look-up of a code from the command line, and the close sequence
// that hands the pick back to the calling program.
#include "app/MainForm.h"
#include "link/HandOff.h"
#include "link/HandOffLock.h"

namespace kelvora {
namespace {

// In caller mode a failing step of the close sequence is skipped and the next one runs.
template <typename Step>
void SkipOnFailure(Step step) {
    try {
        step();
    } catch (const std::exception&) {
    }
}

}  // namespace

void MainForm::EnterCallerMode() {
    SetVisible(ControlId::Frame1, false);
    SetVisible(ControlId::Frame2, true);
}

void MainForm::SetUpCallerMode() {
    EnterCallerMode();
    SetCaption(ControlId::Form1,
               Control(ControlId::Form1).caption + u" -" + desktop_.CommandLine());
    TakeHandOffLock();
    desktop_.ClipboardClear();
    desktop_.ReleaseLock(PathInSettingsDir(kHandOffLockFileName));
}

void MainForm::RunAutoLookup() {
    if (!request_.lookUpCode) return;
    SetKeywordText(CodeKeyword(request_.autoCode));
    SearchRecords();
    if (results_.size() != 1) return;
    SetCheckValue(ControlId::CheckClickOff, 1);
    SetCheckValue(ControlId::Check2, 1);
    TakeHandOffLock();
    SetSelection(0);
}

void MainForm::FinishAndHandOff() {
    // The window leaves the screen before any wait for the lock, as it does before the message.
    if (request_.callerMode) TakeHandOffLock([this] { SetVisible(ControlId::Form1, false); });
    const std::u16string clip = desktop_.ClipboardGetText();
    if (request_.callerMode) {
        const std::u16string& title = request_.callerTitle;
        SkipOnFailure([&] { desktop_.ActivateWindow(title); });
        // Out of sight at once: a caller slow to answer the message keeps the tool waiting
        // without leaving a window on the screen that no longer responds.
        SetVisible(ControlId::Form1, false);
        std::u16string address;
        if (!Control(ControlId::Frame1).visible && Control(ControlId::Check2).value == 1) {
            address = Control(ControlId::Text1).caption;
        }
        // The message tells the caller to read the file: it goes only when this run's file is
        // there, and an earlier run's file is gone first wherever the folder allows it.
        const std::u16string handOffFile = PathInSettingsDir(kHandOffFileName);
        bool written = false;
        SkipOnFailure([&] { desktop_.RemoveFile(handOffFile); });
        SkipOnFailure([&] {
            desktop_.WriteTextFile(handOffFile, HandOffText(clip, address));
            written = true;
        });
        if (written) SkipOnFailure([&] { SendCopyData(title, kCopyDataPayload); });
    }
    if (!request_.autoCode.empty()) return;
    if (request_.callerMode) {
        SkipOnFailure([&] { SaveSettings(); });
    } else {
        SaveSettings();
    }
}

// Instances of the tool that share a settings folder share the clipboard and the hand-off file:
// while one hands its pick to its caller, no other clears or sets the clipboard, writes the
// hand-off file or sends its message. The lock is held from the pick (or the clipboard read of
// the close) until the program ends, so that the clipboard it hands over as it ends (to the
// keeper on X11) is in place before another instance picks. A lock not had is a failed step.
void MainForm::TakeHandOffLock(const std::function<void()>& beforeWaiting) {
    SkipOnFailure([&] {
        handOffLock_.Take(desktop_, PathInSettingsDir(kHandOffLockFileName), beforeWaiting);
    });
}

void MainForm::SendCopyData(const std::u16string& title, std::u16string_view text) {
    const WindowId window = desktop_.FindWindowByTitle(title);
    if (window == 0) return;
    desktop_.SendCopyDataMessage(window, kCopyDataId, CopyDataBytes(text));
}

}  // namespace kelvora
